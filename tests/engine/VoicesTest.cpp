/*
 * Follows voices and their read heads from MIDI events through rendering to the display values.
 * Most tests build a rig, set parameters, render blocks and then look at the voices, the step
 * clock or the queue of jumps through a probe. Time is counted in samples: with the default
 * settings at 48 kHz a step lasts 12000 samples, and noteOn itself renders one, which explains the
 * odd samples in the expected numbers. The jump queue keeps what earlier rendering put in, so
 * tests drain it before the part they want to judge. HeadSet and the cubic interpolation are
 * tested directly, without a rig.
 */
#include "EngineTestSupport.h"
#include "engine/StereoCubic.h"

#include <gtest/gtest.h>

#include <set>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
/** A sample-mode rig with a one-second DC sample at the host rate. */
struct SampleRig : Rig
{
    // The sample is constant and not zero, so silence in the output means that no voice is
    // sounding, never a zero crossing of the material. Its rate equals the host's, so note 60
    // reads it at rate 1.
    explicit SampleRig (double rate = 48000.0, float level = 0.5f) : Rig (rate)
    {
        proc->sampleHolder.publish (makeDcSample ((int) rate, rate, level));
    }
};

// Positions are offsets into the block the buffer is passed with. They are not limited here, so
// tests can hand over offsets before its start or past its end.
juce::MidiBuffer notesAt (std::initializer_list<std::pair<int, int>> noteAndPosition)
{
    juce::MidiBuffer m;
    for (auto [note, pos] : noteAndPosition)
        m.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), pos);
    return m;
}
} // namespace

TEST (HeadSet, CrossfadeKeepsEqualPowerAndRetiresFadedHeads)
{
    HeadSet set;
    set.startAt (10.0, 1.0);
    set.crossfadeTo (500.0, -1.0);
    EXPECT_EQ (set.current, 1);
    // 1/128 is exact in binary floating point, so 128 steps add up to exactly 1 and the old head
    // is retired on the last of them.
    const float step = 1.0f / 128.0f;
    for (int i = 0; i < 128; ++i)
    {
        const float w0 = set.heads[0].weight(), w1 = set.heads[1].weight();
        // The squares of the two weights add up to 1 all the way through. Halfway, with both gains
        // at 0.5, each weight is about 0.707.
        EXPECT_NEAR (w0 * w0 + w1 * w1, 1.0f, 1e-4f) << i;
        set.advanceFades (step);
    }
    EXPECT_FALSE (set.heads[0].active);
    EXPECT_TRUE (set.heads[1].active);
    EXPECT_FLOAT_EQ (set.heads[1].gain, 1.0f);

    // All four busy: the quietest head is replaced, the lowest index on a tie.
    set.startAt (0.0, 1.0);
    set.crossfadeTo (1.0, 1.0);
    set.advanceFades (0.5f);
    set.crossfadeTo (2.0, 1.0);
    set.crossfadeTo (3.0, 1.0); // heads: 0 at 0.5, 1 at 0.5, 2 at 0, 3 at 0
    EXPECT_EQ (set.current, 3);
    set.crossfadeTo (4.0, 1.0);
    EXPECT_EQ (set.current, 2);
    EXPECT_DOUBLE_EQ (set.heads[2].position, 4.0);
}

TEST (Voices, NoteAtPositionZeroIsHeardFromTheFirstSample)
{
    // An event with a negative offset counts as one at the start of the block.
    for (int pos : { 0, -20 })
    {
        SampleRig rig;
        auto m = notesAt ({ { 60, pos } });
        const auto& out = rig.block (64, &m);
        EXPECT_GT (std::abs (out.getSample (0, 0)), 0.0f) << pos;
        EXPECT_GT (std::abs (out.getSample (1, 0)), 0.0f) << pos;
    }
}

TEST (Voices, NotePastTheBlockEndIsHandledAfterTheLastSample)
{
    SampleRig rig;
    auto m = notesAt ({ { 60, 1000 } });
    const auto& out = rig.block (64, &m);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (out.getSample (0, i), 0.0f) << i;
    // The note is neither dropped nor kept for 1000 samples: the voice has started by the end of
    // this block and sounds from sample 0 of the next.
    EXPECT_TRUE (rig.probe().voice (0).active);
    const auto& next = rig.block (4);
    EXPECT_GT (std::abs (next.getSample (0, 0)), 0.0f);
}

