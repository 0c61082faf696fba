#pragma once

// Measurements of rendered audio, shared by the unit and the host-level tests: onsets after
// silence, the largest sample-to-sample step, pitch by zero crossings, level and rise time.

#include <cmath>
#include <cstddef>
#include <vector>

namespace measure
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

/** onsets of a signal that arrives block by block; indices count from the first sample added.
    With silentBefore the time before that sample counts as silence, so it can be an onset. */
struct OnsetFinder
{
    OnsetFinder (long minSilenceSamples, float silenceLevel, bool silentBefore)
        : minSilence (minSilenceSamples), silence (silenceLevel), zeros (silentBefore ? minSilenceSamples : 0) {}

    void add (const float* x, long n)
    {
        for (long i = 0; i < n; ++i, ++index)
        {
            if (std::fabs (x[i]) <= silence)
            {
                ++zeros;
                continue;
            }
            if (zeros >= minSilence)
                found.push_back (index);
            zeros = 0;
        }
    }

    long minSilence;
    float silence;
    long zeros;
    long index = 0;
    std::vector<long> found;
};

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

/** Sign changes in [from, to). */
inline int zeroCrossings (const float* x, long from, long to)
{
    int n = 0;
    for (long i = from + 1; i < to; ++i)
        n += (x[i - 1] < 0.0f) != (x[i] < 0.0f) ? 1 : 0;
    return n;
}

/** The frequency of a steady tone in [from, to) in Hz, from the first to the last upward zero
    crossing (each placed between its two samples); 0 without two of them. */
inline double frequency (const float* x, long from, long to, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int cycles = -1;
    for (long i = from + 1; i < to; ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + (double) x[i - 1] / (double) (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++cycles;
        }
    return cycles > 0 ? cycles * sampleRate / (last - first) : 0.0;
}

inline double rms (const float* x, long from, long to)
{
    double sum = 0.0;
    for (long i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return to > from ? std::sqrt (sum / (double) (to - from)) : 0.0;
}

/** Samples from index from until |x| first reaches fraction of level; -1 when it never does. */
inline long samplesToReach (const float* x, long from, long to, float level, float fraction)
{
    for (long i = from; i < to; ++i)
        if (std::fabs (x[i]) >= fraction * level)
            return i - from;
    return -1;
}
} // namespace measure
