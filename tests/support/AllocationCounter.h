#pragma once

#include <atomic>

// Counts heap allocations and frees made on a thread while counting is switched on there. The
// replaced allocator (AllocationCounter.cpp) affects the whole binary that links it, so only a
// test executable of its own links it.
namespace testsupport::allocation
{
extern thread_local bool countingThisThread;
extern std::atomic<long> allocations;
extern std::atomic<long> frees;

/** Counts on this thread for the life of the object. */
struct CountingScope
{
    CountingScope() { countingThisThread = true; }
    ~CountingScope() { countingThisThread = false; }
    CountingScope (const CountingScope&) = delete;
    CountingScope& operator= (const CountingScope&) = delete;
};
} // namespace testsupport::allocation
