/*
 * Pins down the bounded FIFO of jump records and the values a display state holds before anything
 * is stored in it. The queue tests overfill the ring, drain it to see which records survived and
 * in what order, then cycle it past its wrap. The remaining tests read defaults straight after
 * construction.
 */
#include "engine/DisplayState.h"

#include <gtest/gtest.h>

namespace
{
using vantrel::JumpEvent;
using vantrel::JumpEventQueue;

TEST (JumpEventQueue, HoldsAtMost255AndDropsTheNewest)
{
    JumpEventQueue queue;
    int accepted = 0;
    // Pushes 0 to 254 fit and 255 to 299 return false. Halves of small integers are exact in
    // float, so the pops below can compare with ==.
    for (int i = 0; i < 300; ++i)
        accepted += queue.push ({ i % 9, (float) i, (float) i * 0.5f }) ? 1 : 0;
    EXPECT_EQ (accepted, 255);

    JumpEvent e;
    for (int i = 0; i < 255; ++i)
    {
        ASSERT_TRUE (queue.pop (e));
        EXPECT_EQ (e.head, i % 9);
        EXPECT_EQ (e.from, (float) i);
        EXPECT_EQ (e.to, (float) i * 0.5f);
    }
    EXPECT_FALSE (queue.pop (e));

    // Drained: room again, across the ring's wrap.
    for (int round = 0; round < 3; ++round)
    {
        // Three rounds move 600 records through, more than the 255 that fit, so the positions must
        // pass the ring's end.
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE (queue.push ({ 8, -1.0f, (float) i }));
        for (int i = 0; i < 200; ++i)
        {
            ASSERT_TRUE (queue.pop (e));
            ASSERT_EQ (e.to, (float) i);
        }
    }
}

TEST (JumpEventQueue, ARecordStartsAsNoJump)
{
    const JumpEvent e;
    EXPECT_EQ (e.head, 0);
    EXPECT_EQ (e.from, -1.0f);
    EXPECT_EQ (e.to, 0.0f);

    JumpEventQueue queue;
    JumpEvent out { 5, 5.0f, 5.0f };
    EXPECT_FALSE (queue.pop (out));
}

TEST (DisplayState, StartsWithNoHeadsStepZeroOfEightAndSilentScopes)
{
    const vantrel::DisplayState d;
    for (const auto& h : d.headPosition)
        EXPECT_EQ (h.load(), -1.0f);
    EXPECT_EQ (d.triggerCount.load(), 0);
    EXPECT_EQ (d.stepIndex.load(), 0);
    EXPECT_EQ (d.stepProgress.load(), 0.0f);
    EXPECT_EQ (d.gateLevel.load(), 0.0f);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (d.lfoValue[(size_t) i].load(), 0.0f);
        EXPECT_EQ (d.lfoPhase[(size_t) i].load(), 0.0f);
    }
    EXPECT_EQ (d.stepsPerBar.load(), 8.0);
    for (int i = 0; i < vantrel::DisplayState::scopeSize; ++i)
    {
        ASSERT_EQ (d.scopeLow[(size_t) i].load(), 0.0f);
        ASSERT_EQ (d.scopeHigh[(size_t) i].load(), 0.0f);
    }
    EXPECT_EQ (d.scopeWriteIndex.load(), 0);
}
} // namespace
