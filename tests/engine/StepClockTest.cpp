#include "EngineTestSupport.h"
#include "tests/support/AudioMeasures.h"

#include "engine/Divisions.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
/** A rig whose output shows every step: a free-running voice over a steady sample, its gate open
    for a quarter of each step with 1 ms attack and release; the effects are neutral. */
struct GateRig : Rig
{
    GateRig() : Rig (48000.0)
    {
        proc->sampleHolder.publish (makeDcSample (48000, 48000.0, 0.5f));
        for (const auto& [id, v] : std::vector<std::pair<const char*, float>> {
                 { "freerun", 1.0f }, { "length", 25.0f }, { "attack", 1.0f }, { "release", 1.0f } })
            setParam (*proc, id, v);
    }
};

/** Renders total samples in blocks of blockSize (beforeBlock before each) and returns the sample
    index of every gate onset in the output: where it rises from silence (the output before
    counts as silent unless soundingBefore). */
std::vector<long> recordOnsets (Rig& rig, juce::int64 total, int blockSize,
                                const std::function<void (Rig&)>& beforeBlock = {}, bool soundingBefore = false)
{
    const auto start = (long) rig.position;
    // The filter's tail after a gate falls below -140 dB within a few dozen samples.
    measure::OnsetFinder finder (32, 1.0e-7f, ! soundingBefore);
    while (total > 0)
    {
        if (beforeBlock)
            beforeBlock (rig);
        const int n = (int) juce::jmin<juce::int64> (blockSize, total);
        finder.add (rig.block (n).getReadPointer (0), n);
        total -= n;
    }
    for (auto& onset : finder.found)
        onset += start;
    return finder.found;
}

/** Where step k after a step at sample 0 falls: the first sample whose phase reaches the step. */
long stepSample (int k, double stepLength)
{
    return (long) std::ceil ((double) k * stepLength - 0.0001);
}
} // namespace

TEST (StepClock, FirstStepAtFirstSampleWhetherOrNotTheHostPlays)
{
    for (bool playing : { false, true })
    {
        Rig rig;
        rig.head.playing = playing;
        rig.head.ppq = 3.3;
        rig.block (1);
        EXPECT_EQ (rig.proc->display.triggerCount.load(), 1) << playing;
        EXPECT_EQ (rig.probe().clock().stepCounter, playing ? 6 : 0);
    }
}

struct StoppedCase
{
    double bpm;
    int rateIndex;
    int blockSize;
};

class StoppedClock : public ::testing::TestWithParam<StoppedCase>
{
};

TEST_P (StoppedClock, StepsEveryStepLengthAtTheLastTempo)
{
    const auto c = GetParam();
    GateRig rig;
    rig.head.bpm = c.bpm;
    setParam (*rig.proc, "rate", (float) c.rateIndex);

    const double q = stepDivisions()[(size_t) c.rateIndex].quarterNotes;
    const double stepLength = juce::jmax (q * 60.0 / c.bpm * 48000.0, 16.0);
    const auto onsets = recordOnsets (rig, (juce::int64) (stepLength * 12.5), c.blockSize);

    ASSERT_EQ (onsets.size(), 13u);
    for (int k = 0; k < (int) onsets.size(); ++k)
        EXPECT_EQ (onsets[(size_t) k], stepSample (k, stepLength)) << "step " << k;
}

INSTANTIATE_TEST_SUITE_P (Blocks, StoppedClock,
                          ::testing::Values (StoppedCase { 120.0, 14, 1 }, StoppedCase { 120.0, 14, 37 },
                                             StoppedCase { 120.0, 14, 512 }, StoppedCase { 120.0, 9, 8192 },
                                             StoppedCase { 133.0, 12, 441 }, StoppedCase { 999.0, 16, 3 },
                                             StoppedCase { 20.0, 0, 8192 }));

TEST (StepClock, NoTempoFromTheHostMeans120Bpm)
{
    GateRig rig;
    rig.head.hasBpm = false;
    setParam (*rig.proc, "rate", 12.0f); // 1/16: 6000 samples at 120 bpm
    EXPECT_EQ (recordOnsets (rig, 18001, 500), (std::vector<long> { 0, 6000, 12000, 18000 }));
}

TEST (StepClock, PlayingFollowsTheSongPositionToTheSample)
{
    GateRig rig;
    rig.head.playing = true;
    // 1/8 at 120 bpm: 12000 samples per step; 512-sample blocks cross every boundary inside a block.
    const auto onsets = recordOnsets (rig, 60000, 512, [] (Rig& r) { r.head.ppq = (double) r.position / 24000.0; });
    EXPECT_EQ (onsets, (std::vector<long> { 0, 12000, 24000, 36000, 48000 }));
    EXPECT_EQ (rig.probe().clock().stepCounter, 4);
}

