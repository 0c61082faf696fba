#include "engine/EffectsChain.h"

#include "engine/Divisions.h"
#include "engine/Silence.h"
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

void EffectsChain::process (float* left, float* right, int n, EngineRamps& ramps) noexcept
{
    jassert (n > 0 && n <= maxFrames);
    auto& s = scratch;
    const auto cutoff = nextValues (ramps.cutoff, s.cutoff, n);
    const auto resonance = nextValues (ramps.resonance, s.resonance, n);
    nextValues (ramps.filterMode, s.mode, n);
    const auto depth1 = nextValues (ramps.lfo1Depth, s.depth1, n);
    const auto depth2 = nextValues (ramps.lfo2Depth, s.depth2, n);
    nextValues (ramps.delayFeedback, s.feedback, n);
    nextValues (ramps.delayMix, s.delayMix, n);
    const auto reverbMix = nextValues (ramps.reverbMix, s.reverbMix, n);

    // The LFOs advance on every sample. Their shapes are evaluated only where they are read: LFO 1
    // where the filter's coefficients are due, unless its depth rests at 0 (the cutoff factor is
    // then 2^0 = 1 for any LFO value); LFO 2 by the tremolo, unless its depth rests at 0 (the
    // tremolo's gain is then exactly 1).
    const bool sweep = ! (depth1.settled && s.depth1[0] == 0.0f);
    const bool tremolo = ! (depth2.settled && s.depth2[0] == 0.0f);
    s.updates = 0;
    for (int k = filter.countSamples (n); k < n; k += 16)
        s.updateFrame[s.updates++] = k;

    if (sweep)
    {
        for (int k = 0, u = 0; k < n; ++k)
        {
            lfos[0].step();
            if (u < s.updates && s.updateFrame[u] == k)
                s.updateLfo1[u++] = lfos[0].value();
        }
    }
    else
    {
        lfos[0].advance (n);
        std::fill (s.updateLfo1, s.updateLfo1 + s.updates, 0.0f);
    }

    if (tremolo)
    {
        for (int k = 0; k < n; ++k)
        {
            lfos[1].step();
            s.lfo2[k] = lfos[1].value();
        }
    }
    else
    {
        lfos[1].advance (n);
    }

    filterStage (left, right, n, cutoff, resonance, depth1);
    if (tremolo)
        tremoloStage (left, right, n);

    delay.process (left, right, s.feedback, s.delayMix, n);

    // A mix resting at or below 0.0001 leaves the signal and the reverb's state alone.
    if (! reverbMix.settled || s.reverbMix[0] > 0.0001f)
        reverb.processMix (left, right, s.reverbMix, reverbMix.moving, n);
}

void EffectsChain::filterStage (float* left, float* right, int n, RampRun cutoff, RampRun resonance, RampRun depth1) noexcept
{
    auto& s = scratch;
    const auto coefficientsAt = [this, &s] (int update) {
        const int k = s.updateFrame[update];
        return Svf::makeCoefficients (s.cutoff[k], s.depth1[k], s.updateLfo1[update], s.resonance[k], sampleRate);
    };

    // Zero states fed zeros stay zero and give zeros whatever the coefficients: the samples stay
    // as they are, and only the run's last coefficient update is kept.
    if (filter.isAtRest() && isSilent (left, n) && isSilent (right, n))
    {
        if (s.updates > 0)
            filter.setCoefficients (coefficientsAt (s.updates - 1));
        return;
    }

    // With the cutoff and resonance settled and no LFO sweep, every update of the run computes
    // the same coefficients: the first one stands for all.
    const bool fixed = cutoff.settled && resonance.settled && depth1.settled && s.depth1[0] == 0.0f;
    int k = 0;
    for (int update = 0; update < s.updates; ++update)
    {
        const int due = s.updateFrame[update];
        filter.process (left + k, right + k, s.mode + k, due - k);
        if (update == 0 || ! fixed)
            filter.setCoefficients (coefficientsAt (update));
        k = due;
    }
    filter.process (left + k, right + k, s.mode + k, n - k);
}

void EffectsChain::tremoloStage (float* left, float* right, int n) noexcept
{
    const auto& s = scratch;
    for (int k = 0; k < n; ++k)
        if (s.depth2[k] != 0.0f)
        {
            const float gain = tremoloGain (s.lfo2[k], s.depth2[k]);
            left[k] *= gain;
            right[k] *= gain;
        }
}
} // namespace vantrel
