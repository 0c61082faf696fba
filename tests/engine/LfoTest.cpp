/*
 * Checks the LFO by writing its public fields directly and calling one stage at a time. update()
 * turns parameter values and the song position into shape, increment and, when synced and playing,
 * phase; step() advances the phase and draws a new random value at the wrap; value() reads the
 * shape at that phase. Tests that skip update() must set shape and increment themselves. Expected
 * numbers are worked out independently or taken from the divisions table.
 */
#include "engine/Lfo.h"

#include "engine/Divisions.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

namespace
{
using vantrel::Lfo;

/** One sample of the LFO as the effect chain runs it: step, then the value at the new phase. */
float stepAndRead (Lfo& lfo)
{
    lfo.step();
    return lfo.value();
}

struct ShapeCase
{
    int shape;
    double phase;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo (const ShapeCase& c, std::ostream* os) { *os << "shape " << c.shape << " at " << c.phase; }

class LfoShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P (LfoShape, ValueAtPhase)
{
    const auto& c = GetParam();
    Lfo lfo;
    lfo.shape = c.shape;
    // Two different random values tell the shapes apart: sample-and-hold must return only the
    // newer one, while the smooth shape must start at the older.
    lfo.previousRandom = -0.5f;
    lfo.random = 0.5f;
    EXPECT_NEAR (lfo.valueAt (c.phase), c.expected, 1.0e-6f) << "shape " << c.shape << " at " << c.phase;
}

INSTANTIATE_TEST_SUITE_P (AllShapes, LfoShape, ::testing::Values (
    ShapeCase { Lfo::sine, 0.0, 0.0f }, ShapeCase { Lfo::sine, 0.25, 1.0f }, ShapeCase { Lfo::sine, 0.5, 0.0f },
    ShapeCase { Lfo::sine, 0.75, -1.0f }, ShapeCase { Lfo::sine, 1.0 / 12.0, 0.5f },
    ShapeCase { Lfo::triangle, 0.0, -1.0f }, ShapeCase { Lfo::triangle, 0.25, 0.0f }, ShapeCase { Lfo::triangle, 0.5, 1.0f },
    ShapeCase { Lfo::triangle, 0.75, 0.0f }, ShapeCase { Lfo::triangle, 0.875, -0.5f },
    ShapeCase { Lfo::sawUp, 0.0, -1.0f }, ShapeCase { Lfo::sawUp, 0.5, 0.0f }, ShapeCase { Lfo::sawUp, 0.75, 0.5f },
    ShapeCase { Lfo::sawDown, 0.0, 1.0f }, ShapeCase { Lfo::sawDown, 0.5, 0.0f }, ShapeCase { Lfo::sawDown, 0.75, -0.5f },
    ShapeCase { Lfo::square, 0.0, 1.0f }, ShapeCase { Lfo::square, 0.4999999, 1.0f }, ShapeCase { Lfo::square, 0.5, -1.0f },
    ShapeCase { Lfo::square, 0.99, -1.0f },
    ShapeCase { Lfo::pulse, 0.0, 1.0f }, ShapeCase { Lfo::pulse, 0.2499999, 1.0f }, ShapeCase { Lfo::pulse, 0.25, -1.0f },
    ShapeCase { Lfo::pulse, 0.5, -1.0f }, ShapeCase { Lfo::pulse, 0.9, -1.0f },
    ShapeCase { Lfo::sampleAndHold, 0.0, 0.5f }, ShapeCase { Lfo::sampleAndHold, 0.7, 0.5f },
    // previous + (random - previous) x a^2 (3 - 2a), from -0.5 to 0.5
    ShapeCase { Lfo::smoothRandom, 0.0, -0.5f }, ShapeCase { Lfo::smoothRandom, 0.25, -0.34375f },
    ShapeCase { Lfo::smoothRandom, 0.5, 0.0f }, ShapeCase { Lfo::smoothRandom, 0.75, 0.34375f }));

TEST (Lfo, GeneratorIsXorshiftFromItsSeed)
{
    Lfo lfo;
    std::uint32_t x = 0xABCDu;
    for (int n = 0; n < 1000; ++n)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Dropping 8 bits leaves 24, which a float holds exactly, so the comparison can be exact.
        // The largest draw is 1 - 2^-23, so 1 is never reached.
        const float expected = 2.0f * ((float) (x >> 8) / 16777216.0f) - 1.0f;
        const float value = lfo.draw();
        ASSERT_EQ (value, expected) << "draw " << n;
        ASSERT_GE (value, -1.0f);
        ASSERT_LT (value, 1.0f);
    }
}

TEST (Lfo, FreeIncrementIsRateOverSampleRate)
{
    Lfo lfo;
    ombrel::HostPosition position;
    position.playing = true;
    position.ppq = 7.3;
    lfo.phase = 0.4;
    // The leading 0 selects free running at 2.5 Hz. If the LFO were synced to division 13, four
    // quarter notes long, ppq 7.3 would move the phase to 0.825 instead of leaving 0.4.
    lfo.update (0.0f, 2.5f, 13.0f, 0.0f, position, 48000.0);
    EXPECT_DOUBLE_EQ (lfo.increment, 2.5 / 48000.0);
    EXPECT_EQ (lfo.phase, 0.4) << "a free LFO ignores the song position";
}

struct SyncCase
{
    float division;
    // The table row that the raw division value must end up at after truncation and clamping.
    int row;
    double bpm;
    double sampleRate;
};

void PrintTo (const SyncCase& c, std::ostream* os) { *os << "division " << c.division << " at " << c.bpm << " bpm, " << c.sampleRate << " Hz"; }

class LfoSync : public ::testing::TestWithParam<SyncCase> {};

TEST_P (LfoSync, IncrementFollowsTempoAndDivision)
{
    const auto& c = GetParam();
    Lfo lfo;
    ombrel::HostPosition position;
    position.bpm = c.bpm;
    lfo.update (1.0f, 5.0f, c.division, 0.0f, position, c.sampleRate);
    const double q = vantrel::lfoDivisions()[(size_t) c.row].quarterNotes;
    // Beats per second, over quarter notes per cycle, over samples per second. At 120 bpm and four
    // quarter notes: 2 / 4 / 48000 = 1/96000 of a cycle per sample.
    EXPECT_DOUBLE_EQ (lfo.increment, c.bpm / 60.0 / q / c.sampleRate);
}

// The values outside the table end at its first or last row, and NaN must select row 0 rather than
// reach an index conversion unchecked.
INSTANTIATE_TEST_SUITE_P (Divisions, LfoSync, ::testing::Values (
    SyncCase { 13.0f, 13, 120.0, 48000.0 },   // "1/1" at 120 bpm: one cycle per 2 s
    SyncCase { 0.0f, 0, 174.0, 44100.0 },
    SyncCase { 16.0f, 16, 20.0, 96000.0 },
    SyncCase { 10.7f, 10, 133.0, 48000.0 },   // truncated
    SyncCase { -4.0f, 0, 120.0, 48000.0 },    // clamped
    SyncCase { 40.0f, 16, 999.0, 192000.0 },
    SyncCase { std::numeric_limits<float>::quiet_NaN(), 0, 120.0, 48000.0 }));

TEST (Lfo, OneBarAt120IsTwoSecondsPerCycle)
{
    Lfo lfo;
    ombrel::HostPosition position;
    // No tempo is set here, so this also fixes the default position at 120 bpm. The rate of 0 has
    // no effect on a synced LFO.
    lfo.update (1.0f, 0.0f, 13.0f, 0.0f, position, 48000.0);
    EXPECT_DOUBLE_EQ (lfo.increment * 96000.0, 1.0);
}

TEST (Lfo, ShapeIsTruncatedAndClamped)
{
    const std::pair<float, int> cases[] { { 0.0f, 0 }, { 4.9f, 4 }, { 7.0f, 7 }, { 9.7f, 7 }, { -1.0f, 0 } };
    for (const auto& [value, shape] : cases)
    {
        Lfo lfo;
        lfo.update (0.0f, 1.0f, 0.0f, value, {}, 48000.0);
        EXPECT_EQ (lfo.shape, shape) << value;
    }
}

TEST (Lfo, SyncedPhaseFollowsSongPositionOnlyWhilePlaying)
{
    Lfo lfo;
    ombrel::HostPosition position;
    position.playing = true;
    position.ppq = 5.0; // "1/1": 1.25 cycles
    lfo.update (1.0f, 0.0f, 13.0f, 0.0f, position, 48000.0);
    EXPECT_DOUBLE_EQ (lfo.phase, 0.25);

    position.playing = false;
    position.ppq = 6.0;
    // Song position 6.0 would give phase 0.5, so an unchanged 0.6 shows that a stopped host leaves
    // the phase alone.
    lfo.phase = 0.6;
    lfo.update (1.0f, 0.0f, 13.0f, 0.0f, position, 48000.0);
    EXPECT_DOUBLE_EQ (lfo.phase, 0.6);
}

TEST (Lfo, SampleAndHoldChangesExactlyAtTheWrap)
{
    Lfo lfo;
    lfo.shape = Lfo::sampleAndHold;
    // An eighth is exact in binary, so the eighth step lands on exactly 1 and the wrapped phase
    // can be compared with 0. A step such as 0.1 would accumulate rounding and could wrap one step
    // late.
    lfo.increment = 0.125;
    const float first = stepAndRead (lfo);
    for (int n = 1; n < 7; ++n)
        EXPECT_EQ (stepAndRead (lfo), first) << n;

    const float held = lfo.random;
    const float next = stepAndRead (lfo); // phase reaches 1 and wraps to 0
    EXPECT_EQ (lfo.phase, 0.0);
    EXPECT_NE (next, held);
    EXPECT_EQ (lfo.previousRandom, held);
    EXPECT_EQ (next, lfo.random);
}

TEST (Lfo, WrapKeepsTheFractionOfThePhase)
{
    Lfo lfo;
    lfo.shape = Lfo::sawUp;
    lfo.phase = 0.9;
    lfo.increment = 0.25;
    stepAndRead (lfo);
    // 0.9 + 0.25 = 1.15 must leave 0.15; restarting at 0 would lose part of a cycle at each wrap
    // and slow the LFO down.
    EXPECT_NEAR (lfo.phase, 0.15, 1.0e-12);
}

TEST (Lfo, SmoothRandomGlidesFromThePreviousValue)
{
    Lfo lfo;
    lfo.shape = Lfo::smoothRandom;
    // Also exact in binary, so 64 steps end precisely on a wrap and step n of the next cycle has
    // phase n / 64.
    lfo.increment = 1.0 / 64.0;
    for (int n = 0; n < 64; ++n)
        stepAndRead (lfo); // first wrap: a target is drawn
    const float from = lfo.previousRandom;
    const float to = lfo.random;
    // With equal ends the glide would be flat and the checks below would prove nothing.
    ASSERT_NE (from, to);

    float last = lfo.valueAt (lfo.phase);
    EXPECT_EQ (last, from);
    for (int n = 1; n < 64; ++n)
    {
        const float v = stepAndRead (lfo);
        const double a = n / 64.0;
        EXPECT_NEAR (v, from + (to - from) * a * a * (3.0 - 2.0 * a), 1.0e-6);
        EXPECT_TRUE (to > from ? v >= last : v <= last) << "monotonic glide";
        last = v;
    }
    // The next wrap starts the next glide where this one ended.
    stepAndRead (lfo);
    EXPECT_EQ (lfo.previousRandom, to);
    EXPECT_NEAR (lfo.valueAt (lfo.phase), to, 1.0e-6);
}

struct JumpCase
{
    double fromPpq, toPpq; // "1/4": one cycle per quarter note
    bool redraws;
};

void PrintTo (const JumpCase& c, std::ostream* os) { *os << "ppq " << c.fromPpq << " to " << c.toPpq; }

class LfoSongJump : public ::testing::TestWithParam<JumpCase> {};

TEST_P (LfoSongJump, RedrawsWhenTheCycleWrappedOrTheSongJumpedBack)
{
    const auto& c = GetParam();
    Lfo lfo;
    lfo.shape = Lfo::sampleAndHold;
    ombrel::HostPosition position;
    position.playing = true;
    position.ppq = c.fromPpq;
    constexpr float quarter = 10.0f; // "1/4"
    lfo.update (1.0f, 0.0f, quarter, (float) Lfo::sampleAndHold, position, 48000.0);
    // Read after the first update, so a redraw caused by moving from the initial phase to fromPpq
    // is not counted.
    const float before = lfo.random;

    position.ppq = c.toPpq;
    lfo.update (1.0f, 0.0f, quarter, (float) Lfo::sampleAndHold, position, 48000.0);
    EXPECT_EQ (lfo.random != before, c.redraws);
    EXPECT_NEAR (lfo.phase, c.toPpq - std::floor (c.toPpq), 1.0e-12);
}

// Seen as phase alone, the redrawing cases fall by 0.7, 0.75 and 0.7 of a cycle, while the others
// fall by 0.2 or rise by 0.45. A small step back must keep the held value.
INSTANTIATE_TEST_SUITE_P (Jumps, LfoSongJump, ::testing::Values (
    JumpCase { 3.8, 3.1, true },    // back by 0.7 cycle
    JumpCase { 3.8, 4.05, true },   // forward over the cycle end
    JumpCase { 3.6, 3.4, false },   // back by less than half a cycle
    JumpCase { 3.1, 3.55, false },  // forward within the cycle
    JumpCase { 7.9, 0.2, true }));  // loop back to the start

TEST (Lfo, ResetClearsPhaseAndRandomOnly)
{
    Lfo lfo;
    lfo.shape = Lfo::pulse;
    lfo.increment = 0.01;
    lfo.phase = 0.7;
    // Drawn twice so that both the current and the previous random value have moved on before the
    // reset.
    lfo.redraw();
    lfo.redraw();
    const auto state = lfo.state;
    lfo.reset();
    EXPECT_EQ (lfo.phase, 0.0);
    EXPECT_EQ (lfo.random, 0.0f);
    EXPECT_EQ (lfo.previousRandom, 0.0f);
    EXPECT_EQ (lfo.shape, Lfo::pulse);
    EXPECT_EQ (lfo.increment, 0.01);
    // The generator state survives, so the random sequence continues after a reset instead of
    // repeating.
    EXPECT_EQ (lfo.state, state);
}

// The values fit 1 - depth x (1 - lfo) / 2: the gain never exceeds 1, and the depth sets how far
// the LFO's low point pulls it down. At depth 0.3 and LFO -1 that is 0.7.
TEST (Lfo, TremoloGain)
{
    EXPECT_EQ (vantrel::tremoloGain (-1.0f, 0.0f), 1.0f);
    EXPECT_EQ (vantrel::tremoloGain (1.0f, 1.0f), 1.0f);
    EXPECT_EQ (vantrel::tremoloGain (-1.0f, 1.0f), 0.0f);
    EXPECT_EQ (vantrel::tremoloGain (-1.0f, 0.3f), 0.7f);
    EXPECT_EQ (vantrel::tremoloGain (0.0f, 1.0f), 0.5f);
}
} // namespace
