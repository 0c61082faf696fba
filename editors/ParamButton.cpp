/*
 * Sets up a toggle button and ties its state to one parameter through a JUCE attachment.
 */
#include "editors/ParamButton.h"

#include "editors/ControlText.h"
#include "framework/BaseProcessor.h"
#include "kit/HelpBar.h"

namespace ombrel
{
ParamButton::ParamButton (BaseProcessor& processor, const juce::String& parameterID, const juce::String& label)
{
    auto* parameter = processor.getParameter (parameterID);
    setButtonText (controlCaption (parameter, label, parameterID));
    // The attachment passes on the button's toggle state, so a click has to flip that state
    // itself.
    setClickingTogglesState (true);
    rv::setHelp (*this, getButtonText(), controlHelp (parameterID));
    if (parameter != nullptr)
        attachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, *this, nullptr);
}

ParamButton::~ParamButton() = default;
} // namespace ombrel
