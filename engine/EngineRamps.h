#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace vantrel
{
/** The eleven parameter ramps; each advances by one value on every rendered sample. */
struct EngineRamps
{
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> cutoff { 20000.0f };
    juce::SmoothedValue<float> resonance;
    juce::SmoothedValue<float> filterMode;
    juce::SmoothedValue<float> lfo1Depth;
    juce::SmoothedValue<float> lfo2Depth;
    juce::SmoothedValue<float> delayFeedback;
    juce::SmoothedValue<float> delayMix;
    juce::SmoothedValue<float> reverbMix;
    juce::SmoothedValue<float> volume;
    juce::SmoothedValue<float> liveMix;
    juce::SmoothedValue<float> source;

    /** Every ramp gets a length of numSteps. */
    void reset (int numSteps) noexcept
    {
        cutoff.reset (numSteps);
        resonance.reset (numSteps);
        filterMode.reset (numSteps);
        lfo1Depth.reset (numSteps);
        lfo2Depth.reset (numSteps);
        delayFeedback.reset (numSteps);
        delayMix.reset (numSteps);
        reverbMix.reset (numSteps);
        volume.reset (numSteps);
        liveMix.reset (numSteps);
        source.reset (numSteps);
    }
};
} // namespace vantrel
