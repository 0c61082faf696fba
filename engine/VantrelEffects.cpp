#include "engine/Divisions.h"
#include "engine/VantrelProcessor.h"

#include <cmath>

// The effect stages after the voices. Each stage advances its own ramps on every sample, whether
// or not the signal uses them; the filter, LFOs, delay and reverb plug in here.

namespace vantrel
{
void VantrelProcessor::prepareEffects()
{
    // Delay lines (6 s + 12 samples), reverb, filter states and coefficients, LFO phases and the
    // delay time glide are prepared here.
    lfoValue = {};
    lastSize = -1.0f;
    lastDecay = -1.0f;
}

void VantrelProcessor::updateEffects (const ombrel::HostPosition& position, double samplesPerQuarter) noexcept
{
    juce::ignoreUnused (position, samplesPerQuarter);

    // LFO 1 and LFO 2 per block: "l1sync", "l1rate", "l1div", "l1shape" and the "l2" set.

    // Delay target in samples: the "dtime" rhythm at the host tempo, 16 .. 6 s - 8.

    // Reverb: re-parameterised only when "rsize" or "rdecay" changed (NaN counts as changed).
    const float size = value (param::rsize);
    const float decay = value (param::rdecay);
    if (! (size == lastSize) || ! (decay == lastDecay))
    {
        lastSize = size;
        lastDecay = decay;
    }
}

void VantrelProcessor::advanceLfos() noexcept
{
}

double VantrelProcessor::lfoPhaseAt (int index) const noexcept
{
    juce::ignoreUnused (index);
    return 0.0;
}

void VantrelProcessor::filterStage (float& left, float& right) noexcept
{
    juce::ignoreUnused (left, right);
    ramps.cutoff.getNextValue();
    ramps.resonance.getNextValue();
    ramps.filterMode.getNextValue();
    ramps.lfo1Depth.getNextValue();
    ramps.lfo2Depth.getNextValue();
}

void VantrelProcessor::delayStage (float& left, float& right) noexcept
{
    juce::ignoreUnused (left, right);
    ramps.delayFeedback.getNextValue();
    ramps.delayMix.getNextValue();
}

void VantrelProcessor::reverbStage (float& left, float& right) noexcept
{
    juce::ignoreUnused (left, right);
    ramps.reverbMix.getNextValue();
}
} // namespace vantrel