TEST (Voices, NoteSplitsTheBlockAtItsPosition)
{
    SampleRig rig;
    auto m = notesAt ({ { 60, 100 } });
    const auto& out = rig.block (256, &m);
    EXPECT_EQ (out.getSample (0, 99), 0.0f);
    EXPECT_GT (std::abs (out.getSample (0, 100)), 0.0f);
}

TEST (Voices, StoppedHostNoteRestartsTheClockAndASecondNoteJoinsTheStep)
{
    SampleRig rig;
    // With the gate at 6000 samples, the three notes meet the step at its start, inside its gate
    // and after its gate.
    setParam (*rig.proc, "length", 50.0f); // gate 6000 of 12000 samples
    rig.run (5000, 500);
    // This holds the number of steps so far, not a phase. The first note begins a new step at
    // once, although the old one had got only 5000 samples far.
    const auto phaseBefore = rig.probe().clock().stepCounter;
    rig.noteOn (60);
    EXPECT_EQ (rig.probe().clock().stepCounter, phaseBefore + 1);
    EXPECT_DOUBLE_EQ (rig.probe().clock().stepPhase, 1.0);
    EXPECT_NEAR (rig.probe().voice (0).gateRemaining, 6000.0 - 1.0, 1e-9);

    rig.run (999, 999);
    rig.noteOn (64); // joins with the rest of the gate
    EXPECT_TRUE (rig.probe().voice (1).gateOpen);
    // The second note arrives 1000 samples into the step and gets what is left of the gate, 5000,
    // less the one sample that noteOn renders: 4999.
    EXPECT_NEAR (rig.probe().voice (1).gateRemaining, 6000.0 - 1000.0 - 1.0, 1e-9);

    rig.run (6000, 1000);
    // The step is now 7001 samples old and its gate ended at 6000. The voice is taken but stays
    // shut.
    rig.noteOn (67); // the step's gate has passed: no gate at all
    EXPECT_TRUE (rig.probe().voice (2).active);
    EXPECT_FALSE (rig.probe().voice (2).gateOpen);
}

TEST (Voices, NinthNoteStealsTheOldestAndARepeatedNoteReusesItsVoice)
{
    SampleRig rig;
    for (int k = 0; k < 8; ++k)
        rig.noteOn (60 + k);
    EXPECT_EQ (rig.probe().activeVoices(), 8);

    // All eight voices are busy, so the ninth note takes voice 0, which has been playing longest.
    // The loop confirms that the other seven keep their notes.
    rig.noteOn (80);
    EXPECT_EQ (rig.probe().voice (0).note, 80);
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ (rig.probe().voice (k).note, 60 + k);

    rig.noteOn (80);
    EXPECT_EQ (rig.probe().voice (0).note, 80);
    // Had the repeated note stolen a voice again, the next oldest would have gone, and that is
    // voice 1 with note 61.
    EXPECT_EQ (rig.probe().voice (1).note, 61);

    // Released, still fading: the same note takes the voice back and crossfades.
    rig.run (2000, 500);
    rig.noteOff (63);
    rig.run (100, 100);
    ASSERT_TRUE (rig.probe().voice (3).active);
    ASSERT_FALSE (rig.probe().voice (3).held);
    rig.noteOn (63);
    EXPECT_TRUE (rig.probe().voice (3).held);
    int activeHeads = 0;
    for (const auto& h : rig.probe().voice (3).heads.heads)
        activeHeads += h.active ? 1 : 0;
    // One head fades out from the old position and one fades in at the new. All of this happens
    // well inside one step, so no jump at a step boundary adds a third.
    EXPECT_EQ (activeHeads, 2);
}

