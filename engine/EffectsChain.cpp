#include "engine/EffectsChain.h"

#include "engine/Divisions.h"
#include "engine/ValueClamps.h"

namespace vantrel
{
void EffectsChain::prepare (double rate)
{
    sampleRate = rate;
    delay.prepare (rate);
    reverb.prepare (rate);
    lastSize = -1.0f;
    lastDecay = -1.0f;
    filter.prepare (rate);
    for (auto& lfo : lfos)
        lfo.reset();
}

void EffectsChain::update (const Settings& s, const ombrel::HostPosition& position, double samplesPerQuarter) noexcept
{
    for (size_t i = 0; i < lfos.size(); ++i)
        lfos[i].update (s.lfoSync[i], s.lfoRate[i], s.lfoDivision[i], s.lfoShape[i], position, sampleRate);

    const auto& divisions = stepDivisions();
    const double q = divisions[(size_t) choiceIndex (s.delayTime, (int) divisions.size() - 1)].quarterNotes;
    delay.setTarget (q * samplesPerQuarter);

    if (! (s.reverbSize == lastSize) || ! (s.reverbDecay == lastDecay))
    {
        reverb.setParameters (s.reverbSize * 0.0265f + 0.35f, s.reverbDecay, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);
        lastSize = s.reverbSize;
        lastDecay = s.reverbDecay;
    }
}

void EffectsChain::process (float& left, float& right, EngineRamps& ramps) noexcept
{
    // The shapes are evaluated where their values are read (the filter coefficients, the
    // tremolo, the display): the same values, without a sine per sample that nothing reads.
    lfos[0].step();
    lfos[1].step();

    const float cutoff = ramps.cutoff.getNextValue();
    const float resonance = ramps.resonance.getNextValue();
    const float mode = ramps.filterMode.getNextValue();
    const float depth1 = ramps.lfo1Depth.getNextValue();
    const float depth2 = ramps.lfo2Depth.getNextValue();

    if (filter.countSample())
        filter.setCoefficients (Svf::makeCoefficients (cutoff, depth1, lfos[0].value(), resonance, sampleRate));
    filter.process (left, right, mode);

    // At depth 0 the tremolo's gain is exactly 1.
    if (depth2 != 0.0f)
    {
        const float tremolo = tremoloGain (lfos[1].value(), depth2);
        left *= tremolo;
        right *= tremolo;
    }

    const float feedback = ramps.delayFeedback.getNextValue();
    const float delayMix = ramps.delayMix.getNextValue();
    delay.process (left, right, feedback, delayMix);

    const float reverbMix = ramps.reverbMix.getNextValue();
    reverb.processMix (left, right, reverbMix, ramps.reverbMix.isSmoothing());
}
} // namespace vantrel
