#pragma once

// Measurements of rendered audio, shared by the unit and the host-level tests: onsets after
// silence, the largest sample-to-sample step, pitch by zero crossings, level, rise and fall.

#include <cmath>
#include <cstddef>
#include <vector>

namespace measure
{
/** onsets of a signal that arrives block by block: indices where it rises above silence
    (|x| <= silence) after at least minSilence silent samples, counted from the first sample
    added. With silentBefore the time before that sample counts as silence, so it can be one. */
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

/** Indices where the signal rises above silence (|x| <= silence, exact zero by default) after at
    least minSilence silent samples. */
inline std::vector<long> onsets (const float* x, long n, long minSilence, float silence = 0.0f)
{
    OnsetFinder finder (minSilence, silence, false);
    finder.add (x, n);
    return finder.found;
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

/** The first index in [from, to) where |x| reaches fraction of level; -1 when none does. */
inline long firstAtOrAbove (const float* x, long from, long to, float level, float fraction)
{
    for (long i = from; i < to; ++i)
        if (std::fabs (x[i]) >= fraction * level)
            return i;
    return -1;
}

/** The first index in [from, to) where |x| is at or below fraction of level; -1 when none is. */
inline long firstAtOrBelow (const float* x, long from, long to, float level, float fraction)
{
    for (long i = from; i < to; ++i)
        if (std::fabs (x[i]) <= fraction * level)
            return i;
    return -1;
}
} // namespace measure
