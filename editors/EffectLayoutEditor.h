#pragma once

#include "editors/EditorBase.h"
#include "kit/layout/Editor.h"
#include "kit/layout/PaintResult.h"
#include "kit/RepaintsWhenChanged.h"
#include "kit/layout/Spec.h"

#include <map>
#include <memory>
#include <vector>

namespace effect_layout
{
/** An editor built from a layout description: it solves the description and makes one control
    for every cell named after a parameter (a toggle for a Bool, a boxed combo box for a choice
    of more than five choices or in a combo-box cell, a row of choice buttons for other choices,
    a knob sized by its row for the rest), paints the section frames, titles, column heads and
    captions behind them (kept with the shell's backdrop per size and scale) and places every
    registered component at the cell of its name as the window scales. A derived editor adds its
    own views with addComponent, then switches the shell to the layout header (initialiseLayout
    with layoutResult) and starts the timer. Each tick calls refresh and then repaints only what
    changed: every registered control that compares what it shows repaints what differs (JUCE's
    sliders, buttons and labels repaint themselves, the views on their own frames), and the
    column heads repaint when the head predicate answers otherwise. Message thread. */
class Editor : public ombrel::EditorBase,
               public rv::layout::Editor,
               public juce::Timer
{
public:
    using Labels = std::map<juce::String, juce::String>;

    /** Solves the description and makes the controls; a parameter's caption is its entry in the
        labels, else its name cut to 32 characters. */
    Editor (ombrel::BaseProcessor& processor, rv::layout::Spec description, const Labels& labels);
    ~Editor() override;

    /** Registers the component under the name (replacing an earlier entry; the earlier component
        stays a child), makes it a visible child and keeps it; returns it. Null: nothing. */
    template <typename ComponentType>
    ComponentType* addComponent (const juce::String& name, std::unique_ptr<ComponentType> component)
    {
        auto* added = component.get();
        registerComponent (name, std::unique_ptr<juce::Component> (std::move (component)));
        return added;
    }

    /** The component registered under the name; null if none. */
    juce::Component* findComponent (const juce::String& name) const;
    /** Name → component: what layoutContent places. */
    const std::map<juce::String, juce::Component*>& getComponents() const noexcept { return components; }

    const rv::layout::Result& layoutResult() const override { return result; }

    /** Called on every timer tick, before the repaints; nothing by default. */
    virtual void refresh() {}
    void timerCallback() override;
    /** How many ticks have run. */
    int getTicks() const noexcept { return ticks; }

    /** Whether a column head is drawn active; empty: every head is. */
    rv::layout::HeadPredicate headActive;

protected:
    /** Places every registered component at the cell of its name; the area is not used. */
    void layoutContent (juce::Rectangle<int> area) override;
    /** The section frames, titles and grooves of the result, with the column heads and the
        captions unless the last tick found headActive set; kept in the shell's layer. */
    void paintContentLayer (juce::Graphics& g, juce::Rectangle<int> area) override;
    /** The column heads and captions, active as the last tick found them, when it found
        headActive set: they may change at any tick. */
    void paintContent (juce::Graphics& g, juce::Rectangle<int> area) override;
    int contentLayerKey() const override { return headsLive ? 1 : 0; }

private:
    /** Repaints the column heads whose predicate answer changed, or the whole editor when the
        predicate was set or cleared (the heads then move in or out of the kept layer). */
    void repaintChangedHeads();
    void registerComponent (const juce::String& name, std::unique_ptr<juce::Component> component);
    std::unique_ptr<juce::Component> makeControl (const rv::layout::CellRect& cell, juce::RangedAudioParameter& parameter,
                                                  const juce::String& caption);

    rv::layout::Result result;
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> comboAttachments;
    std::map<juce::String, juce::Component*> components;
    std::vector<rv::RepaintsWhenChanged*> changeRepainters;
    bool headsLive = false;
    std::vector<bool> shownHeads;
    int ticks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace effect_layout
