/*
 * Runs a test processor block by block and checks when its parameter offsets head for new targets,
 * how they glide there and which values result. A fake play head supplies tempo, play state and
 * song position, while StepWatcher turns the offsets seen after each block into a list of step
 * starts. That detection needs the offsets to settle between steps, so the tests using it leave
 * room for the glide, 1440 samples at 48 kHz, to end first. Tests that attach a play head detach
 * it before they return, because the head is declared after the processor and is destroyed before
 * it.
 */
#include "tests/support/FakePlayHead.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <vector>

namespace
{
using testsupport::FakePlayHead;
using testsupport::FrameProcessor;

/** Runs blocks and reports at which blocks a new Vary step began. A step shows as a change of
    the offsets after they had settled (the glide is far shorter than any step used here). */
class StepWatcher
{
public:
    explicit StepWatcher (FrameProcessor& p) : processor (p) {}

    /** Runs one block; true when a new step began in it. */
    bool run (int n)
    {
        processor.runBlock (n);
        const float a = processor.offset (FrameProcessor::level);
        const float b = processor.offset (FrameProcessor::freq);
        const bool changed = a != lastA || b != lastB;
        // Counts the first changed block after an unchanged one. With 480-sample blocks a glide of
        // 1440 samples changes the offsets in three blocks in a row, and without lastChanged that
        // single step would be reported three times.
        const bool started = changed && ! lastChanged;
        lastA = a;
        lastB = b;
        lastChanged = changed;
        return started;
    }

    // Collects the position at which each block with a new step began. The position carries on
    // over repeated calls on the same watcher.
    std::vector<juce::int64> stepStarts (int blocks, int n)
    {
        std::vector<juce::int64> starts;
        for (int k = 0; k < blocks; ++k)
        {
            // Taken before the block runs, so a step in the very first block is listed as 0.
            const juce::int64 clock = samples;
            if (run (n))
                starts.push_back (clock);
            samples += n;
        }
        return starts;
    }