TEST (Voices, SampleChangeRestartsAHeldVoiceWithAFreshAttack)
{
    SampleRig rig;
    rig.noteOn (60);
    rig.run (4800, 480);
    // After 4800 samples the attack is over, so a level below 1 further down can come only from a
    // restart.
    ASSERT_FLOAT_EQ (rig.probe().voice (0).level, 1.0f);
    // Empties the queue, so the jump examined below is one caused by the new sample.
    rig.drainJumps();

    rig.proc->sampleHolder.publish (makeDcSample (10000, 48000.0, 0.25f));
    rig.block (1);
    const auto& v = rig.probe().voice (0);
    // One sample after the change the level is a single attack step: it started again from 0.
    EXPECT_FLOAT_EQ (v.level, rig.probe().settings().attackStep);
    const auto jumps = rig.drainJumps();
    ASSERT_FALSE (jumps.empty());
    EXPECT_EQ (jumps.front().head, 0);
    // A start position of -1 marks a jump that comes from nowhere, since a position in the old
    // sample means nothing in the new one.
    EXPECT_EQ (jumps.front().from, -1.0f);
    ASSERT_NE (v.heads.currentActive(), nullptr);
    // The new sample has 10000 frames where the old one had 48000, so a head left at its old place
    // could lie past the end.
    EXPECT_LT (v.heads.currentActive()->position, 10000.0);
}

TEST (Voices, ManualOnKeepsAHeldVoiceOpenAndOffLetsTheNextStepGateIt)
{
    SampleRig rig;
    setParam (*rig.proc, "length", 50.0f);
    rig.noteOn (60);
    rig.run (2000, 500);
    setParam (*rig.proc, "manual", 1.0f);
    rig.block (16);
    EXPECT_TRUE (rig.probe().voice (0).gateOpen);
    EXPECT_EQ (rig.probe().voice (0).gateRemaining, Voice::openEnded);
    // Four steps' worth of time, in which a normal gate of 6000 samples would have closed.
    rig.run (48000, 512);
    EXPECT_FLOAT_EQ (rig.probe().voice (0).level, 1.0f);

    setParam (*rig.proc, "manual", 0.0f);
    rig.block (16);
    // Switching manual off doesn't shut the voice by itself; the open gate lasts until the clock
    // reaches a step.
    EXPECT_EQ (rig.probe().voice (0).gateRemaining, Voice::openEnded);
    // 12000 samples are one whole step, so a boundary falls inside this run wherever the clock
    // stands.
    rig.run (12000, 500); // the next step sets a normal gate
    EXPECT_LT (rig.probe().voice (0).gateRemaining, 6000.0);
}

TEST (Voices, SustainPedalKeepsReleasedNotesAndAllNotesOffReleasesEverything)
{
    SampleRig rig;
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 0);
    rig.block (1, &m);
    rig.noteOn (60);
    rig.noteOff (60);
    // A full second without the key held: the pedal alone keeps the voice alive.
    rig.run (48000, 512);
    EXPECT_TRUE (rig.probe().voice (0).sustained);
    EXPECT_TRUE (rig.probe().voice (0).active);

    juce::MidiBuffer off;
    // Controller 123 is MIDI's all notes off. The pedal is still down here, and the sustained note
    // is released all the same.
    off.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
    rig.block (1, &off);
    rig.run (4800, 480);
    EXPECT_EQ (rig.probe().activeVoices(), 0);
}

TEST (Voices, FreeRunVoiceStartsWithoutNotesAndRestartsAfterAllNotesOff)
{
    SampleRig rig;
    setParam (*rig.proc, "freerun", 1.0f);
    rig.block (16);
    EXPECT_TRUE (rig.probe().voice (0).freeRun);
    juce::MidiBuffer off;
    // Controller 120 is MIDI's all sound off. It ends the free-run voice within its own block, and
    // the block after that starts a new one.
    off.addEvent (juce::MidiMessage::controllerEvent (1, 120, 0), 0);
    rig.block (16, &off);
    EXPECT_FALSE (rig.probe().voice (0).freeRun);
    rig.block (16);
    // Counts over all eight voices, because the new free-run voice need not be voice 0 again.
    int freeRunVoices = 0;
    for (int i = 0; i < 8; ++i)
        freeRunVoices += rig.probe().voice (i).freeRun ? 1 : 0;
    EXPECT_EQ (freeRunVoices, 1);
}

