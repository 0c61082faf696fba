#pragma once

#include "engine/DelayLine.h"

namespace vantrel
{
/** The stereo reverb: pre-delay, four allpasses per channel and an eight-line feedback delay
    network with modulated, damped reads, Householder feedback and a low cut on the outputs.
    Single precision. prepare on the message thread while processing is stopped (prepareToPlay),
    everything else on the audio thread. */
class Reverb
{
public:
    static constexpr int numLines = 8;

    struct Allpass
    {
        DelayLine ring;
        int length = 1;   ///< samples
        float gain = 0.0f;
    };

    struct OnePole
    {
        float state = 0.0f;
        float coefficient = 0.0f;
    };

    /** Sizes and clears every buffer and sets the default parameters. Allocates. */
    void prepare (double sampleRate);

    /** Coefficients only; no buffer is touched. size 0.1..3 (scales the line lengths), decay in
        seconds (60 dB per pass through a line), damping and low cut in Hz, modulation 0..1,
        diffusion 0..1, pre-delay 0..500 ms. */
    void setParameters (float size, float decaySeconds, float dampingHz, float modulation, float diffusion,
                        float lowCutHz, float preDelayMs) noexcept;

    /** One stereo sample. */
    void process (float inL, float inR, float& outL, float& outR) noexcept;

    /** n stereo samples, stage by stage: the pre-delay and allpasses over the run, then the
        network sample by sample; the same arithmetic as n calls of the one-sample process. */
    void process (const float* inL, const float* inR, float* outL, float* outR, int n) noexcept;

    /** The reverb stage of the engine's per-sample loop, with mix the reverb-mix ramp's new value
        and mixMoving whether that ramp is still moving: when mix > 0.0001 or moving, runs process and
        sets y := min(2 mix, 1) x reverb + min(2 (1 - mix), 1) x y; otherwise leaves y and the
        reverb's state alone. */
    void processMix (float& yL, float& yR, float mix, bool mixMoving) noexcept;

    /** processMix over n samples with each sample's mix, the ramp moving on the first `moving`
        of them (and resting at mix[n - 1] after them). */
    void processMix (float* yL, float* yR, const float* mix, int moving, int n) noexcept;

    /** The sine the modulation uses: abs error below 5e-7 for phases in [-4 pi, 4 pi]. */
    static float sine (float phase) noexcept;

    float sampleRate = 44100.0f;
    DelayLine lines[numLines];
    alignas (32) float dampState[numLines] {};
    alignas (32) float dampCoefficient[numLines] {};
    alignas (32) float delay[numLines] {};     ///< base delay of each line in samples
    alignas (32) float gain[numLines] {};      ///< feedback gain of each line
    alignas (32) float modPhase[numLines] {};  ///< radians
    alignas (32) float modSine[numLines] {};   ///< sin (modPhase), computed at the end of the previous sample
    float modDepth = 0.0f;  ///< samples
    float modRate = 0.0f;   ///< radians per sample
    float preDelay = 0.0f;  ///< samples
    DelayLine pre[2];
    Allpass allpass[2][4];
    OnePole lowCut[2];

private:
    static constexpr int maxRun = 256;

    /** The pre-delay and the allpass chain of channel c over n <= maxRun samples into diffused[c]. */
    void diffuse (int c, const float* in, int n) noexcept;
    /** The network for one sample of the allpass chains' outputs. */
    void network (float aL, float aR, float& outL, float& outR) noexcept;

    alignas (16) float diffused[2][maxRun] {};
    alignas (16) float wet[2][maxRun] {};
};
} // namespace vantrel
