#pragma once

#include "engine/DelayLine.h"

namespace vantrel
{
/** The stereo tempo-synced feedback delay: two rings, a delay time gliding to its target with an
    80 ms one-pole, linear-interpolated reads and the wet/dry law. Audio thread, except prepare
    (prepareToPlay). */
struct FeedbackDelay
{
    DelayLine left, right;
    double time = 1000.0;         ///< current delay in samples
    double target = 1000.0;       ///< delay the time glides to, in samples
    double coefficient = 0.001;   ///< glide coefficient per sample
    double maximumTime = 6.0 * 44100.0 - 8.0; ///< 6 s - 8 samples at the prepared rate
    int zeroWrites = 0; ///< samples since either line was last written anything but +0 (at most the line size)

    /** Sizes and clears both rings (power of two >= trunc(6 x sampleRate) + 12), puts time and target
        at half a second and sets the glide coefficient 1 - exp(-1 / (0.08 x sampleRate)). */
    void prepare (double sampleRate);

    /** Sets the target: 16 samples below 16, else at most 6 s - 8 samples. */
    void setTarget (double samples) noexcept;

    /** One stereo sample in place: glides the time, reads the echoes, writes feedback x echo + input
        and mixes echo and input by the wet/dry law. */
    void process (float& l, float& r, float feedback, float mix) noexcept;

    /** The time's glide over n samples, as process moves it. */
    void glideTime (int n) noexcept;

    /** n stereo samples in place, with each sample's feedback and mix. */
    void process (float* l, float* r, const float* feedback, const float* mix, int n) noexcept;
};
} // namespace vantrel