TEST (StepClock, StartingPlaybackFiresAtTheNextBlockWithThePhaseOfTheSong)
{
    Rig rig (48000.0);
    rig.run (3000, 500);
    const int before = rig.proc->display.triggerCount.load();
    rig.head.playing = true;
    rig.head.ppq = 10.25; // 20.5 steps of 1/8
    rig.block (100);
    EXPECT_EQ (rig.proc->display.triggerCount.load(), before + 1);
    EXPECT_EQ (rig.probe().clock().stepCounter, 20);
    EXPECT_NEAR (rig.probe().clock().stepPhase, 6000.0 + 100.0, 1e-6);
}

TEST (StepClock, LoopBackFiresAtOnceAndStopRunsOnAlone)
{
    GateRig rig;
    rig.head.playing = true;
    rig.head.ppq = 7.9;
    rig.block (64);
    const int afterStart = rig.proc->display.triggerCount.load();
    EXPECT_EQ (rig.probe().clock().stepCounter, 15);

    rig.head.ppq = 0.0; // the host loops back to the start
    rig.block (64);
    EXPECT_EQ (rig.proc->display.triggerCount.load(), afterStart + 1);
    EXPECT_EQ (rig.probe().clock().stepCounter, 0);
    EXPECT_NEAR (rig.probe().clock().stepPhase, 64.0, 1e-9);

    // Stopped: the clock runs on from where it is, 12000 samples per step from the loop's step at 64.
    rig.head.playing = false;
    EXPECT_EQ (recordOnsets (rig, 24000, 1000, {}, true), (std::vector<long> { 64 + 12000, 64 + 24000 }));
    EXPECT_EQ (rig.probe().clock().stepCounter, 2);
}

TEST (StepClock, PlayingWithoutSongPositionFiresOnceWhileBlocksAreShorterThanAStep)
{
    Rig rig (48000.0);
    rig.head.playing = true;
    rig.head.hasPpq = false;
    rig.run (48000, 512);
    EXPECT_EQ (rig.proc->display.triggerCount.load(), 1);
}

TEST (StepClock, ManualModeStopsTriggersButTheClockRunsOn)
{
    Rig rig (48000.0);
    setParam (*rig.proc, "manual", 1.0f);
    rig.run (36000, 512);
    EXPECT_EQ (rig.proc->display.triggerCount.load(), 0);
    EXPECT_EQ (rig.probe().clock().stepCounter, 2);
}

//==============================================================================
struct ZoneCase
{
    float start, end;
    double zoneStart, zoneEnd;
};

class Zone : public ::testing::TestWithParam<ZoneCase>
{
};

TEST_P (Zone, IsSwappedAndWidenedTo0002)
{
    const auto c = GetParam();
    Rig rig;
    setParam (*rig.proc, "start", c.start);
    setParam (*rig.proc, "end", c.end);
    rig.block (16);
    EXPECT_NEAR (rig.probe().settings().zoneStart, c.zoneStart, 1e-6);
    EXPECT_NEAR (rig.probe().settings().zoneEnd, c.zoneEnd, 1e-6);
}

INSTANTIATE_TEST_SUITE_P (Cases, Zone,
                          ::testing::Values (ZoneCase { 0, 100, 0.0, 1.0 }, ZoneCase { 70, 30, 0.3, 0.7 },
                                             ZoneCase { 100, 100, 0.998, 1.0 }, ZoneCase { 50, 50, 0.5, 0.502 },
                                             ZoneCase { 0, 0, 0.0, 0.002 }, ZoneCase { 40.1f, 40, 0.40, 0.402 },
                                             ZoneCase { 99.95f, 100, 0.998, 1.0 }));

TEST (Display, FreshProcessorShowsNothing)
{
    VantrelProcessor p;
    for (auto& h : p.display.headPosition)
        EXPECT_EQ (h.load(), -1.0f);
    EXPECT_EQ (p.display.stepIndex.load(), 0);
    EXPECT_EQ (p.display.stepsPerBar.load(), 8.0);
    EXPECT_EQ (p.display.gateLevel.load(), 0.0f);
    EXPECT_EQ (p.display.lfoValue[0].load(), 0.0f);
}

TEST (Display, StepsPerBarFollowsTheRate)
{
    Rig rig;
    setParam (*rig.proc, "rate", 14.0f);
    rig.block (8);
    EXPECT_DOUBLE_EQ (rig.proc->display.stepsPerBar.load(), 24.0);
}

TEST (Display, InputScopeHoldsWindowPeaksStartingFromZero)
{
    Rig rig (48000.0); // 480 samples per window
    rig.input = [] (juce::int64 i, int) { return 0.25f + 0.5f * (float) std::sin ((double) i * 0.05); };
    rig.run (480 * 5, 100);
    EXPECT_EQ (rig.proc->display.scopeWriteIndex.load(), 5);
    for (int w = 0; w < 5; ++w)
    {
        EXPECT_NEAR (rig.proc->display.scopeHigh[(size_t) w].load(), 0.75f, 1e-3) << w;
        EXPECT_NEAR (rig.proc->display.scopeLow[(size_t) w].load(), -0.25f, 1e-3) << w;
    }
}
