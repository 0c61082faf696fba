#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace jhost
{
/** Asks the plug-in's IAudioProcessor directly whether it takes these main-bus channel counts
    (0 = an empty speaker arrangement, which JUCE's host API cannot request), then puts the
    previous arrangement back. Call while released. */
bool acceptsSpeakerArrangement (juce::AudioPluginInstance& instance, int inputChannels, int outputChannels);
} // namespace jhost
