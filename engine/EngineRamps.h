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

    /** One value per ramp, in the ramps' own units. */
    struct Targets
    {
        float cutoff, resonance, filterMode, lfo1Depth, lfo2Depth, delayFeedback, delayMix,
              reverbMix, volume, liveMix, source;
    };

    void setTargets (const Targets& t) noexcept
    {
        cutoff.setTargetValue (t.cutoff);
        resonance.setTargetValue (t.resonance);
        filterMode.setTargetValue (t.filterMode);
        lfo1Depth.setTargetValue (t.lfo1Depth);
        lfo2Depth.setTargetValue (t.lfo2Depth);
        delayFeedback.setTargetValue (t.delayFeedback);
        delayMix.setTargetValue (t.delayMix);
        reverbMix.setTargetValue (t.reverbMix);
        volume.setTargetValue (t.volume);
        liveMix.setTargetValue (t.liveMix);
        source.setTargetValue (t.source);
    }

    /** Jumps every ramp to its value, nothing pending. */
    void setCurrentAndTargets (const Targets& t) noexcept
    {
        cutoff.setCurrentAndTargetValue (t.cutoff);
        resonance.setCurrentAndTargetValue (t.resonance);
        filterMode.setCurrentAndTargetValue (t.filterMode);
        lfo1Depth.setCurrentAndTargetValue (t.lfo1Depth);
        lfo2Depth.setCurrentAndTargetValue (t.lfo2Depth);
        delayFeedback.setCurrentAndTargetValue (t.delayFeedback);
        delayMix.setCurrentAndTargetValue (t.delayMix);
        reverbMix.setCurrentAndTargetValue (t.reverbMix);
        volume.setCurrentAndTargetValue (t.volume);
        liveMix.setCurrentAndTargetValue (t.liveMix);
        source.setCurrentAndTargetValue (t.source);
    }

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
