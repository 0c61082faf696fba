// Rendering through the host: play head cases, block sizes, layouts, MIDI notes, WAV files.
#include "HostTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using hosttest::runHost;

namespace
{
void expectClean (const hosttest::HostRun& run)
{
    EXPECT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ (run.get ("output.nan"), "0") << run.output;
    EXPECT_EQ (run.get ("output.inf"), "0");
    EXPECT_EQ (run.get ("output.subnormal"), "0");
    EXPECT_EQ (run.get ("result"), "pass");
}

struct TransportCase
{
    const char* label;
    std::vector<std::string> args;
};

void PrintTo (const TransportCase& c, std::ostream* os)
{
    *os << c.label;
}

class HostRenderTransport : public ::testing::TestWithParam<TransportCase>
{
};

TEST_P (HostRenderTransport, RendersCleanFullLength)
{
    const auto& extra = GetParam().args;
    std::vector<std::string> args { "render", "--input", "noise:-12", "--note", "60:100:0.1:0.5", "--program", "1" };
    args.insert (args.end(), extra.begin(), extra.end());
    if (std::find (extra.begin(), extra.end(), "--seconds") == extra.end())
        args.insert (args.end(), { "--seconds", "1" });
    const auto run = runHost (args);
    expectClean (run);
    EXPECT_EQ (run.number ("render.samples"), std::round (run.number ("render.seconds") * run.number ("render.sample_rate")));
}

const TransportCase transportCases[] = {
    { "playing", {} },
    { "stopped", { "--stopped" } },
    { "noTempo", { "--no-tempo" } },
    { "noPosition", { "--no-position" } },
    { "slowTempo", { "--tempo", "20" } },
    { "fastTempo", { "--tempo", "999" } },
    { "farIntoTheSong", { "--ppq", "100000.25" } },
    { "randomBlocks", { "--random-blocks", "--block", "1024", "--seed", "5" } },
    { "singleSampleBlocks", { "--block", "1", "--seconds", "0.2" } }, // the note at 0.1 s plays
    { "monoInput", { "--in-channels", "1" } },
    { "at96k", { "--rate", "96000", "--block", "256" } },
};

INSTANTIATE_TEST_SUITE_P (Cases, HostRenderTransport, ::testing::ValuesIn (transportCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });

TEST (HostRender, RandomBlocksIncludeEmptyAndSingleSampleBlocks)
{
    const auto run = runHost ({ "render", "--random-blocks", "--block", "1024", "--seconds", "0.5", "--input", "sine" });
    expectClean (run);
    EXPECT_EQ (run.get ("render.smallest_block"), "0");
    EXPECT_LE (run.number ("render.largest_block"), 1024.0);
}

TEST (HostRender, WritesAFloatWavThatReadsBack)
{
    const auto file = hosttest::scratchDirectory().getChildFile ("glass.wav");
    const auto run = runHost ({ "render", "--program", "Glass Shards", "--tempo", "120", "--seconds", "1.5",
                                "--input", "sine:220:-6", "--out", file.getFullPathName().toStdString() });
    expectClean (run);
    EXPECT_EQ (run.get ("setup.program"), "1");
    ASSERT_TRUE (file.existsAsFile());

    double rate = 0.0;
    const auto audio = hosttest::readAudio (file, &rate);
    EXPECT_EQ (rate, 48000.0);
    EXPECT_EQ (audio.getNumChannels(), 2);
    EXPECT_EQ (audio.getNumSamples(), 72000);

    float peak = 0.0f;
    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        peak = std::max (peak, audio.getMagnitude (ch, 0, audio.getNumSamples()));
    // 32-bit float keeps the reported peak exactly.
    EXPECT_NEAR (peak, run.number ("output.peak"), 1.0e-6);
}

TEST (HostRender, TakesAWavFileAsInput)
{
    const auto source = hosttest::scratchDirectory().getChildFile ("source.wav");
    ASSERT_EQ (runHost ({ "render", "--seconds", "0.5", "--input", "sine:330:-3", "--param", "source=Live",
                          "--out", source.getFullPathName().toStdString() }).exitCode, 0);
    const auto run = runHost ({ "render", "--seconds", "1", "--input", source.getFullPathName().toStdString() });
    expectClean (run);
    EXPECT_EQ (run.get ("render.input"), source.getFullPathName().toStdString());
}

TEST (HostRender, RefusedLayoutsFail)
{
    for (const char* out : { "1", "3" })
        EXPECT_EQ (runHost ({ "render", "--seconds", "0.1", "--out-channels", out }).exitCode, 1) << out;
}

TEST (HostRender, UsageAndLoadErrorsHaveTheirExitCodes)
{
    const std::pair<std::vector<std::string>, int> cases[] = {
        { { "no-such-command" }, 2 },
        { { "render", "--rate", "0" }, 2 },
        { { "render", "--block", "0" }, 2 },
        { { "render", "--note", "sixty" }, 2 },
        { { "render", "--param", "nosuchparameter=1" }, 2 },
        { { "render", "--program", "No Such Program" }, 2 },
        { { "render", "--seconds", "0.1", "--bogus-option" }, 2 },
        { { "info", "--plugin", "/nonexistent/None.vst3" }, 3 },
    };
    for (const auto& [args, code] : cases)
        EXPECT_EQ (runHost (args).exitCode, code) << args[0] << " " << (args.size() > 1 ? args[1] : "");
}

TEST (HostRender, SeveralNotesReachThePlugin)
{
    const auto run = runHost ({ "render", "--seconds", "1", "--note", "60:100:0:0.25", "--note", "64:90:0.25:0.25",
                                "--note", "67:80:0.5:0.5", "--param", "manual=1" });
    expectClean (run);
    EXPECT_EQ (run.get ("render.notes"), "3");
}

TEST (HostLifecycle, CreatePrepareProcessReleaseDestroyRepeatedly)
{
    const auto run = runHost ({ "lifecycle", "--cycles", "3" });
    EXPECT_TRUE (run.passed()) << run.output;
    EXPECT_EQ (run.get ("lifecycle.instances"), "3");
    // Three rates x three block sizes with release, then three prepares without; each render
    // another program, clean and sounding.
    EXPECT_EQ (run.get ("lifecycle.prepares"), "36");
    EXPECT_EQ (run.get ("lifecycle.failed_renders"), "0");
    int renders = 0;
    for (const auto& [key, value] : run.lines)
        if (key.rfind ("lifecycle.cycle", 0) == 0 && key != "lifecycle.cycles")
        {
            ++renders;
            EXPECT_EQ (value.rfind ("clean", 0), 0u) << key << ": " << value;
        }
    EXPECT_EQ (renders, 36);
}
} // namespace

// Live mode at "Live Mix" 0 passes the input through the volume alone: its peak moves by the
// volume in decibels.
class HostRenderVolume : public ::testing::TestWithParam<int> {};

TEST_P (HostRenderVolume, MovesThePeakByTheVolumeInDecibels)
{
    const int decibels = GetParam();
    const auto run = runHost ({ "render", "--param", "source=Live", "--param", "mix=0", "--param", "volume=" + std::to_string (decibels),
                                "--input", "sine:441:-6", "--seconds", "0.5" });
    expectClean (run);
    EXPECT_NEAR (run.number ("output.peak_db"), -6.0 + decibels, 0.01) << run.output;
}

INSTANTIATE_TEST_SUITE_P (Decibels, HostRenderVolume, ::testing::Values (-24, -6, 0, 12));
