#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Small helpers of the timing programs. One thread.
namespace bench
{
/** Keeps freed memory in the heap, as a long-running host's heap does: a fresh process of
    glibc gives the top of its heap back after each frame's large edge tables and takes it again
    with page faults on the next frame, which would be timed as painting. */
inline void keepHeap()
{
#if defined(__GLIBC__)
    mallopt (M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt (M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

/** The median over seven runs of the time of one call in milliseconds, each run making
    callsPerRun calls; warmUpCalls calls before the runs set up glyphs, gradients and caches. */
template <typename Work>
double medianMilliseconds (int callsPerRun, int warmUpCalls, Work&& work)
{
    for (int i = 0; i < warmUpCalls; ++i)
        work();
    std::vector<double> runs;
    for (int run = 0; run < 7; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < callsPerRun; ++i)
            work();
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        runs.push_back (elapsed.count() / callsPerRun);
    }
    std::sort (runs.begin(), runs.end());
    return runs[runs.size() / 2];
}
} // namespace bench
