/*
 * Drives a stereo delay with feedback one frame at a time and checks both the samples it returns
 * and its inner state. A test first calls prepare, which puts the delay time and its target at
 * half a second, then sets a new target. Tests of echo position and level also copy the target
 * into the current time, so that the glide between the two cannot blur the echo. An impulse then
 * shows where echoes fall and how loud they are, while the remaining tests watch the glide, the
 * decay and the reset.
 */
#include "engine/FeedbackDelay.h"
#include "engine/WetDry.h"

#include "engine/Divisions.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

namespace
{
using vantrel::FeedbackDelay;

TEST (FeedbackDelay, PrepareSizesForSixSeconds)
{
    // Each size is the first power of two that holds six seconds: 6 * 44100 = 264600 just exceeds
    // 262144, so it takes 524288. A power of two lets an index wrap with a bit mask.
    const std::pair<double, int> cases[] { { 44100.0, 524288 }, { 48000.0, 524288 }, { 96000.0, 1048576 }, { 192000.0, 2097152 } };
    for (const auto& [sr, size] : cases)
    {
        FeedbackDelay delay;
        delay.prepare (sr);
        EXPECT_EQ (delay.left.size(), size) << sr;
        EXPECT_EQ (delay.right.size(), size) << sr;
        EXPECT_EQ (delay.left.writeIndex, 0);
        EXPECT_EQ (delay.time, 0.5 * sr);
        EXPECT_EQ (delay.target, 0.5 * sr);
        EXPECT_EQ (delay.coefficient, 1.0 - std::exp (-1.0 / (0.08 * sr)));
    }
}

struct ClampCase
{
    double requested, expected;
};

void PrintTo (const ClampCase& c, std::ostream* os) { *os << c.requested << " samples"; }

class DelayClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P (DelayClamp, TargetStaysWithin16SamplesAndSixSecondsLess8)
{
    FeedbackDelay delay;
    delay.prepare (48000.0);
    delay.setTarget (GetParam().requested);
    EXPECT_EQ (delay.target, GetParam().expected);
}

// At 48 kHz the upper limit is 6 * 48000 - 8 = 287992. NaN must end at the lower limit, because a
// NaN target would spread into the gliding time and from there into the read position.
INSTANTIATE_TEST_SUITE_P (Limits, DelayClamp, ::testing::Values (
    ClampCase { 0.0, 16.0 }, ClampCase { 15.99, 16.0 }, ClampCase { 16.0, 16.0 }, ClampCase { 1000.5, 1000.5 },
    ClampCase { 287992.0, 287992.0 }, ClampCase { 287992.5, 287992.0 }, ClampCase { 1.0e9, 287992.0 },
    ClampCase { -5.0, 16.0 }, ClampCase { std::numeric_limits<double>::quiet_NaN(), 16.0 }));

// Runs an impulse through the delay with the time already settled and returns the output.
std::vector<float> impulseResponse (FeedbackDelay& delay, int length, float feedback, float mix)
{
    std::vector<float> out ((size_t) length);
    for (int n = 0; n < length; ++n)
    {
        // Both channels get the same impulse and process overwrites them in place, so any
        // difference afterwards means the channels are treated differently.
        float l = n == 0 ? 1.0f : 0.0f, r = l;
        delay.process (l, r, feedback, mix);
        EXPECT_EQ (l, r);
        out[(size_t) n] = l;
    }
    return out;
}

struct EchoCase
{
    int division; // row of the delay rhythms
    double bpm, sampleRate;
    int expectedSamples;
};

void PrintTo (const EchoCase& c, std::ostream* os) { *os << "row " << c.division << " at " << c.bpm << " bpm, " << c.sampleRate << " Hz"; }

class DelayEcho : public ::testing::TestWithParam<EchoCase> {};

// The read sits `time` samples behind the last written sample, so the echo of an input arrives
// time + 1 samples after it.
TEST_P (DelayEcho, ArrivesAtTheDivisionOfTheTempo)
{
    const auto& c = GetParam();
    FeedbackDelay delay;
    delay.prepare (c.sampleRate);
    const double q = vantrel::stepDivisions()[(size_t) c.division].quarterNotes;
    // Quarter notes times samples per quarter: row 7 at 120 bpm is 0.75 * 24000 = 18000.
    const double samples = q * (60.0 / c.bpm * c.sampleRate);
    EXPECT_NEAR (samples, c.expectedSamples, 1.0e-6);
    delay.setTarget (samples);
    delay.time = delay.target;

    // The 50 extra frames show that nothing follows the echo, and full mix with no feedback leaves
    // it as the only sound.
    const auto out = impulseResponse (delay, c.expectedSamples + 50, 0.0f, 1.0f);
    for (int n = 0; n < (int) out.size(); ++n)
        ASSERT_NEAR (out[(size_t) n], n == c.expectedSamples + 1 ? 1.0f : 0.0f, 1.0e-6f) << "sample " << n;
}

INSTANTIATE_TEST_SUITE_P (Tempi, DelayEcho, ::testing::Values (
    EchoCase { 6, 120.0, 48000.0, 24000 },    // "1/4"
    EchoCase { 7, 120.0, 48000.0, 18000 },    // "1/8 D"
    EchoCase { 14, 100.0, 48000.0, 4800 },    // "1/16 T"
    EchoCase { 0, 60.0, 44100.0, 176400 },    // "1/1"
    EchoCase { 15, 150.0, 96000.0, 4800 }));  // "1/32"

TEST (FeedbackDelay, FractionalTimeInterpolatesLinearly)
{
    FeedbackDelay delay;
    delay.prepare (48000.0);
    delay.setTarget (100.25);
    delay.time = delay.target;
    const auto out = impulseResponse (delay, 200, 0.0f, 1.0f);
    // The echo is due at 100.25 + 1 = 101.25, so sample 101 gets three quarters of the impulse and
    // sample 102 the remaining quarter.
    EXPECT_NEAR (out[101], 0.75f, 1.0e-4f);
    EXPECT_NEAR (out[102], 0.25f, 1.0e-4f);
    EXPECT_EQ (out[100], 0.0f);
    EXPECT_EQ (out[103], 0.0f);
}

TEST (FeedbackDelay, FeedbackRepeatsDecayGeometrically)
{
    FeedbackDelay delay;
    delay.prepare (48000.0);
    // 999 gives a period of exactly 1000 samples, which puts echo k at index k * 1000.
    delay.setTarget (999.0);
    delay.time = delay.target;
    const auto out = impulseResponse (delay, 20001, 0.95f, 1.0f);
    // The first echo is at full level, as feedback acts only on what goes round again; the
    // twentieth is 0.95^19, about 0.377.
    for (int echo = 1; echo <= 20; ++echo)
        EXPECT_NEAR (out[(size_t) (echo * 1000)], std::pow (0.95f, (float) (echo - 1)), 1.0e-5f) << "echo " << echo;
    float between = 0.0f;
    for (size_t n = 0; n < out.size(); ++n)
        if (n % 1000 != 0)
            between = std::max (between, std::abs (out[n]));
    EXPECT_LT (between, 1.0e-6f);
}

struct MixCase
{
    float mix, wet, dry;
};

void PrintTo (const MixCase& c, std::ostream* os) { *os << "mix " << c.mix; }

class DelayMix : public ::testing::TestWithParam<MixCase> {};

TEST_P (DelayMix, WetDryLaw)
{
    const auto& c = GetParam();
    EXPECT_EQ (vantrel::wetGain (c.mix), c.wet);
    EXPECT_EQ (vantrel::dryGain (c.mix), c.dry);

    FeedbackDelay delay;
    delay.prepare (48000.0);
    delay.setTarget (99.0);
    delay.time = delay.target;
    const auto out = impulseResponse (delay, 200, 0.0f, c.mix);
    EXPECT_FLOAT_EQ (out[0], c.dry);
    EXPECT_FLOAT_EQ (out[100], c.wet);
}

// Both gains are full at the middle: below it only the wet gain falls, above it only the dry gain.
INSTANTIATE_TEST_SUITE_P (Mixes, DelayMix, ::testing::Values (
    MixCase { 0.0f, 0.0f, 1.0f }, MixCase { 0.25f, 0.5f, 1.0f }, MixCase { 0.5f, 1.0f, 1.0f },
    MixCase { 0.75f, 1.0f, 0.5f }, MixCase { 1.0f, 1.0f, 0.0f }));

TEST (FeedbackDelay, DryMixStillFillsTheLine)
{
    FeedbackDelay delay;
    delay.prepare (48000.0);
    delay.setTarget (99.0);
    delay.time = delay.target;
    for (int n = 0; n < 100; ++n)
    {
        float l = n == 0 ? 1.0f : 0.0f, r = l;
        delay.process (l, r, 0.5f, 0.0f);
        EXPECT_EQ (l, n == 0 ? 1.0f : 0.0f);
    }
    // Frame 100 is where the echo of frame 0 lands with a time of 99.
    float l = 0.0f, r = 0.0f;
    delay.process (l, r, 0.5f, 1.0f);
    EXPECT_FLOAT_EQ (l, 1.0f) << "the echo is there as soon as the mix is raised";
}

TEST (FeedbackDelay, TimeGlidesWithEightyMillisecondOnePole)
{
    constexpr double sr = 48000.0;
    FeedbackDelay delay;
    delay.prepare (sr);
    delay.setTarget (12000.0);
    // Read after setTarget, and still 24000, since only the target has moved; a time that jumped
    // would make the ratio below 0 / 0.
    const double start = delay.time;
    const int steps = (int) (0.08 * sr);
    for (int n = 0; n < steps; ++n)
    {
        float l = 0.0f, r = 0.0f;
        delay.process (l, r, 0.0f, 0.5f);
    }
    // Each frame keeps 1 - coefficient of the remaining distance. After 3840 frames, one time
    // constant, 1/e of it is left, so the time is near 16414.6.
    const double expected = 12000.0 + (start - 12000.0) * std::pow (1.0 - delay.coefficient, steps);
    EXPECT_NEAR (delay.time, expected, 1.0e-6);
    EXPECT_NEAR ((delay.time - 12000.0) / (start - 12000.0), std::exp (-1.0), 1.0e-4);
}

// The delay flushes nothing itself (the block frame's mode does, see ChainBadInputTest): in
// the caller's mode its echoes die away.
TEST (FeedbackDelay, FeedbackTailDiesAway)
{
    FeedbackDelay delay;
    delay.prepare (48000.0);
    delay.setTarget (16.0);
    delay.time = delay.target;
    float tail = 0.0f;
    for (int n = 0; n < 200000; ++n)
    {
        // Opposite signs give the two channels different signals.
        float l = n == 0 ? 1.0f : 0.0f, r = -l;
        delay.process (l, r, 0.95f, 0.5f);
        // Overwritten on each frame, so it ends as the level of the last frame, not the peak of
        // the run.
        tail = std::max (std::abs (l), std::abs (r));
    }
    // The bound is not zero because rounding can hold a subnormal float at a tiny value when it is
    // multiplied by 0.95.
    EXPECT_LT (tail, 1.0e-30f);
    // writeIndex is the next slot to write, so the newest sample is one behind it; the mask wraps
    // -1 to the last slot when the index is 0.
    EXPECT_LT (std::abs (delay.left.buffer[(size_t) ((delay.left.writeIndex - 1) & delay.left.mask)]), 1.0e-30f);
}

TEST (FeedbackDelay, NewSampleRateStartsFromSilence)
{
    FeedbackDelay delay;
    delay.prepare (48000.0);
    // 30000 frames outlast the default time of 24000, so the feedback path is already sounding
    // when the rate changes.
    for (int n = 0; n < 30000; ++n)
    {
        float l = 1.0f, r = 1.0f;
        delay.process (l, r, 0.9f, 0.5f);
    }
    delay.prepare (96000.0);
    EXPECT_EQ (delay.left.size(), 1048576);
    EXPECT_EQ (delay.time, 48000.0);
    // Runs past the new 48000-sample time twice at full mix, so old audio left in the stretch
    // being read would be heard.
    for (int n = 0; n < 100000; ++n)
    {
        float l = 0.0f, r = 0.0f;
        delay.process (l, r, 0.9f, 1.0f);
        ASSERT_EQ (l, 0.0f);
        ASSERT_EQ (r, 0.0f);
    }
}
} // namespace
