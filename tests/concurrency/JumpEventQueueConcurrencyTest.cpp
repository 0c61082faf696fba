/*
 * Runs the queue with one pushing thread and the test thread popping. The pusher waits until the
 * reader is about to start, then sends events numbered from 1 and counts refused pushes. The
 * reader checks order and contents, and both counts must add up to the total.
 */
#include "engine/JumpEventQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// One audio thread pushing, one editor thread draining: every event arrives whole and in order;
// only events pushed into a full queue are lost.
TEST (JumpEventQueueConcurrency, OneWriterOneReaderKeepOrder)
{
    vantrel::JumpEventQueue queue;
    constexpr int total = 200000;
    std::atomic<bool> done { false }, readerRunning { false };
    std::atomic<int> dropped { 0 };

    std::thread audio ([&]
    {
        while (! readerRunning.load())
            std::this_thread::yield();

        for (int i = 1; i <= total; ++i)
        {
            // Event 10 is { 1, 1.0, 10.0 }, so the reader can recompute the first two fields from
            // the third.
            if (! queue.push ({ i % 9, (float) (i % 9), (float) i }))
                dropped.fetch_add (1);
            if (i % 64 == 0)
                std::this_thread::yield();
        }
        done = true;
    });

    int received = 0;
    float last = 0.0f;
    bool ordered = true, whole = true;
    vantrel::JumpEvent e;

    readerRunning = true;

    for (;;)
    {
        // Read before draining: once it is true, the drain below sees every accepted push.
        const bool finished = done.load();
        while (queue.pop (e))
        {
            ordered = ordered && e.to > last;
            whole = whole && e.head == (int) e.to % 9 && e.from == (float) e.head;
            last = e.to;
            ++received;
        }
        if (finished)
            break;
        std::this_thread::yield();
    }
    audio.join();

    EXPECT_TRUE (ordered);
    EXPECT_TRUE (whole);
    EXPECT_EQ (received + dropped.load(), total);
    EXPECT_GE (received, 255);
}
} // namespace
