#pragma once

#include "engine/Silence.h"
#include "engine/Svf.h"

#include <emmintrin.h>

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
    void process (float& l, float& r, float mode) noexcept { process (&l, &r, &mode, 1); }

    /** n stereo samples in place with the current coefficients, each with its mode: both
        channels in one register, each lane with Svf::tick's and Svf::morph's arithmetic. */
    void process (float* l, float* r, const float* mode, int n) noexcept
    {
        const __m128 a1 = _mm_set1_ps (left.a1), a2 = _mm_set1_ps (left.a2), a3 = _mm_set1_ps (left.a3),
                     k = _mm_set1_ps (left.k), two = _mm_set1_ps (2.0f);
        __m128 ic1 = _mm_setr_ps (left.ic1eq, right.ic1eq, 0.0f, 0.0f);
        __m128 ic2 = _mm_setr_ps (left.ic2eq, right.ic2eq, 0.0f, 0.0f);
        for (int i = 0; i < n; ++i)
        {
            const __m128 x = _mm_unpacklo_ps (_mm_load_ss (l + i), _mm_load_ss (r + i));
            const __m128 d = _mm_sub_ps (x, ic2);
            const __m128 band = _mm_add_ps (_mm_mul_ps (a1, ic1), _mm_mul_ps (a2, d));
            const __m128 low = _mm_add_ps (_mm_add_ps (ic2, _mm_mul_ps (a2, ic1)), _mm_mul_ps (a3, d));
            ic1 = _mm_sub_ps (_mm_mul_ps (two, band), ic1);
            ic2 = _mm_sub_ps (_mm_mul_ps (two, low), ic2);
            const __m128 high = _mm_sub_ps (_mm_sub_ps (x, _mm_mul_ps (k, band)), low);
            const __m128 y = _mm_add_ps (low, _mm_mul_ps (_mm_sub_ps (high, low), _mm_set1_ps (mode[i])));
            _mm_store_ss (l + i, y);
            _mm_store_ss (r + i, _mm_shuffle_ps (y, y, _MM_SHUFFLE (1, 1, 1, 1)));
        }
        alignas (16) float s1[4], s2[4];
        _mm_store_ps (s1, ic1);
        _mm_store_ps (s2, ic2);
        left.ic1eq = s1[0];
        right.ic1eq = s1[1];
        left.ic2eq = s2[0];
        right.ic2eq = s2[1];
    }
};
} // namespace vantrel
