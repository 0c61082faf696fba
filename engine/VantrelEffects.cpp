#include "engine/Divisions.h"
#include "engine/VantrelProcessor.h"

#include <cmath>

// The effect stages after the voices: LFOs, filter with its mode glide and the tremolo, feedback
// delay, reverb. Each stage advances its own ramps once per sample, whether or not the signal
// uses them.

namespace vantrel
{
namespace
{
/** A choice value as a table index: truncated and clamped to 0..last; NaN gives 0. */
int divisionIndex (float v, int last) noexcept
{
    if (! (v >= 0.0f))
        return 0;
    if (v >= (float) last)
        return last;
    return (int) v;
}
} // namespace

void VantrelProcessor::prepareEffects()
{
    delay.prepare (sampleRate);
    reverb.prepare (sampleRate);
    lastSize = -1.0f;
    lastDecay = -1.0f;
    filter.prepare (sampleRate);
    for (auto& lfo : lfos)
        lfo.reset();
}

void VantrelProcessor::updateEffects (const ombrel::HostPosition& position, double samplesPerQuarter) noexcept
{
    lfos[0].update (value (param::l1sync), value (param::l1rate), value (param::l1div), value (param::l1shape),
                    position, sampleRate);
    lfos[1].update (value (param::l2sync), value (param::l2rate), value (param::l2div), value (param::l2shape),
                    position, sampleRate);

    const auto& divisions = stepDivisions();
    const double q = divisions[(size_t) divisionIndex (value (param::dtime), (int) divisions.size() - 1)].quarterNotes;
    delay.setTarget (q * samplesPerQuarter);

    // Re-parameterised only when "rsize" or "rdecay" changed (NaN counts as changed).
    const float size = value (param::rsize);
    const float decay = value (param::rdecay);
    if (! (size == lastSize) || ! (decay == lastDecay))
    {
        reverb.setParameters (size * 0.0265f + 0.35f, decay, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);
        lastSize = size;
        lastDecay = decay;
    }
}

void VantrelProcessor::advanceLfos() noexcept
{
    // The shapes are evaluated where their values are read (the filter coefficients, the tremolo,
    // the display): the same values, without a sine per sample that nothing reads.
    lfos[0].step();
    lfos[1].step();
}

double VantrelProcessor::lfoPhaseAt (int index) const noexcept
{
    return lfos[(size_t) index].phase;
}

float VantrelProcessor::lfoValueAt (int index) const noexcept
{
    return lfos[(size_t) index].value();
}

void VantrelProcessor::filterStage (float& left, float& right) noexcept
{
    const float cutoff = ramps.cutoff.getNextValue();
    const float resonance = ramps.resonance.getNextValue();
    const float mode = ramps.filterMode.getNextValue();
    const float depth1 = ramps.lfo1Depth.getNextValue();
    const float depth2 = ramps.lfo2Depth.getNextValue();

    if (filter.countSample())
    {
        filter.setCoefficients (Svf::makeCoefficients (cutoff, depth1, lfos[0].value(), resonance, sampleRate));
    }
    filter.process (left, right, mode);

    // At depth 0 the tremolo's gain is exactly 1.
    if (depth2 != 0.0f)
    {
        const float tremolo = tremoloGain (lfos[1].value(), depth2);
        left *= tremolo;
        right *= tremolo;
    }
}

void VantrelProcessor::delayStage (float& left, float& right) noexcept
{
    const float feedback = ramps.delayFeedback.getNextValue();
    const float mix = ramps.delayMix.getNextValue();
    delay.process (left, right, feedback, mix);
}

void VantrelProcessor::reverbStage (float& left, float& right) noexcept
{
    const float mix = ramps.reverbMix.getNextValue();
    reverb.processMix (left, right, mix, ramps.reverbMix.isSmoothing());
}
} // namespace vantrel