//==============================================================================
struct RateCase
{
    bool live;
    int octaveRange;
    float reverse;
    float pitch;
    int note;
    std::set<double> magnitudes; // of the current head's rate, over many steps
    double sign;
};

class OctaveRates : public ::testing::TestWithParam<RateCase>
{
};

// Turns on an octave shift for every jump and collects the head's rate after each of 200 steps,
// enough for all possible shifts to turn up. A range of 0 allows one octave either way and a range
// of 1 allows two; an unshifted rate must not appear. The rates are powers of two, so the set can
// be compared exactly.
TEST_P (OctaveRates, ReadBackFromTheHeads)
{
    const auto c = GetParam();
    SampleRig rig;
    setParam (*rig.proc, "source", c.live ? 1.0f : 0.0f);
    setParam (*rig.proc, "rate", 16.0f); // 2000 samples per step
    setParam (*rig.proc, "octchance", 100.0f);
    setParam (*rig.proc, "octrange", (float) c.octaveRange);
    setParam (*rig.proc, "reverse", c.reverse);
    setParam (*rig.proc, "pitch", c.pitch);
    rig.input = [] (juce::int64 i, int) { return 0.3f * (float) std::sin ((double) i * 0.01); };
    if (! c.live)
        rig.noteOn (c.note);

    std::set<double> seen;
    for (int step = 0; step < 200; ++step)
    {
        rig.run (2000, 1000);
        const auto& v = c.live ? rig.probe().liveVoice() : rig.probe().voice (0);
        ASSERT_NE (v.heads.currentActive(), nullptr);
        const double rate = v.heads.currentActive()->rate;
        EXPECT_EQ (rate > 0 ? 1.0 : -1.0, c.sign);
        seen.insert (std::abs (rate));
    }
    EXPECT_EQ (seen, c.magnitudes);
}

// The extreme cases show the limits of the rate. Note 24 with pitch -24 is 60 semitones down,
// 1/32; the shifts give 1/128, 1/64, 1/16 and 1/8, and 1/128 is raised to 1/64. Note 96 with pitch
// 24 gives 32, so the upward shifts of 64 and 128 both end at 16. The live voice stops at 8: pitch
// 24 gives 4, and 16 becomes 8.
INSTANTIATE_TEST_SUITE_P (
    Cases, OctaveRates,
    ::testing::Values (RateCase { false, 0, 0.0f, 0.0f, 60, { 0.5, 2.0 }, 1.0 },
                       RateCase { false, 1, 0.0f, 0.0f, 60, { 0.25, 0.5, 2.0, 4.0 }, 1.0 },
                       RateCase { false, 1, 100.0f, 0.0f, 60, { 0.25, 0.5, 2.0, 4.0 }, -1.0 },
                       RateCase { false, 1, 0.0f, -24.0f, 24, { 1.0 / 64.0, 1.0 / 16.0, 1.0 / 8.0 }, 1.0 },
                       RateCase { false, 1, 0.0f, 24.0f, 96, { 8.0, 16.0 }, 1.0 },
                       RateCase { true, 1, 100.0f, 0.0f, 60, { 0.25, 0.5, 2.0, 4.0 }, -1.0 },
                       RateCase { true, 1, 0.0f, 24.0f, 60, { 1.0, 2.0, 8.0 }, 1.0 }));

//==============================================================================
TEST (LiveVoice, FirstJumpIsLimitedByTheSamplesWrittenSoFar)
{
    Rig rig;
    setParam (*rig.proc, "source", 1.0f);
    rig.block (1);
    const auto* head = rig.probe().liveVoice().heads.currentActive();
    ASSERT_NE (head, nullptr);
    // A live head's position is its delay behind the input, in samples. With one sample written
    // the jump has no random spread left, which is why an exact value can be expected.
    EXPECT_DOUBLE_EQ (head->position, 4.0);
}

