#pragma once

#include "kit/layout/Spec.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace rv
{
/** The strip of small controls across the top of a layout-driven editor, one per source item, laid
    out left to right in a bar 40 units high that scales with its height. It reports clicks,
    choices and file drops by item name. Message thread. */
class SourceBar : public juce::Component, public juce::FileDragAndDropTarget
{
public:
    /** Item kinds: 1 combo box (a text button without choices), 4 label, 5 choice row, 6 choice row
        of independent toggles, 7 badge, 11 spacer, 13 icon button; any other a text button. */
    explicit SourceBar (std::vector<layout::SourceItem> sourceItems);
    ~SourceBar() override;

    /** A text button or icon button was clicked. */
    std::function<void (const juce::String& item)> onCommand;
    /** A combo box or choice row changed; the index counts from 0. */
    std::function<void (const juce::String& item, int index)> onChoice;
    /** Whether a file drag is of interest; without it, drags are taken when onFilesDropped is set. */
    std::function<bool (const juce::StringArray& paths)> acceptsFiles;
    /** Files were dropped on the item of that name, or on none (""). */
    std::function<void (const juce::StringArray& paths, const juce::String& item)> onFilesDropped;

    /** The control of the first item of the name; null for none and for a spacer. */
    juce::Component* find (const juce::String& name) const;

    /** Sets the text of a button, label or combo box (without notification); nothing for others. */
    void setText (const juce::String& name, const juce::String& text);

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    std::unique_ptr<juce::Component> makeControl (const layout::SourceItem& item);
    juce::String itemAt (juce::Point<int> point) const;

    std::vector<layout::SourceItem> items;
    std::vector<std::unique_ptr<juce::Component>> controls; // at the item's index; null for a spacer
    bool dragOver = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceBar)
};
} // namespace rv
