// The factory program "Live Stutter Gate" on a steady tone, rendered through the processor with
// a playing host: onsets on the step grid to the sample, and jumps that never click.

#include "EngineTestSupport.h"
#include "tests/support/AudioMeasures.h"
#include "engine/Divisions.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
constexpr int stutterGateProgram = 7;

struct Render
{
    std::vector<float> left, right;
};

Render renderProgram (double bpm, int blockSize, std::initializer_list<std::pair<const char*, float>> overrides,
                      double seconds = 3.0)
{
    Rig rig (48000.0, 512);
    rig.proc->setCurrentProgram (stutterGateProgram);
    // The grid is read from the exact silence between the gates, which the program's echoes fill.
    setParam (*rig.proc, "dmix", 0.0f);
    for (auto [id, v] : overrides)
        setParam (*rig.proc, id, v);
    rig.input = [] (juce::int64 i, int) { return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * (double) i / 48000.0); };
    rig.head.playing = true;
    rig.head.bpm = bpm;

    Render r;
    const auto total = (juce::int64) (seconds * 48000.0);
    juce::Random sizes (7);
    while (rig.position < total)
    {
        rig.head.ppq = (double) rig.position / (60.0 / bpm * 48000.0);
        const int n = blockSize > 0 ? blockSize : 1 + sizes.nextInt (1024);
        const auto& out = rig.block ((int) juce::jmin<juce::int64> (n, total - rig.position));
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            r.left.push_back (out.getSample (0, i));
            r.right.push_back (out.getSample (1, i));
        }
    }
    return r;
}

struct GridCase
{
    double bpm;
    int rateIndex;
    int blockSize; // 0: random sizes
};

class StutterGateGrid : public ::testing::TestWithParam<GridCase>
{
};

TEST_P (StutterGateGrid, OnsetsFallOnTheStepGridToTheSample)
{
    const auto c = GetParam();
    const auto r = renderProgram (c.bpm, c.blockSize, { { "rate", (float) c.rateIndex } });
    ASSERT_TRUE (measure::allFinite (r.left.data(), (long) r.left.size()));
    ASSERT_TRUE (measure::allFinite (r.right.data(), (long) r.right.size()));

    const double stepLength = stepDivisions()[(size_t) c.rateIndex].quarterNotes * 60.0 / c.bpm * 48000.0;
    // After a gate closes the filter's tail falls below -140 dB within a few dozen samples, but
    // not always to exact zero before the next step.
    const auto onsets = measure::onsets (r.left.data(), (long) r.left.size(), 100, 1.0e-7f);
    const auto expected = (size_t) std::ceil ((double) r.left.size() / stepLength) - 1; // the first step starts from silence history
    ASSERT_EQ (onsets.size(), expected);
    for (size_t k = 0; k < onsets.size(); ++k)
    {
        const double step = (double) (k + 1) * stepLength;
        EXPECT_EQ (onsets[k], (long) std::ceil (step - 0.0001)) << "onset " << k;
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, StutterGateGrid,
                          ::testing::Values (GridCase { 120.0, 12, 512 }, GridCase { 120.0, 12, 0 },
                                             GridCase { 120.0, 16, 64 }, GridCase { 133.0, 12, 512 },
                                             GridCase { 120.0, 9, 1 }));

TEST (StutterGate, JumpsNeverStepFurtherThanTheCrossfadeAllows)
{
    // The gate held open so that every jump crossfades at full level.
    const auto jumping = renderProgram (120.0, 512, { { "length", 100.0f } });
    const auto steady = renderProgram (120.0, 512, { { "length", 100.0f }, { "jump", 0.0f } });
    const long n = (long) jumping.left.size();
    ASSERT_TRUE (measure::allFinite (jumping.left.data(), n));

    // Past the first attack; equal-power crossfades of two tones can reach sqrt 2 of one.
    const long from = 4800;
    const float reference = measure::largestStep (steady.left.data(), n, from);
    ASSERT_GT (reference, 0.02f);
    EXPECT_LE (measure::largestStep (jumping.left.data(), n, from), 1.6f * reference);
    EXPECT_LE (measure::largestStep (jumping.right.data(), n, from), 1.6f * reference);
}
} // namespace
