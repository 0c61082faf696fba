#pragma once

// Measurements of rendered gate patterns, shared by the engine's unit and host-level tests.

#include <cmath>
#include <cstddef>
#include <vector>

namespace gateanalysis
{
/** Indices where the signal rises above silence (|x| <= silence, exact zero by default) after at
    least minSilence silent samples. */
inline std::vector<long> onsets (const float* x, long n, long minSilence, float silence = 0.0f)
{
    std::vector<long> result;
    long zeros = 0;
    for (long i = 0; i < n; ++i)
    {
        if (std::fabs (x[i]) <= silence)
        {
            ++zeros;
            continue;
        }
        if (zeros >= minSilence)
            result.push_back (i);
        zeros = 0;
    }
    return result;
}

/** The largest sample-to-sample difference from index from on. */
inline float largestStep (const float* x, long n, long from = 1)
{
    float largest = 0.0f;
    for (long i = from < 1 ? 1 : from; i < n; ++i)
        largest = std::fmax (largest, std::fabs (x[i] - x[i - 1]));
    return largest;
}

inline bool allFinite (const float* x, long n)
{
    for (long i = 0; i < n; ++i)
        if (! std::isfinite (x[i]))
            return false;
    return true;
}
} // namespace gateanalysis
