// The engine through the built bundle in jostrel-host: "Live Stutter Gate" on a steady tone at
// 120 bpm gives onsets on the step grid to the sample, finite output, and jumps without clicks.

#include "HostTool.h"

#include "../support/AudioMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
struct Rendered
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 0.0;
    hosttest::HostRun run;
};

Rendered render (const std::string& name, std::vector<std::string> extra)
{
    const auto out = hosttest::scratchDirectory().getChildFile (juce::String (name) + ".wav");
    // The grid is read from the exact silence between the gates, which the program's echoes fill.
    std::vector<std::string> args { "render", "--program", "Live Stutter Gate", "--param", "dmix=0", "--input", "sine:440:-6",
                                    "--seconds", "3", "--rate", "48000", "--out", out.getFullPathName().toStdString() };
    args.insert (args.end(), extra.begin(), extra.end());
    Rendered r;
    r.run = hosttest::runHost (args);
    r.audio = hosttest::readAudio (out, &r.sampleRate);
    return r;
}

struct GridCase
{
    const char* name;
    double bpm;
    int rateIndex;
    double quarterNotes; // of the rate's division
    std::vector<std::string> blocks;
};

class HostStutterGate : public ::testing::TestWithParam<GridCase>
{
};

TEST_P (HostStutterGate, OnsetsFallOnTheStepGridToTheSample)
{
    const auto& c = GetParam();
    std::vector<std::string> args { "--tempo", std::to_string ((int) c.bpm), "--param", "rate=" + std::to_string (c.rateIndex) };
    args.insert (args.end(), c.blocks.begin(), c.blocks.end());
    const auto r = render (c.name, args);
    ASSERT_TRUE (r.run.passed()) << r.run.output;
    EXPECT_EQ (r.run.number ("output.nan"), 0.0);
    EXPECT_EQ (r.run.number ("output.inf"), 0.0);
    ASSERT_EQ (r.audio.getNumChannels(), 2);
    ASSERT_EQ (r.sampleRate, 48000.0);

    const long n = r.audio.getNumSamples();
    const auto* left = r.audio.getReadPointer (0);
    ASSERT_TRUE (measure::allFinite (left, n));
    ASSERT_TRUE (measure::allFinite (r.audio.getReadPointer (1), n));

    const double stepLength = c.quarterNotes * 60.0 / c.bpm * 48000.0;
    // After a gate closes the filter's tail falls below -140 dB within a few dozen samples, but
    // not always to exact zero before the next step.
    const auto onsets = measure::onsets (left, n, 100, 1.0e-7f);
    // The first step plays from a history that is still silent; every later step is an onset.
    ASSERT_EQ (onsets.size(), (size_t) std::ceil ((double) n / stepLength) - 1);
    for (size_t k = 0; k < onsets.size(); ++k)
        EXPECT_EQ (onsets[k], (long) std::ceil ((double) (k + 1) * stepLength - 0.0001)) << "onset " << k;
}

INSTANTIATE_TEST_SUITE_P (Cases, HostStutterGate,
                          ::testing::Values (GridCase { "sixteenths", 120.0, 12, 0.25, { "--block", "512" } },
                                             GridCase { "randomBlocks", 120.0, 12, 0.25, { "--random-blocks", "--seed", "5" } },
                                             GridCase { "thirtySecondTriplets", 120.0, 16, 1.0 / 12.0, { "--block", "64" } },
                                             GridCase { "eighths133", 133.0, 9, 0.5, { "--block", "256" } }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (HostStutterGate, JumpsNeverStepFurtherThanTheCrossfadeAllows)
{
    // The gate held open, so every jump crossfades at full level; the reference never jumps.
    const auto jumping = render ("jumping", { "--param", "length=100" });
    const auto steady = render ("steady", { "--param", "length=100", "--param", "jump=0" });
    ASSERT_TRUE (jumping.run.passed()) << jumping.run.output;
    ASSERT_TRUE (steady.run.passed()) << steady.run.output;
    ASSERT_EQ (jumping.audio.getNumSamples(), steady.audio.getNumSamples());

    const long n = jumping.audio.getNumSamples();
    const long from = 4800; // past the first attack
    for (int ch = 0; ch < 2; ++ch)
    {
        ASSERT_TRUE (measure::allFinite (jumping.audio.getReadPointer (ch), n));
        const float reference = measure::largestStep (steady.audio.getReadPointer (ch), n, from);
        ASSERT_GT (reference, 0.02f);
        // Equal-power crossfades of two copies of the tone can reach sqrt 2 of one.
        EXPECT_LE (measure::largestStep (jumping.audio.getReadPointer (ch), n, from), 1.6f * reference) << ch;
    }
}
} // namespace
