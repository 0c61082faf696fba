/*
 * Runs a strip of toggle buttons whose lit state, in a selecting row, is set by setSelected and
 * not left to the buttons' own toggling. A click goes through clicked, which relights the row,
 * passes the index to the attachment and then calls onChoiceClicked. A parameter change comes in
 * through the attachment's callback and ends in the same setSelected, so the lit button,
 * selectedIndex and the choiceValue property stay in step.
 */
#include "kit/ChoiceButtons.h"

#include "kit/ComponentProperties.h"
#include "kit/layout/Tagging.h"

namespace rv
{
ChoiceButtons::ChoiceButtons (const juce::StringArray& choices, bool manual) : manualSelection (manual)
{
    const int n = choices.size();
    for (int i = 0; i < n; ++i)
    {
        auto button = std::make_unique<juce::TextButton> (choices[i]);
        button->setClickingTogglesState (true);
        button->getProperties().set (property::compactChoice, true);
        button->setConnectedEdges ((i > 0 ? juce::Button::ConnectedOnLeft : 0)
                                   | (i < n - 1 ? juce::Button::ConnectedOnRight : 0));
        button->onClick = [this, i] { clicked (i); };
        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }

    if (! manualSelection && ! buttons.empty())
        setSelected (0);
}

ChoiceButtons::~ChoiceButtons()
{
    // The attachment goes first because its callback reaches the buttons through setSelected.
    attachment.reset();
    buttons.clear();
}

void ChoiceButtons::clicked (int index)
{
    if (! manualSelection)
    {
        // The button has already toggled itself when this runs, so a click on the lit one has just
        // switched it off; this lights it again.
        setSelected (index);
        if (attachment != nullptr)
        {
            // JUCE 7.0.5's setValueAsCompleteGesture makes no gesture when the value is unchanged;
            // a click on the lit button is still one gesture for the host.
            attachment->beginGesture();
            attachment->setValueAsPartOfGesture ((float) index);
            attachment->endGesture();
        }
    }

    if (onChoiceClicked)
        onChoiceClicked (index, buttons[(size_t) index]->getToggleState());
}

void ChoiceButtons::setSelected (int index)
{
    selectedIndex = index;
    getProperties().set (property::choiceValue, index);
    for (size_t j = 0; j < buttons.size(); ++j)
        buttons[j]->setToggleState ((int) j == index, juce::dontSendNotification);
}

void ChoiceButtons::attach (juce::RangedAudioParameter& parameter, const juce::String& cellName)
{
    layout::tagParameter (*this, parameter.getParameterID(), cellName);
    // Dropped before the new one is built, so two attachments never drive the row at once.
    attachment.reset();
    attachment = std::make_unique<juce::ParameterAttachment> (
        parameter, [this] (float value) { setSelected (juce::roundToInt (value)); }, nullptr);
    attachment->sendInitialUpdate();
}

std::optional<float> ChoiceButtons::valueOf (const juce::String&) const
{
    if (attachment == nullptr)
        return std::nullopt;
    return (float) selectedIndex;
}

juce::TextButton* ChoiceButtons::getButton (int index) const
{
    return juce::isPositiveAndBelow (index, (int) buttons.size()) ? buttons[(size_t) index].get() : nullptr;
}

void ChoiceButtons::resized()
{
    const auto n = (juce::int64) buttons.size();
    const auto w = (juce::int64) getWidth();
    for (juce::int64 i = 0; i < n; ++i)
    {
        // Both edges are rounded from the whole width, so neighbours share an edge and no pixel is
        // lost: 100 pixels for three buttons give edges 0, 33, 67 and 100.
        const int left = juce::roundToInt ((double) (i * w) / (double) n);
        const int right = juce::roundToInt ((double) ((i + 1) * w) / (double) n);
        buttons[(size_t) i]->setBounds (left, 0, right - left, getHeight());
    }
}
} // namespace rv