    FrameProcessor& processor;
    // Counts from the creation of this watcher, so a second watcher on the same processor starts
    // again at 0.
    juce::int64 samples = 0;
    // Zero matches a fresh processor, whose first glide leaves from 0. For a processor that has
    // already run, these must be set to its current offsets, or the first block may look like a
    // step that never began.
    float lastA = 0.0f, lastB = 0.0f;
    bool lastChanged = false;
};

//==============================================================================
struct TimingCase
{
    const char* name;
    bool hasPlayHead;
    std::optional<double> bpm;
    int rate;
    int blockSize;
    double sampleRate;
    // Expected samples per step: quarter notes per step x 60 / bpm x sampleRate. Rate 13 is 4
    // quarter notes, so 120 bpm at 48 kHz gives 4 x 0.5 x 48000 = 96000. Keep it a multiple of
    // blockSize, since starts are noted at block beginnings.
    juce::int64 interval;
};

class VaryStepTiming : public ::testing::TestWithParam<TimingCase> {};

// The transport is stopped and its position stays at 0.0, so steps can advance only by counting
// the samples processed.
TEST_P (VaryStepTiming, StoppedTransportCountsSamplesAtTheHostTempo)
{
    const auto& c = GetParam();
    FrameProcessor p;
    p.setRateAndBufferSizeDetails (c.sampleRate, c.blockSize);
    FakePlayHead head;
    head.set (c.bpm, false, 0.0);
    if (c.hasPlayHead)
        p.setPlayHead (&head);
    // Both offsets that the watcher compares are given a range, so a step would go unseen only if
    // neither of them changed.
    p.setRange (FrameProcessor::level, 0.5f);
    p.setRange (FrameProcessor::freq, 0.25f);
    p.varyState.rate.store (c.rate);

    StepWatcher watcher (p);
    // Two and a half intervals: 96000 x 5 / 2 / 480 is 500 blocks or 240000 samples. That takes in
    // the starts at 0, 96000 and 192000 and stops before a fourth at 288000.
    const int blocks = (int) (c.interval * 5 / 2 / c.blockSize);
    const auto starts = watcher.stepStarts (blocks, c.blockSize);
    EXPECT_EQ (starts, (std::vector<juce::int64> { 0, c.interval, 2 * c.interval }));
    p.setPlayHead (nullptr);
}

// A missing, NaN or infinite tempo counts as 120 bpm, but 0 is raised to 20: one quarter note at
// rate 10 is then 60 / 20 x 48000 = 144000 samples. Rates are held to 0..16. 99 acts as 16, which
// is 32 quarter notes or 768000 samples at 120 bpm, and -5 acts as 0, a sixteenth of a quarter
// note or 3000 samples at 60 bpm.
INSTANTIATE_TEST_SUITE_P (Cases, VaryStepTiming, ::testing::Values (
    TimingCase { "Bpm120WholeNote", true, 120.0, 13, 480, 48000.0, 96000 },
    TimingCase { "Bpm120WholeNoteSmallBlocks", true, 120.0, 13, 64, 48000.0, 96000 },
    TimingCase { "Bpm60WholeNote", true, 60.0, 13, 480, 48000.0, 192000 },
    TimingCase { "Bpm120Quarter", true, 120.0, 10, 480, 48000.0, 24000 },
    TimingCase { "Bpm240EightBars", true, 240.0, 16, 1000, 48000.0, 384000 },
    TimingCase { "Bpm120WholeNoteAt44100", true, 120.0, 13, 441, 44100.0, 88200 },
    TimingCase { "NoPlayHeadIs120", false, std::nullopt, 13, 480, 48000.0, 96000 },
    TimingCase { "NoTempoIs120", true, std::nullopt, 13, 480, 48000.0, 96000 },
    TimingCase { "NaNTempoIs120", true, std::numeric_limits<double>::quiet_NaN(), 13, 480, 48000.0, 96000 },
    TimingCase { "InfiniteTempoIs120", true, std::numeric_limits<double>::infinity(), 13, 480, 48000.0, 96000 },
    TimingCase { "ZeroTempoIs20", true, 0.0, 10, 480, 48000.0, 144000 },
    TimingCase { "RateAbove16IsClamped", true, 120.0, 99, 1000, 48000.0, 768000 },
    TimingCase { "RateBelow0IsClamped", true, 60.0, -5, 60, 48000.0, 3000 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
TEST (VaryClock, PlayingFollowsTheHostsQuarterNotes)
{
    FrameProcessor p;
    FakePlayHead head;
    p.setPlayHead (&head);
    p.setRange (FrameProcessor::level, 0.5f);
    StepWatcher watcher (p);

    // 120 bpm from ppq 2: the step boundary at ppq 4 comes after 48000 samples, not 96000.
    std::vector<juce::int64> starts;
    for (int k = 0; k < 400; ++k)
    {
        const juce::int64 clock = (juce::int64) k * 480;
        // 120 bpm is two quarter notes per second, so ppq reaches 4 at sample 48000 and 8 at
        // sample 144000. The 400 blocks end at ppq 10, before the boundary at 12.
        head.set (120.0, true, 2.0 + (double) clock / 48000.0 * 2.0);
        if (watcher.run (480))
            starts.push_back (clock);
    }
    EXPECT_EQ (starts, (std::vector<juce::int64> { 0, 48000, 144000 }));
    p.setPlayHead (nullptr);
}

TEST (VaryClock, ASongPositionJumpStartsANewStep)
{
    FrameProcessor p;
    FakePlayHead head;
    p.setPlayHead (&head);
    p.setRange (FrameProcessor::level, 0.5f);
    StepWatcher watcher (p);

    struct Block { double ppq; bool newStep; };
    // The step is the ppq divided by 4, rounded down: 5.0 and 6.5 are both step 1, 1.0 is step 0
    // and 400.0 is step 100. Each new step is followed by enough blocks at the same ppq for three
    // blocks of glide and one settled block, without which the watcher could not report the next
    // step.
    const Block blocks[] = {
        { 5.0, true },   // first block
        { 5.0, false }, { 5.0, false }, { 5.0, false },
        { 6.5, false },  // a jump inside the same step (4 .. 8)
        { 6.5, false }, { 6.5, false },
        { 1.0, true },   // back to step 0
        { 1.0, false }, { 1.0, false }, { 1.0, false },
        { 400.0, true }, // far ahead
        { 400.0, false }, { 400.0, false }, { 400.0, false },
        { -3.0, true },  // a pre-roll before the song start is step -1
    };
    for (size_t k = 0; k < std::size (blocks); ++k)
    {
        head.set (120.0, true, blocks[k].ppq);
        EXPECT_EQ (watcher.run (480), blocks[k].newStep) << "block " << k;
    }
    p.setPlayHead (nullptr);
}

// A playing host that gives no position must not fall back to counting samples. The 1000 blocks
// are 480000 samples, which would hold five steps of 96000 if they were counted.
TEST (VaryClock, PlayingWithoutPpqIsOneStep)
{
    FrameProcessor p;
    FakePlayHead head;
    head.set (120.0, true, std::nullopt);
    p.setPlayHead (&head);
    p.setRange (FrameProcessor::level, 0.5f);
    StepWatcher watcher (p);
    EXPECT_EQ (watcher.stepStarts (1000, 480), (std::vector<juce::int64> { 0 }));
    p.setPlayHead (nullptr);
}

TEST (VaryClock, ASampleRateChangeStartsANewStepAtOnce)
{
    FrameProcessor p;
    p.setRange (FrameProcessor::level, 0.5f);
    StepWatcher watcher (p);
    // 9600 samples are enough to finish the first glide but far from the next step at 96000, so a
    // step seen after the rate change comes from the change itself.
    watcher.stepStarts (20, 480);

    p.setRateAndBufferSizeDetails (44100.0, 441);
    StepWatcher after (p);
    // Carries the settled offsets over, so the first comparison is made against the real previous
    // values and not against 0.
    after.lastA = watcher.lastA;
    after.lastB = watcher.lastB;
    // The clock restarts at the new rate: 4 quarter notes at 120 bpm are 88200 samples.
    EXPECT_EQ (after.stepStarts (500, 441), (std::vector<juce::int64> { 0, 88200, 176400 }));
}

TEST (VaryClock, ASampleRateThatIsNoNumberCountsAs48000)
{
    for (const double rate : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        FrameProcessor p;
        p.setRateAndBufferSizeDetails (rate, 480);
        p.setRange (FrameProcessor::level, 0.5f);
        StepWatcher watcher (p);
        // 450 blocks are 216000 samples, which covers two full steps of 96000 and the start of the
        // third.
        EXPECT_EQ (watcher.stepStarts (450, 480), (std::vector<juce::int64> { 0, 96000, 192000 })) << rate;
        EXPECT_TRUE (std::isfinite (p.effective ("level")));
    }
}

//==============================================================================
struct GlideCase
{
    int blockSize;
    // Blocks needed to cover 1440 samples, rounded up: 22 blocks of 64 give 1408, which falls
    // short, so 23 are needed.
    int blocksToTarget;
};

class VaryGlide : public ::testing::TestWithParam<GlideCase> {};

TEST_P (VaryGlide, ReachesTheTargetAfter1440SamplesAt48k)
{
    const auto& c = GetParam();
    FrameProcessor p;
    p.setRange (FrameProcessor::level, 0.5f);

    std::vector<float> offsets;
    for (int k = 0; k < c.blocksToTarget + 5; ++k)
    {
        p.runBlock (c.blockSize);
        offsets.push_back (p.offset (FrameProcessor::level));
        // The value published in shownOffsets must match the offset used for the block, also in
        // the middle of a glide.
        EXPECT_EQ (offsets.back(), p.varyState.shownOffsets[FrameProcessor::level].load()) << "shown offset, block " << k;
    }

    // The five extra blocks still lie within the first step, so the last offset is its target. A
    // target of 0 would equal the starting offset and make the checks below meaningless.
    const float target = offsets.back();
    ASSERT_NE (target, 0.0f);
    for (int k = 0; k < c.blocksToTarget - 1; ++k)
        EXPECT_NE (offsets[(size_t) k], target) << "block " << k;
    for (int k = c.blocksToTarget - 1; k < (int) offsets.size(); ++k)
        EXPECT_EQ (offsets[(size_t) k], target) << "block " << k;

    // From 0 the first block covers blockSize / 1440 of the way.
    const float progress = juce::jmin (1.0f, (float) ((double) c.blockSize / (48000.0 * 0.03)));
    EXPECT_EQ (offsets[0], target * progress);
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, VaryGlide, ::testing::Values (
    GlideCase { 512, 3 }, GlideCase { 480, 3 }, GlideCase { 64, 23 }, GlideCase { 1440, 1 }, GlideCase { 4096, 1 }),
    [] (const auto& testInfo) { return "Block" + std::to_string (testInfo.param.blockSize); });

TEST (VaryGlide, ProgressAfterTheFirst512BlockIs512Of1440)
{
    FrameProcessor p;
    p.setRange (FrameProcessor::level, 0.5f);
    p.runBlock (512);
    const float first = p.offset (FrameProcessor::level);
    p.runBlock (512);
    p.runBlock (512);
    const float target = p.offset (FrameProcessor::level);
    // The ratio removes the unknown target from the check. The glide starts at 0, so the first
    // offset is target x 512 / 1440, about 0.356 of it, and three blocks (1536 samples) are enough
    // to arrive.
    EXPECT_FLOAT_EQ (first / target, 512.0f / 1440.0f);
}

TEST (VaryGlide, GlidesFromTheCurrentOffsetToTheNext)
{
    FrameProcessor p;
    p.setRange (FrameProcessor::level, 0.5f);
    p.varyState.rate.store (0); // 1500 samples per step
    for (int k = 0; k < 3; ++k)
        p.runBlock (500);
    const float first = p.offset (FrameProcessor::level); // settled at the first step's target
    p.runBlock (500);                                    // the second step starts at 1500
    const float next = p.offset (FrameProcessor::level);
    // With the block that began the step, these make 1500 samples, so the glide ends just before
    // the third step would begin at 3000.
    p.runBlock (500);
    p.runBlock (500);
    const float second = p.offset (FrameProcessor::level);
    const float progress = (float) (500.0 / 1440.0);
    EXPECT_FLOAT_EQ (next, first + (second - first) * progress);
}

//==============================================================================
TEST (VaryClock, WithNoActiveRangeTheHostIsNotAskedAndValuesAreTheParameters)
{
    FrameProcessor p;
    FakePlayHead head;
    head.set (120.0, true, 3.0);
    p.setPlayHead (&head);
    p.set ("steps", 7.0f);
    p.set ("level", 12.5f);
    p.set ("freq", 3000.0f);
    p.set ("mode", 2.0f);

    for (int k = 0; k < 50; ++k)
        p.runBlock (256);

    // The play head counts its queries. Without an active range the clock has no use for the
    // host's position, so 50 blocks must leave the count at 0.
    EXPECT_EQ (head.calls, 0);
    for (auto* id : { "steps", "level", "toggle", "mode", "freq" })
        EXPECT_EQ (p.effective (id), p.raw (id)) << id;
    for (int i = 0; i < FrameProcessor::numParameters; ++i)
        EXPECT_EQ (p.offset (i), 0.0f);

    p.setRange (FrameProcessor::level, 0.2f);
    p.runBlock (256);
    EXPECT_GT (head.calls, 0);
    p.setPlayHead (nullptr);
}

TEST (VaryClock, RemovingTheLastRangeReturnsToThePlainValues)
{
    FrameProcessor p;
    p.setRange (FrameProcessor::level, 0.5f);
    for (int k = 0; k < 5; ++k)
        p.runBlock (512);
    ASSERT_NE (p.effective ("level"), 50.0f);

    // Clearing the range drops the offset to 0 within one block, with no glide back, although the
    // step itself has not ended.
    p.setRange (FrameProcessor::level, 0.0f);
    p.runBlock (512);
    EXPECT_EQ (p.effective ("level"), 50.0f);
    EXPECT_EQ (p.offset (FrameProcessor::level), 0.0f);

    // Active again within the same step: the offsets stay 0 until the next step.
    p.setRange (FrameProcessor::level, 0.5f);
    p.runBlock (512);
    EXPECT_EQ (p.offset (FrameProcessor::level), 0.0f);
    EXPECT_EQ (p.effective ("level"), 50.0f);
}

TEST (VaryClock, IntegerParametersMoveByWholeValues)
{
    FrameProcessor p;
    p.setRange (FrameProcessor::steps, 0.5f);
    p.varyState.rate.store (0); // a new step every 1500 samples
    std::set<float> seen;
    // 1.5 million samples make 1000 steps. Blocks in mid-glide are checked too, so rounding has to
    // apply to the moving value and not just to the target.
    for (int k = 0; k < 3000; ++k)
    {
        p.runBlock (500);
        const float v = p.effective ("steps");
        ASSERT_EQ (v, std::round (v)) << "block " << k;
        ASSERT_GE (v, 0.0f);
        ASSERT_LE (v, 10.0f);
        seen.insert (v);
    }
    EXPECT_GE (seen.size(), 8u) << "the range of 0.5 reaches most of 0..10";
    // Modulation acts on the effective value and leaves the parameter's own value of 5 as it was.
    EXPECT_EQ (p.raw ("steps"), 5.0f);
}

TEST (VaryClock, OffsetsStayInsideMinusOneToOne)
{
    FrameProcessor p;
    p.setRange (FrameProcessor::level, 0.5f);
    p.setRange (FrameProcessor::freq, 0.5f);
    p.varyState.rate.store (0);
    float lowest = 0.0f, highest = 0.0f;
    // 2000 steps for each of two parameters give enough targets to come near both ends. The upper
    // bound is exclusive, the lower one is not.
    for (int k = 0; k < 6000; ++k)
    {
        p.runBlock (500);
        for (const int i : { (int) FrameProcessor::level, (int) FrameProcessor::freq })
        {
            const float o = p.offset (i);
            ASSERT_GE (o, -1.0f);
            ASSERT_LT (o, 1.0f);
            lowest = juce::jmin (lowest, o);
            highest = juce::jmax (highest, o);
        }
    }
    EXPECT_LT (lowest, -0.9f);
    EXPECT_GT (highest, 0.9f);
}

TEST (VaryClock, EachInstanceHasItsOwnSequence)
{
    FrameProcessor a, b;
    a.setRange (FrameProcessor::level, 0.5f);
    b.setRange (FrameProcessor::level, 0.5f);
    a.varyState.rate.store (0);
    b.varyState.rate.store (0);
    int same = 0;
    for (int k = 0; k < 30; ++k)
    {
        // Three blocks of 500 fill one step of 1500 samples and outlast the glide, so the
        // comparison below is between settled targets.
        for (int j = 0; j < 3; ++j)
        {
            a.runBlock (500);
            b.runBlock (500);
        }
        same += a.offset (FrameProcessor::level) == b.offset (FrameProcessor::level) ? 1 : 0;
    }
    // Single matches are tolerated; two instances fail only if they agree in all 30 steps.
    EXPECT_LT (same, 30);
}
} // namespace
