#pragma once

#include "engine/ValueClamps.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
/** One channel of the state-variable filter (trapezoidal integrators), single precision.
    Audio thread, except reset (prepareToPlay). */
struct Svf
{
    /** The coefficients both channels share. */
    struct Coefficients
    {
        float g = 0.0f, k = 0.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    };

    struct Output
    {
        float low, band, high;
    };

    float g = 0.0f, k = 0.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1eq = 0.0f, ic2eq = 0.0f;

    /** The cutoff after the LFO sweep: cutoff x 2^(4 x depth x lfo), clamped to 20..20000 Hz. */
    static float modulatedCutoff (float cutoffHz, float lfoDepth, float lfoValue) noexcept
    {
        return clampOrLow (cutoffHz * std::exp2 (4.0f * lfoDepth * lfoValue), 20.0f, 20000.0f);
    }

    /** Coefficients for a cutoff (limited to 10 Hz .. 0.48 x sampleRate) and a damping k. */
    static Coefficients makeCoefficients (float cutoffHz, float k, double sampleRate) noexcept
    {
        constexpr double pi = 3.1415926535897932384626433832795;
        const double f = clampOrLow ((double) cutoffHz, 10.0, 0.48 * sampleRate);
        Coefficients c;
        c.g = (float) std::tan (f * pi / sampleRate);
        c.k = k;
        c.a1 = 1.0f / (1.0f + c.g * (c.g + c.k));
        c.a2 = c.a1 * c.g;
        c.a3 = c.a2 * c.g;
        return c;
    }

    /** The filter's coefficients from this sample's ramp values: cutoff (Hz), LFO 1 depth (0..1),
        LFO 1 value and resonance (k = 1 / max(resonance, 0.05)). */
    static Coefficients makeCoefficients (float cutoffHz, float lfoDepth, float lfoValue, float resonance,
                                          double sampleRate) noexcept
    {
        return makeCoefficients (modulatedCutoff (cutoffHz, lfoDepth, lfoValue),
                                 1.0f / atLeast (resonance, 0.05f), sampleRate);
    }

    void setCoefficients (const Coefficients& c) noexcept
    {
        g = c.g;
        k = c.k;
        a1 = c.a1;
        a2 = c.a2;
        a3 = c.a3;
    }

    /** prepareToPlay: states to 0, coefficients for min(20000, 0.48 x sampleRate) Hz, k = 1.4144272. */
    void reset (double sampleRate) noexcept
    {
        ic1eq = 0.0f;
        ic2eq = 0.0f;
        setCoefficients (makeCoefficients ((float) std::min (20000.0, 0.48 * sampleRate), 1.4144272f, sampleRate));
    }

    /** One sample. */
    Output tick (float x) noexcept
    {
        const float d = x - ic2eq;
        const float band = a1 * ic1eq + a2 * d;
        const float low = ic2eq + a2 * ic1eq + a3 * d;
        ic1eq = 2.0f * band - ic1eq;
        ic2eq = 2.0f * low - ic2eq;
        return { low, band, x - k * band - low };
    }

    /** The glide between low-pass (mode 0) and high-pass (mode 1). */
    static float morph (const Output& o, float mode) noexcept
    {
        return o.low + (o.high - o.low) * mode;
    }
};
} // namespace vantrel
