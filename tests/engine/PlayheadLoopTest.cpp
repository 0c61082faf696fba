// A sample voice looping its zone, measured from the rendered output: the length of the loop
// crossfade ("xfade", capped at a quarter of the time a head needs to cross the zone), and the
// reverse loop, which fades from the zone's start back to its end without a step.

#include "EngineTestSupport.h"
#include "tests/support/AudioMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
constexpr int frames = 48000; // one second at the host's rate

/** Renders a voice that plays from the zone start without jumping (jump 0 from the start). */
std::vector<float> renderLoop (std::shared_ptr<ombrel::SampleData> sample, float start, float end, int note,
                               float xfade, juce::int64 samples)
{
    VoiceRig rig (std::move (sample));
    setParam (*rig.proc, "start", start);
    setParam (*rig.proc, "end", end);
    setParam (*rig.proc, "xfade", xfade);
    rig.noteOn (note);
    return rig.record (samples);
}

struct CrossfadeCase
{
    const char* name;
    float start, end; // zone, %
    int note;
    float xfade; // ms
    double length; // samples of the crossfade
};

void PrintTo (const CrossfadeCase& c, std::ostream* os) { *os << c.name; }

class LoopCrossfade : public ::testing::TestWithParam<CrossfadeCase> {};

// Silence in the first half of the sample, a steady level in the second: at the zone's end the
// loop crossfade fades the steady level out along cos (k pi / 2L) while the new head reads silence.
TEST_P (LoopCrossfade, LastsXfadeButAtMostAQuarterOfTheZone)
{
    const auto& c = GetParam();
    const auto out = renderLoop (makeSample (frames, 48000.0, [] (int i, int) { return i < frames / 2 ? 0.0f : 0.5f; }),
                                 c.start, c.end, c.note, c.xfade, frames + 4800);
    const float level = 0.5f * voiceGain (100);
    const long n = (long) out.size();

    const long steady = measure::firstAtOrAbove (out.data(), 0, n, level, 0.95f);
    ASSERT_GE (steady, 0);
    const long t90 = measure::firstAtOrBelow (out.data(), steady, n, level, 0.9f);
    ASSERT_GE (t90, 0);
    const long t10 = measure::firstAtOrBelow (out.data(), t90, n, level, 0.1f);
    ASSERT_GT (t10, t90);
    // cos falls from 0.9 to 0.1 in 0.6491 of the fade.
    EXPECT_NEAR ((double) (t10 - t90) / 0.649097, c.length, 2.0 + 0.01 * c.length);
}

INSTANTIATE_TEST_SUITE_P (Cases, LoopCrossfade, ::testing::Values (
    CrossfadeCase { "Xfade2ms", 0.0f, 100.0f, 60, 2.0f, 96.0 },
    CrossfadeCase { "Xfade10ms", 0.0f, 100.0f, 60, 10.0f, 480.0 },
    CrossfadeCase { "Xfade50ms", 0.0f, 100.0f, 60, 50.0f, 2400.0 },
    CrossfadeCase { "XfadeBelowTheQuarterZone", 45.0f, 55.0f, 60, 10.0f, 480.0 },
    CrossfadeCase { "QuarterZoneCap", 45.0f, 55.0f, 60, 50.0f, 1200.0 },
    CrossfadeCase { "QuarterZoneCapAtTwiceTheRate", 45.0f, 55.0f, 72, 50.0f, 600.0 },
    CrossfadeCase { "QuarterOfTheNarrowestZone", 49.9f, 49.9f, 60, 10.0f, 24.0 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
struct WrapCase
{
    const char* name;
    float start, end; // zone, %
    int note;
    bool reverse;
};

void PrintTo (const WrapCase& c, std::ostream* os) { *os << c.name; }

class LoopWrap : public ::testing::TestWithParam<WrapCase> {};

// A ramp sample (value = position / frames) shows where the heads read. The first step jumps
// (backwards for the reverse cases), the later ones do not, so the voice loops its zone: a ramp
// from one end of the zone to the other, faded back at every wrap.
TEST_P (LoopWrap, FadesFromOneEndOfTheZoneToTheOtherWithoutAStep)
{
    const auto& c = GetParam();
    VoiceRig rig (makeSample (frames, 48000.0, [] (int i, int) { return (float) i / (float) frames; }));
    for (const auto& [id, v] : std::vector<std::pair<const char*, float>> {
             { "start", c.start }, { "end", c.end }, { "jump", 100.0f }, { "reverse", c.reverse ? 100.0f : 0.0f },
             { "rate", 0.0f }, { "xfade", 10.0f } })
        setParam (*rig.proc, id, v);
    rig.noteOn (c.note);
    setParam (*rig.proc, "jump", 0.0f);
    const auto out = rig.record (3 * 48000);

    const double zs = c.start * 0.01, ze = c.end * 0.01;
    const double rate = std::pow (2.0, (c.note - 60) / 12.0);
    const float gain = voiceGain (100);
    std::vector<float> position;
    for (size_t i = 480; i < out.size(); ++i) // past the attack
        position.push_back (out[i] / gain);
    const long n = (long) position.size();

    // Steps of the ramp are 1/48000 (times the rate), of a crossfade over 480 samples about 0.002.
    EXPECT_LT (measure::largestStep (position.data(), n), 0.01f);

    float lowest = 1.0f, highest = 0.0f;
    int wraps = 0;
    const float middle = (float) (0.5 * (zs + ze));
    for (long i = 1; i < n; ++i)
    {
        lowest = std::min (lowest, position[(size_t) i]);
        highest = std::max (highest, position[(size_t) i]);
        // A wrap moves the output through the zone's middle against the direction of play.
        const bool up = position[(size_t) i - 1] < middle && position[(size_t) i] >= middle;
        const bool down = position[(size_t) i - 1] >= middle && position[(size_t) i] < middle;
        wraps += (c.reverse ? up : down) ? 1 : 0;
    }
    // The fade starts where the head is a crossfade (480 samples) short of the zone's end, and the
    // equal-power fade between the two ends peaks at sqrt (zs^2 + ze^2).
    const double early = rate * 480.0 / frames;
    EXPECT_GE (lowest, zs - 0.005);
    EXPECT_LE (lowest, zs + early + 0.005);
    EXPECT_GE (highest, ze - early - 0.005);
    EXPECT_LE (highest, std::sqrt (zs * zs + ze * ze) + 0.005);
    // Each loop starts its fade 480 samples (10 ms) before the head reaches the zone's end.
    const double cycles = (double) n / ((ze - zs) * frames / rate - 480.0);
    EXPECT_NEAR (wraps, cycles, 1.0);
}

INSTANTIATE_TEST_SUITE_P (Cases, LoopWrap, ::testing::Values (
    WrapCase { "ForwardInsideTheSample", 20.0f, 80.0f, 60, false },
    WrapCase { "ReverseInsideTheSample", 20.0f, 80.0f, 60, true },
    WrapCase { "ReverseAtTwiceTheRate", 20.0f, 80.0f, 72, true },
    WrapCase { "ReverseOverTheWholeSample", 0.0f, 100.0f, 60, true },
    WrapCase { "ReverseNearTheSampleEnd", 70.0f, 100.0f, 60, true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
