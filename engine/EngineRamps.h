#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace vantrel
{
/** What nextValues saw of a ramp over a run of samples. */
struct RampRun
{
    bool settled; ///< it did not move: every value is the target
    int moving;   ///< how many leading samples left it still moving after their step
};

/** The ramp's next n values into out, one getNextValue each. A settled ramp returns its target
    without changing, so its run is filled with that one value. Audio thread. */
template <typename Ramp>
RampRun nextValues (Ramp& ramp, float* out, int n) noexcept
{
    if (! ramp.isSmoothing())
    {
        std::fill (out, out + n, ramp.getTargetValue());
        return { true, 0 };
    }
    int moving = 0;
    for (int k = 0; k < n; ++k)
    {
        out[k] = ramp.getNextValue();
        if (ramp.isSmoothing())
            moving = k + 1;
    }
    return { false, moving };
}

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
        apply (t, [] (auto& ramp, float v) { ramp.setTargetValue (v); });
    }

    /** Jumps every ramp to its value, nothing pending. */
    void setCurrentAndTargets (const Targets& t) noexcept
    {
        apply (t, [] (auto& ramp, float v) { ramp.setCurrentAndTargetValue (v); });
    }

    /** Every ramp gets a length of numSteps. */
    void reset (int numSteps) noexcept
    {
        apply ({}, [numSteps] (auto& ramp, float) { ramp.reset (numSteps); });
    }

private:
    /** Calls fn (ramp, its value in t) for each of the eleven ramps. */
    template <typename Fn>
    void apply (const Targets& t, Fn&& fn) noexcept
    {
        fn (cutoff, t.cutoff);
        fn (resonance, t.resonance);
        fn (filterMode, t.filterMode);
        fn (lfo1Depth, t.lfo1Depth);
        fn (lfo2Depth, t.lfo2Depth);
        fn (delayFeedback, t.delayFeedback);
        fn (delayMix, t.delayMix);
        fn (reverbMix, t.reverbMix);
        fn (volume, t.volume);
        fn (liveMix, t.liveMix);
        fn (source, t.source);
    }
};
} // namespace vantrel
