// The input bus's channel count in the host's VST 3 process calls against the arrangement it
// made: the arranged count, more (Ardour 7.3 sends 2 after it arranged a mono input) or fewer.
// jostrel-host's --vst3-input-channels drives the plug-in's IAudioProcessor the way such a host does.
#include "HostTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using hosttest::runHost;

namespace
{
constexpr double renderRate = 48000.0;

struct ChannelRender
{
    hosttest::HostRun run;
    juce::AudioBuffer<float> audio;
};

/** One second through jostrel-host; the output read back from its 32-bit float WAV. */
ChannelRender renderChannels (const std::string& name, const std::vector<std::string>& options)
{
    const auto file = hosttest::scratchDirectory().getChildFile (name + ".wav");
    file.deleteFile();
    std::vector<std::string> args { "render", "--seconds", "1", "--out", file.getFullPathName().toStdString() };
    args.insert (args.end(), options.begin(), options.end());
    ChannelRender r { runHost (args), {} };
    r.audio = hosttest::readAudio (file);
    return r;
}

std::vector<std::string> with (std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

void expectRendered (const ChannelRender& r, int channels = 2)
{
    EXPECT_TRUE (r.run.passed()) << r.run.output;
    if (r.run.has ("vst3.failed_calls"))
    {
        EXPECT_EQ (r.run.get ("vst3.failed_calls"), "0");
    }
    ASSERT_EQ (r.audio.getNumChannels(), channels) << r.run.output;
    ASSERT_EQ (r.audio.getNumSamples(), (int) renderRate);
}

/** A stereo 32-bit float file: a tone on the left, an exactly silent right channel. */
juce::File writeLeftOnlyWav (const juce::File& file)
{
    auto audio = hosttest::sineTone (renderRate, 330.0, (int) renderRate);
    audio.setSize (2, audio.getNumSamples(), true, true);
    return hosttest::writeWav (file, audio, renderRate, 32) ? file : juce::File();
}

const std::vector<std::string> liveGate { "--program", "Live Stutter Gate", "--input", "sine:220:-6" };
// Source Live, Live Mix 0: the plug-in passes its input through, each channel as it came.
const std::vector<std::string> dryLive { "--param", "source=Live", "--param", "mix=0" };
} // namespace

TEST (HostInputChannels, ArdourMonoTrackSoundsOnBothChannelsLikeAMonoInput)
{
    const auto ardour = renderChannels ("ardour-mono", with (liveGate, { "--in-channels", "1", "--vst3-input-channels", "2" }));
    const auto mono = renderChannels ("direct-mono", with (liveGate, { "--in-channels", "1", "--vst3-input-channels", "1" }));
    const auto juceMono = renderChannels ("juce-mono", with (liveGate, { "--in-channels", "1" }));
    const auto dualMono = renderChannels ("dual-mono", with (liveGate, { "--in-channels", "2", "--vst3-input-channels", "2" }));
    for (const auto* r : { &ardour, &mono, &juceMono, &dualMono })
        expectRendered (*r);

    EXPECT_EQ (ardour.run.get ("vst3.arranged_input_channels"), "1");
    EXPECT_EQ (ardour.run.get ("vst3.process_input_channels"), "2");
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_GT (ardour.audio.getMagnitude (ch, 0, ardour.audio.getNumSamples()), 0.1f) << "channel " << ch;

    EXPECT_TRUE (identical (ardour.audio, mono.audio)) << "the second, unarranged channel must change nothing";
    EXPECT_TRUE (identical (mono.audio, juceMono.audio));
    EXPECT_TRUE (identical (mono.audio, dualMono.audio)) << "a mono input sounds as the same signal on both channels";
}

TEST (HostInputChannels, ChannelsBeyondAStereoArrangementAreLeftOut)
{
    const auto three = renderChannels ("stereo-three", with (liveGate, { "--in-channels", "2", "--vst3-input-channels", "3" }));
    const auto two = renderChannels ("stereo-two", with (liveGate, { "--in-channels", "2", "--vst3-input-channels", "2" }));
    expectRendered (three);
    expectRendered (two);
    EXPECT_GT (two.audio.getMagnitude (0, two.audio.getNumSamples()), 0.1f);
    EXPECT_TRUE (identical (three.audio, two.audio));
}

TEST (HostInputChannels, StereoInputPassesUnaltered)
{
    const auto input = writeLeftOnlyWav (hosttest::scratchDirectory().getChildFile ("left-only.wav"));
    ASSERT_TRUE (input.existsAsFile());
    const auto source = hosttest::readAudio (input);
    ASSERT_EQ (source.getNumChannels(), 2);
    const std::vector<std::string> leftOnly { "--input", input.getFullPathName().toStdString() };

    // Dry: each output channel is its input channel, the silent right one too.
    for (const auto& path : { std::vector<std::string> { "--vst3-input-channels", "2" }, std::vector<std::string> {} })
    {
        const auto dry = renderChannels ("dry-stereo", with (with (dryLive, leftOnly), path));
        expectRendered (dry);
        EXPECT_TRUE (identical (dry.audio, source)) << (path.empty() ? "JUCE's host" : "direct calls");
    }

    // Processed: the host's own calls and JUCE's host give the same stereo result.
    const auto direct = renderChannels ("gate-direct", with ({ "--program", "Live Stutter Gate", "--vst3-input-channels", "2" }, leftOnly));
    const auto juceHost = renderChannels ("gate-juce", with ({ "--program", "Live Stutter Gate" }, leftOnly));
    expectRendered (direct);
    expectRendered (juceHost);
    EXPECT_GT (direct.audio.getMagnitude (0, 0, direct.audio.getNumSamples()), 0.1f);
    EXPECT_TRUE (identical (direct.audio, juceHost.audio));
}

TEST (HostInputChannels, FewerChannelsThanArrangedGiveSilenceAsBefore)
{
    // Nothing is made up for a channel the host left out.
    const auto r = renderChannels ("stereo-one", with (liveGate, { "--in-channels", "2", "--vst3-input-channels", "1" }));
    expectRendered (r);
    EXPECT_EQ (r.audio.getMagnitude (0, r.audio.getNumSamples()), 0.0f);
}

TEST (HostInputChannels, DirectCallsRefuseWhatTheArrangementRefuses)
{
    EXPECT_EQ (runHost ({ "render", "--seconds", "0.1", "--in-channels", "2", "--out-channels", "1",
                          "--vst3-input-channels", "2" }).exitCode, 1);
    EXPECT_EQ (runHost ({ "render", "--seconds", "0.1", "--vst3-input-channels", "0" }).exitCode, 2);
}

// Notes reach the plug-in on the event bus of the host's own calls as they do through JUCE's host.
TEST (HostInputChannels, NotesPlayTheSampleThroughDirectCallsAsThroughJucesHost)
{
    const auto sample = hosttest::writeSineWav (hosttest::scratchDirectory().getChildFile ("direct-notes 275.wav"), renderRate, 275.0, 1.0);
    ASSERT_TRUE (sample.existsAsFile());
    const std::vector<std::string> played { "--sample", sample.getFullPathName().toStdString(), "--note", "60:100:0.1:0.5",
                                            "--note", "67:90:0.4:0.4" };
    const auto direct = renderChannels ("notes-direct", with (played, { "--vst3-input-channels", "2" }));
    const auto juceHost = renderChannels ("notes-juce", played);
    expectRendered (direct);
    expectRendered (juceHost);
    EXPECT_EQ (direct.run.get ("output.silent"), "0") << direct.run.output;
    EXPECT_TRUE (identical (direct.audio, juceHost.audio));
}
