#pragma once

#include "engine/Silence.h"
#include "engine/Svf.h"

namespace vantrel
{
/** The stereo filter: two channels with shared coefficients, refreshed on every 16th sample.
    Audio thread, except prepare (prepareToPlay). */
struct StereoFilter
{
    Svf left, right;
    int counter = 0; ///< samples since the last coefficient update

    void prepare (double sampleRate) noexcept
    {
        left.reset (sampleRate);
        right.reset (sampleRate);
        counter = 0;
    }

    /** Counts n samples, before they are processed: the coefficients are due on every 16th.
        Returns the index among them of the first sample on which they are due (the next ones
        follow every 16 samples), or n or more when none is. */
    int countSamples (int n) noexcept
    {
        const int first = 15 - counter;
        counter = (counter + n) % 16;
        return first;
    }

    void setCoefficients (const Svf::Coefficients& c) noexcept
    {
        left.setCoefficients (c);
        right.setCoefficients (c);
    }

    /** Both channels' integrator states are +0: fed +0 they stay so and give +0. */
    bool isAtRest() const noexcept
    {
        return isPositiveZero (left.ic1eq) && isPositiveZero (left.ic2eq) && isPositiveZero (right.ic1eq)
               && isPositiveZero (right.ic2eq);
    }

    /** Filters one stereo sample in place and applies the low-pass/high-pass glide (mode 0..1). */
    void process (float& l, float& r, float mode) noexcept
    {
        l = Svf::morph (left.tick (l), mode);
        r = Svf::morph (right.tick (r), mode);
    }
};
} // namespace vantrel
