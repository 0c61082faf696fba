#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace jhost
{
/** Converts audio that loops (the host's input files repeat) from one rate to another with a
    Kaiser-windowed sinc interpolator: 16 zero crossings a side, the cutoff at 95 % of the lower
    rate's Nyquist frequency, so that going down nothing folds back. The ends wrap into each other.
    False, with the reason, when the result would exceed maxSamples a channel. */
bool resampleLooped (const juce::AudioBuffer<float>& in, double fromRate, double toRate, juce::AudioBuffer<float>& out,
                     juce::String& error, juce::int64 maxSamples = (juce::int64) 1 << 27);
} // namespace jhost
