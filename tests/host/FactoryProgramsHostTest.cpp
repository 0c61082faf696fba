// The live factory programs through the built bundle in jostrel-host, each rendered in turn at
// 120 bpm on a full-scale tone: finite, audible, within their headroom, and silent again within the
// 25 s tail the plug-in reports once the input has ended. ("Live Keys" plays only under MIDI notes.)

#include "HostTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
struct LiveProgram
{
    const char* name;
    float headroomDb; // above 0 dBFS
    std::vector<std::string> notes;
};

class HostLiveProgram : public ::testing::TestWithParam<LiveProgram>
{
};

float peakOf (const juce::AudioBuffer<float>& b, int from, int to)
{
    float m = 0.0f;
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        m = std::max (m, b.getMagnitude (ch, from, to - from));
    return m;
}

TEST_P (HostLiveProgram, RendersFiniteAudibleWithinHeadroomAndDecaysWithinTheTail)
{
    const auto& c = GetParam();
    constexpr double rate = 48000.0, inputSeconds = 3.0, tailSeconds = 25.0;
    const auto out = hosttest::scratchDirectory().getChildFile (juce::String (c.name).removeCharacters (" ") + ".wav");
    std::vector<std::string> args { "render", "--program", c.name, "--input", "sine:440:0", "--tempo", "120",
                                    "--input-seconds", std::to_string (inputSeconds),
                                    "--seconds", std::to_string (inputSeconds + tailSeconds), "--rate", "48000",
                                    "--out", out.getFullPathName().toStdString() };
    for (const auto& n : c.notes)
    {
        args.push_back ("--note");
        args.push_back (n);
    }
    const auto run = hosttest::runHost (args);
    ASSERT_TRUE (run.passed()) << run.output;
    EXPECT_EQ (run.number ("output.nan"), 0.0);
    EXPECT_EQ (run.number ("output.inf"), 0.0);
    EXPECT_EQ (run.number ("output.subnormal"), 0.0);

    double fileRate = 0.0;
    const auto audio = hosttest::readAudio (out, &fileRate);
    ASSERT_EQ (fileRate, rate);
    ASSERT_EQ (audio.getNumSamples(), (int) ((inputSeconds + tailSeconds) * rate));

    const int inputEnd = (int) (inputSeconds * rate);
    const int end = audio.getNumSamples();
    const float played = peakOf (audio, 0, inputEnd);
    const float peak = peakOf (audio, 0, end);
    const float tail = peakOf (audio, end - (int) (0.5 * rate), end);
    std::printf ("%-20s peak %.2f dBFS, last 0.5 s of the tail %.1f dBFS\n", c.name,
                 juce::Decibels::gainToDecibels (peak, -200.0f), juce::Decibels::gainToDecibels (tail, -200.0f));
    EXPECT_GT (played, 0.05f);                                   // audible: above -26 dBFS
    EXPECT_LT (peak, juce::Decibels::decibelsToGain (c.headroomDb)); // 0 dBFS + the program's headroom
    EXPECT_LT (tail, juce::Decibels::decibelsToGain (-90.0f));   // silent within 25 s
}

INSTANTIATE_TEST_SUITE_P (Programs, HostLiveProgram,
                          // Measured peaks: +3.0, +2.5, +9.4 (the long reverb builds up on a steady
                          // tone) and +3.1 dBFS.
                          ::testing::Values (LiveProgram { "Live Shuffle", 6.0f, {} },
                                             LiveProgram { "Live Stutter Gate", 6.0f, {} },
                                             LiveProgram { "Live Cathedral", 12.0f, {} },
                                             LiveProgram { "Live Keys", 6.0f, { "60:100:0.2:0.8", "67:90:1.2:0.6", "72:127:2:0.9" } }),
                          [] (const auto& p) { return juce::String (p.param.name).removeCharacters (" ").toStdString(); });
} // namespace
