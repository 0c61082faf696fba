/*
 * Picks the caption of a parameter control from the label, the parameter or the id, and looks up
 * its help sentence by product::effectKey and the parameter id.
 */
#include "editors/ControlText.h"

#include "framework/HelpText.h"
#include "framework/ProductConstants.h"

namespace ombrel
{
juce::String controlCaption (const juce::RangedAudioParameter* parameter, const juce::String& label,
                             const juce::String& parameterID)
{
    if (label.isNotEmpty())
        return label;
    return parameter != nullptr ? parameter->getName (32) : parameterID;
}

juce::String controlHelp (const juce::String& parameterID)
{
    return helpText (product::effectKey, parameterID);
}
} // namespace ombrel
