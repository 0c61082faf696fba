/*
 * Fills a combo box from a parameter's value strings, binds it and stacks a caption on top.
 * Without a parameter the box stays empty and unbound, but caption and help are still set.
 */
#include "editors/ParamChoice.h"

#include "editors/ControlText.h"
#include "framework/BaseProcessor.h"
#include "kit/Fonts.h"
#include "kit/HelpBar.h"
#include "kit/Palette.h"

namespace ombrel
{
ParamChoice::ParamChoice (BaseProcessor& processor, const juce::String& parameterID, const juce::String& label)
{
    auto* parameter = processor.getParameter (parameterID);
    if (parameter != nullptr)
    {
        // Item ids start at 1 because a combo box uses 0 for no selection. The items go in before
        // the attachment, which selects the current one as it is built.
        combo.addItemList (parameter->getAllValueStrings(), 1);
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (processor.getParameterTree(),
                                                                                              parameterID, combo);
    }

    const auto text = controlCaption (parameter, label, parameterID);
    caption.setText (text, juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, rv::palette::textMuted);
    combo.setJustificationType (juce::Justification::centred);
    rv::setHelp (*this, text, controlHelp (parameterID));

    addAndMakeVisible (caption);
    addAndMakeVisible (combo);
}

ParamChoice::~ParamChoice() = default;

void ParamChoice::resized()
{
    const int w = getWidth(), h = getHeight();
    // At a height of 54 the caption takes 18, leaving 36; the box is 28 high and sits 4 below the
    // caption, at y 22.
    const int lh = juce::jmax (12, juce::jmin (h / 3, 20));
    const int top = juce::jmin (h, lh);
    caption.setFont (rv::makeFont (rv::regularTypeface(), 0.85f * (float) lh, juce::Font::plain));
    caption.setBounds (0, 0, w, top);
    const int rest = h - top;
    const int ch = juce::jmin ((int) (1.6 * lh), rest);
    combo.setBounds (0, top + (rest - ch) / 2, w, ch);
}
} // namespace ombrel
