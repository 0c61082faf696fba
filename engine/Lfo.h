#pragma once

#include "framework/HostPosition.h"

#include <cmath>
#include <cstdint>

namespace vantrel
{
/** A tempo-syncable LFO with eight shapes and its own xorshift generator for the random shapes.
    Everything here runs on the audio thread, except reset (from prepareToPlay). */
struct Lfo
{
    enum Shape
    {
        sine = 0,
        triangle,
        sawUp,
        sawDown,
        square,
        pulse,
        sampleAndHold,
        smoothRandom,
        numShapes
    };

    int shape = sine;
    double phase = 0.0;      ///< 0 <= phase < 1
    double increment = 0.0;  ///< cycles per sample
    float random = 0.0f;     ///< current random value, -1..1
    float previousRandom = 0.0f;
    std::uint32_t state = 0xABCDu;

    /** The value of the current shape at phase a in [0, 1). */
    float valueAt (double a) const noexcept;

    /** One step of the generator: a uniform value in [-1, 1). */
    float draw() noexcept;

    /** previousRandom := random, random := a new draw. */
    void redraw() noexcept;

    /** Advances one sample, wrapping and drawing a new random value at the cycle end. The value
        at the new phase is value(), evaluated only where it is read. */
    void step() noexcept { advance (1); }

    /** n steps, the phase kept in a register on the way. Once per sample or run, so it lives
        here to be inlined. */
    void advance (int n) noexcept
    {
        double p = phase;
        const double inc = increment;
        for (int k = 0; k < n; ++k)
        {
            p += inc;
            if (p >= 1.0)
            {
                previousRandom = random;
                p -= std::floor (p);
                random = draw();
            }
        }
        phase = p;
    }

    /** The value at the current phase. */
    float value() const noexcept { return valueAt (phase); }

    /** Per-block update from the effective values of the LFO's sync, rate (Hz), division index
        and shape index parameters and the block's host position. */
    void update (float syncValue, float rateHz, float divisionValue, float shapeValue,
                 const ombrel::HostPosition& position, double sampleRate) noexcept;

    /** prepareToPlay: phase and both random values to 0; shape, increment and generator are kept. */
    void reset() noexcept;
};

/** The tremolo's gain for an LFO value and depth: 1 at the LFO's top, 1 - depth at its bottom. */
inline float tremoloGain (float lfoValue, float depth) noexcept
{
    return 1.0f - (0.5f - 0.5f * lfoValue) * depth;
}
} // namespace vantrel
