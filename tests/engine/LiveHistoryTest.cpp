// How far back the live voice reads, measured from the rendered output: the input is a slow ramp
// (its value is the time it was written), so the output tells the delay of the live head.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
constexpr double hostRate = 48000.0;
constexpr double rampSamples = 25.0 * hostRate; ///< the input rises by 1 in this many samples

class LiveHistory : public ::testing::TestWithParam<float> {};

// With "start" and "end" at 0 the zone is the oldest 0.2 % of the history, so every step jumps
// the head to between 0.998 and 1 times "Live History" behind the newest input.
TEST_P (LiveHistory, TheOldestEdgeOfTheZoneIsTheHistoryLengthBack)
{
    const double seconds = GetParam();
    const double history = seconds * hostRate;
    Rig rig (hostRate);
    rig.input = [] (juce::int64 i, int) { return (float) ((double) i / rampSamples); };
    for (const auto& [id, v] : std::vector<std::pair<const char*, float>> {
             { "source", 1.0f }, { "history", (float) seconds }, { "start", 0.0f }, { "end", 0.0f },
             { "length", 100.0f }, { "mix", 100.0f }, { "cutoff", 20000.0f }, { "dmix", 0.0f }, { "rmix", 0.0f } })
        setParam (*rig.proc, id, v);

    // Enough input for the whole history, then two more 1/8 steps (12000 samples each).
    rig.run ((juce::int64) history + 24000, 512);
    std::vector<double> delays;
    rig.run (12000, 500, [&] (const juce::AudioBuffer<float>& b)
    {
        const auto last = (double) (rig.position - 1);
        delays.push_back (last - (double) b.getSample (0, b.getNumSamples() - 1) * rampSamples);
    });
    for (const double d : delays)
    {
        EXPECT_GE (d, 0.998 * history - 2.0) << seconds << " s";
        EXPECT_LE (d, history + 2.0) << seconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P (Seconds, LiveHistory, ::testing::Values (0.5f, 2.0f, 4.0f, 11.0f, 20.0f));
} // namespace