TEST (LiveVoice, JumpsLandInsideTheZoneOfTheHistory)
{
    Rig rig;
    rig.input = [] (juce::int64 i, int) { return 0.3f * (float) std::sin ((double) i * 0.01); };
    setParam (*rig.proc, "source", 1.0f);
    setParam (*rig.proc, "start", 20.0f);
    setParam (*rig.proc, "end", 80.0f);
    setParam (*rig.proc, "rate", 12.0f);
    rig.run (48000 * 5, 512); // more than the 4 s history
    // Throws away the jumps made while the history was still filling, as those could not yet use
    // the whole zone.
    rig.drainJumps();
    rig.run (48000 * 2, 512);
    const auto jumps = rig.drainJumps();
    ASSERT_GT (jumps.size(), 10u);
    const double h = 4.0 * 48000.0;
    for (const auto& j : jumps)
    {
        // Indices 0 to 7 belong to the sample voices, and 8 is the live head.
        EXPECT_EQ (j.head, 8);
        // Jump positions are fractions of the history, so start 20 and end 80 become 0.2 and 0.8.
        EXPECT_GE (j.to, 0.2f - 1e-6f);
        EXPECT_LE (j.to, 0.8f + 1e-6f);
        EXPECT_GE (j.from, 0.2f - (float) (600.0 / h)); // rate 1: the delay stands still between jumps
    }
}

struct LiveRateCase
{
    float pitch;
    // One minus the rate: an octave up reads at 2, so the delay shrinks by 1 per sample; an octave
    // down reads at 0.5, so it grows by 0.5.
    double expectedDrift; // delay change per sample of the current head
};

class LiveRate : public ::testing::TestWithParam<LiveRateCase>
{
};

TEST_P (LiveRate, DelayMovesByOneMinusRateAndStaysInsideTheZone)
{
    const auto c = GetParam();
    Rig rig;
    rig.input = [] (juce::int64 i, int) { return 0.3f * (float) std::sin ((double) i * 0.01); };
    setParam (*rig.proc, "source", 1.0f);
    setParam (*rig.proc, "start", 25.0f);
    setParam (*rig.proc, "end", 75.0f);
    setParam (*rig.proc, "rate", 0.0f); // a step every 2 s
    setParam (*rig.proc, "length", 100.0f); // the gate stays open between steps
    rig.run (48000 * 5, 500);
    // From here on the steps no longer move the head. What remains is its own drift and the return
    // at an edge of the zone.
    setParam (*rig.proc, "jump", 0.0f);
    setParam (*rig.proc, "pitch", c.pitch);
    rig.block (1);

    double newest = 0, oldest = 0;
    rig.probe().liveZone (newest, oldest);
    int wraps = 0;
    double last = rig.probe().liveVoice().heads.currentActive()->position;
    // 200000 samples in all. The zone is half of the 192000-sample history, about 96000 wide; even
    // the slower drift of 0.5 covers 100000, so an edge is reached from any starting point.
    for (int k = 0; k < 400; ++k)
    {
        rig.block (500);
        const auto* head = rig.probe().liveVoice().heads.currentActive();
        ASSERT_NE (head, nullptr);
        EXPECT_GE (head->position, newest - 2.0);
        EXPECT_LE (head->position, oldest + 2.0);
        const double moved = head->position - last;
        // A block without a crossfade moves the delay by 500 times the drift, that is -500, 250 or
        // 0. Any other distance means the head was replaced during the block.
        if (std::abs (moved - c.expectedDrift * 500.0) > 1e-3)
            ++wraps;
        last = head->position;
    }
    if (c.expectedDrift == 0.0)
        EXPECT_EQ (wraps, 0);
    else
        EXPECT_GT (wraps, 0); // it reached an edge and crossfaded back
    // An upper bound, so that a head which crossfades again and again at an edge fails.
    EXPECT_LT (wraps, 40);
}

INSTANTIATE_TEST_SUITE_P (Cases, LiveRate,
                          ::testing::Values (LiveRateCase { 0.0f, 0.0 }, LiveRateCase { 12.0f, -1.0 },
                                             LiveRateCase { -12.0f, 0.5 }));

