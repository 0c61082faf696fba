#pragma once

#include "editors/EditorBase.h"

#include <memory>
#include <vector>

namespace ombrel
{
/** The framework's default editor: the shell with the compact header and one control per
    ranged parameter, in the processor's order, on a centred grid of 104 × 122 unit cells (a
    combo box for a choice, a toggle for a switch, a knob for the rest). Its design size follows
    the grid (900 × 956 for 38 parameters) and the window keeps that aspect. Message thread. */
class GenericEditor : public EditorBase
{
public:
    explicit GenericEditor (BaseProcessor& processor);
    ~GenericEditor() override;

    /** A new generic editor over the processor: the factory BaseProcessor::createEditor uses. */
    static juce::AudioProcessorEditor* create (BaseProcessor& processor);

    const std::vector<std::unique_ptr<juce::Component>>& getControls() const noexcept { return controls; }
    int getColumns() const noexcept { return columns; }
    int getRows() const noexcept { return rows; }

protected:
    void layoutContent (juce::Rectangle<int> area) override;

private:
    std::vector<std::unique_ptr<juce::Component>> controls;
    int columns = 1, rows = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericEditor)
};
} // namespace ombrel
