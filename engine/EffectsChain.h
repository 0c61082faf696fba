#pragma once

#include "engine/EngineRamps.h"
#include "engine/FeedbackDelay.h"
#include "engine/Lfo.h"
#include "engine/Reverb.h"
#include "engine/StereoFilter.h"
#include "framework/HostPosition.h"

#include <array>

namespace vantrel
{
/** What follows the voices, in the engine's order per sample: the two LFOs, the filter with its
    mode glide, the tremolo of LFO 2, the feedback delay and the reverb with its mix. prepare runs
    in prepareToPlay; everything else on the audio thread. */
struct EffectsChain
{
    /** The effective values the chain reads once per block. */
    struct Settings
    {
        std::array<float, 2> lfoSync {}, lfoRate {}, lfoDivision {}, lfoShape {};
        float delayTime = 0.0f; ///< "dtime", an index into the step rhythms
        float reverbSize = 0.0f; ///< "rsize"
        float reverbDecay = 0.0f; ///< "rdecay", seconds
    };

    /** Sizes and clears the delay and the reverb, clears the filter and the LFO phases. Allocates. */
    void prepare (double sampleRate);

    /** Per block: the LFO rates and phases, the delay target for the host tempo, and the reverb's
        coefficients when "rsize" or "rdecay" changed (NaN counts as changed). */
    void update (const Settings& settings, const ombrel::HostPosition& position, double samplesPerQuarter) noexcept;

    /** The longest run process takes at once. */
    static constexpr int maxFrames = 256;

    /** n stereo samples in place (n <= maxFrames), stage by stage: the same arithmetic per sample
        as one stage after the other on each sample. Advances the effect ramps (cutoff to reverb
        mix) by n values. */
    void process (float* left, float* right, int n, EngineRamps& ramps) noexcept;

    float lfoValue (int index) const noexcept { return lfos[(size_t) index].value(); }
    double lfoPhase (int index) const noexcept { return lfos[(size_t) index].phase; }

    double sampleRate = 44100.0;
    std::array<Lfo, 2> lfos {}; ///< LFO 1 on the cutoff, LFO 2 as the tremolo
    StereoFilter filter;
    FeedbackDelay delay;
    Reverb reverb;
    float lastSize = -1.0f; ///< "rsize" and "rdecay" of the last reverb update
    float lastDecay = -1.0f;

private:
    void filterStage (float* left, float* right, int n, RampRun cutoff, RampRun resonance, RampRun depth1) noexcept;
    void tremoloStage (float* left, float* right, int n) noexcept;

    /** This run's ramp values and the LFO values the stages read. */
    struct Scratch
    {
        alignas (16) float cutoff[maxFrames], resonance[maxFrames], mode[maxFrames], depth1[maxFrames],
            depth2[maxFrames], feedback[maxFrames], delayMix[maxFrames], reverbMix[maxFrames];
        alignas (16) float lfo2[maxFrames]; ///< LFO 2's value at each sample (read by the tremolo)
        int updateFrame[maxFrames / 16 + 1]; ///< samples of the run whose coefficients are due
        float updateLfo1[maxFrames / 16 + 1]; ///< LFO 1's value at those samples
        int updates = 0;
    } scratch;
};
} // namespace vantrel