TEST (StereoCubic, MatchesReadCubicBitForBit)
{
    // The two channels carry different signals, so reading the wrong one shows up.
    const auto s = makeSample (1000, 48000.0, [] (int i, int ch) { return (float) std::sin (i * (0.1 + 0.07 * ch)) + 0.01f * (float) (i % 7); });
    juce::Random random (99);
    // Besides large zones there are some of four frames, the last of them at the very end of the
    // buffer, where the neighbours a cubic needs soon fall outside the zone.
    const int zones[][2] = { { 0, 1000 }, { 10, 14 }, { 300, 301 + 3 }, { 996, 1000 }, { 123, 877 } };
    for (auto& z : zones)
        for (int k = 0; k < 2000; ++k)
        {
            // Four positions at a time, as the voices read them: one by one, and four lanes at
            // once where all four sit inside the zone.
            const int m = z[1] - z[0];
            double position[4];
            // The aligned SSE load and store below need 16-byte addresses.
            alignas (16) std::int32_t index[4];
            alignas (16) float fraction[4];
            bool inside = true;
            for (int j = 0; j < 4; ++j)
            {
                // Reaches up to 10 frames beyond either end, so positions outside the zone are
                // compared too.
                position[j] = z[0] - 10.0 + random.nextDouble() * (z[1] - z[0] + 20.0);
                const auto tap = zoneTap (position[j], z[0], z[1]);
                index[j] = tap.index;
                fraction[j] = tap.fraction;
                // The four lanes are read together, so a single position near an edge rules out
                // the fast path for the whole group.
                inside = inside && insideZone (tap.index, m);
            }
            for (int ch = 0; ch < 2; ++ch)
            {
                // Tap indices count from the start of the zone, so the pointer is moved there
                // first.
                const float* zone = s->buffer.getReadPointer (ch) + z[0];
                alignas (16) float lanes[4];
                if (inside)
                    _mm_store_ps (lanes, catmullRom4 (zone, index, _mm_load_ps (fraction)));
                for (int j = 0; j < 4; ++j)
                {
                    const float want = s->readCubic (ch, position[j], z[0], z[1]);
                    // Exact equality is intended: both ways of reading must give the same float as
                    // readCubic, not a close one.
                    ASSERT_EQ (readZoneTap (zone, m, index[j], fraction[j]), want) << position[j];
                    if (inside)
                    {
                        ASSERT_EQ (lanes[j], want) << position[j];
                    }
                }
            }
        }
}

TEST (Voices, DisplayShowsSampleHeadsInSampleModeAndTheLiveHeadInLiveMode)
{
    for (bool live : { false, true })
    {
        SampleRig rig;
        rig.input = [] (juce::int64 i, int) { return 0.3f * (float) std::sin ((double) i * 0.01); };
        setParam (*rig.proc, "source", live ? 1.0f : 0.0f);
        rig.noteOn (60);
        rig.run (2400, 480);
        const auto& d = rig.proc->display;
        for (int i = 0; i < 8; ++i)
        {
            // -1 stands for no head. The note is played in live mode as well, and still no sample
            // head may show.
            if (live || i > 0)
                EXPECT_EQ (d.headPosition[(size_t) i].load(), -1.0f) << live << " " << i;
            else
                EXPECT_GE (d.headPosition[(size_t) i].load(), 0.0f);
        }
        if (live)
            EXPECT_GE (d.headPosition[8].load(), 0.0f);
        else
            EXPECT_EQ (d.headPosition[8].load(), -1.0f);
        EXPECT_GT (d.gateLevel.load(), 0.5f);
        EXPECT_LE (d.gateLevel.load(), 1.0f);
    }
}

TEST (Voices, AVoiceFadedBelowTheThresholdShowsNoHead)
{
    SampleRig rig;
    setParam (*rig.proc, "length", 10.0f); // gate closes after 1200 of 12000 samples
    rig.noteOn (60);
    rig.run (1200, 100);
    // The gate has only just closed, so the release is still audible and the head is still shown.
    EXPECT_GE (rig.proc->display.headPosition[0].load(), 0.0f);
    // The held voice stays active while its gate is shut and its level has fallen to 0.
    rig.run (4000, 100);
    ASSERT_TRUE (rig.probe().voice (0).active);
    ASSERT_LE (rig.probe().voice (0).level, 0.0005f);
    EXPECT_EQ (rig.proc->display.headPosition[0].load(), -1.0f);
    EXPECT_EQ (rig.proc->display.gateLevel.load(), 0.0f);
}
