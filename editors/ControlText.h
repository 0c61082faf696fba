#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The texts the parameter controls show. Message thread.
namespace ombrel
{
/** The label when it is not empty, else the parameter's name cut to 32 characters, else (for an
    id that names no parameter) the id. */
juce::String controlCaption (const juce::RangedAudioParameter* parameter, const juce::String& label,
                             const juce::String& parameterID);

/** The help sentence of the parameter for this build's effect. */
juce::String controlHelp (const juce::String& parameterID);
} // namespace ombrel
