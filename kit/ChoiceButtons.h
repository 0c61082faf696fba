#pragma once

#include "kit/layout/ParameterView.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace rv
{
/** A segmented row of text buttons, one per choice, joined into one strip. A selecting row lights
    exactly one button; a row made with manual selection lights nothing by itself and each button
    toggles on its own. Bound to a choice parameter, a click is one complete gesture and the
    parameter's changes light the matching button. Message thread. */
class ChoiceButtons : public juce::Component, public layout::ParameterView
{
public:
    ChoiceButtons (const juce::StringArray& choices, bool manualSelection);
    ~ChoiceButtons() override;

    /** Binds the row to the parameter (replacing any earlier binding) and tags it for the
        layout cell; the row shows the parameter's value at once. */
    void attach (juce::RangedAudioParameter& parameter, const juce::String& cellName);

    /** Lights the button of the index alone, without notification; an index outside the buttons
        lights none. */
    void setSelected (int index);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    /** The selected index while bound to a parameter, whatever the id; nothing otherwise. */
    std::optional<float> valueOf (const juce::String& parameterID) const override;

    int getNumButtons() const noexcept { return (int) buttons.size(); }
    /** The button of the index, for its text and tooltip; null outside the buttons. */
    juce::TextButton* getButton (int index) const;

    void resized() override;

    /** After every click: the index and that button's toggle state afterwards. */
    std::function<void (int index, bool state)> onChoiceClicked;

private:
    void clicked (int index);

    const bool manualSelection;
    int selectedIndex = 0;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    std::unique_ptr<juce::ParameterAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceButtons)
};
} // namespace rv
