#pragma once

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

    /** Counts one sample, before process: true on every 16th call, when the coefficients are due. */
    bool countSample() noexcept
    {
        if (++counter > 15)
        {
            counter = 0;
            return true;
        }
        return false;
    }

    void setCoefficients (const Svf::Coefficients& c) noexcept
    {
        left.setCoefficients (c);
        right.setCoefficients (c);
    }

    /** Filters one stereo sample in place and applies the low-pass/high-pass glide (mode 0..1). */
    void process (float& l, float& r, float mode) noexcept
    {
        l = Svf::morph (left.tick (l), mode);
        r = Svf::morph (right.tick (r), mode);
    }
};
} // namespace vantrel
