// A host state naming a sample file: the plug-in loads it in the background after the restore,
// and a Sample program plays it on the step grid.
#include "HostTool.h"

#include "../support/AudioMeasures.h"
#include "../support/CrossfadeSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using hosttest::runHost;

namespace
{
constexpr double outputRate = 48000.0;
constexpr double toneHz = 441.0;

juce::File writeToneWav (const juce::File& file, double seconds = 4.0, double fileRate = outputRate, double hz = toneHz,
                         int bitsPerSample = 24)
{
    return hosttest::writeSineWav (file, fileRate, hz, seconds, bitsPerSample);
}

/** The plug-in's own blob ("VC2!", length, XML, zero byte) with only an "EXTRA" child. */
juce::File writeStateNaming (const juce::File& sample, const juce::File& stateFile)
{
    juce::XmlElement root ("PARAMS");
    root.createNewChildElement ("EXTRA")->setAttribute ("sample", sample.getFullPathName());
    const auto text = root.toString (juce::XmlElement::TextFormat().singleLine());

    juce::MemoryOutputStream blob;
    blob.writeInt (0x21324356);
    blob.writeInt ((int) text.getNumBytesAsUTF8() + 1);
    blob << text;
    blob.writeByte (0);
    stateFile.replaceWithData (blob.getData(), blob.getDataSize());
    return stateFile;
}

hosttest::HostRun render (const juce::File& state, const juce::File& out)
{
    // Glass Shards steps 1/16 notes with a 55 % gate; the wet effects and octave jumps are off
    // so that the tone's pitch and the gate's shape can be read directly.
    // The state comes first: it sets every parameter it does not list to its default.
    std::vector<std::string> args { "render" };
    if (state != juce::File())
    {
        args.push_back ("--state");
        args.push_back (state.getFullPathName().toStdString());
    }
    for (const char* arg : { "--program", "Glass Shards", "--param", "rmix=0", "--param", "dmix=0", "--param", "octchance=0",
                             "--rate", "48000", "--tempo", "120", "--seconds", "2", "--block", "480",
                             "--note", "60:100:0:3", "--settle", "1" })
        args.push_back (arg);
    args.push_back ("--out");
    args.push_back (out.getFullPathName().toStdString());
    return runHost (args);
}
} // namespace

TEST (HostSample, ARestoredStateLoadsItsSampleAndTheProgramPlaysItOnTheStepGrid)
{
    const auto dir = hosttest::scratchDirectory();
    const auto tone = writeToneWav (dir.getChildFile ("tone 441.wav"));
    ASSERT_TRUE (tone.existsAsFile());
    const auto state = writeStateNaming (tone, dir.getChildFile ("sample-state.bin"));

    const auto withSample = render (state, dir.getChildFile ("with-sample.wav"));
    ASSERT_EQ (withSample.exitCode, 0) << withSample.output;
    EXPECT_EQ (withSample.get ("setup.program_name"), "Glass Shards");

    const auto audio = hosttest::readAudio (dir.getChildFile ("with-sample.wav"));
    ASSERT_EQ (audio.getNumSamples(), (int) (2 * outputRate));
    const auto* left = audio.getReadPointer (0);

    // 120 bpm: a 1/16 step is 6000 samples; the gate is open for 55 % of it (3300 samples),
    // then closes within its 25 ms release.
    const int step = 6000;
    int steps = 0;
    for (int start = 0; start + step <= audio.getNumSamples(); start += step)
    {
        const double open = measure::rms (left, start + 700, start + 3200);
        const double closed = measure::rms (left, start + 4800, start + step - 100);
        EXPECT_GT (open, 0.05) << "step at " << start;
        EXPECT_LT (closed, open * 0.05) << "step at " << start;

        // The sample's tone: 441 Hz gives about 2 x 441 x 2500 / 48000 = 46 crossings.
        const int crossings = measure::zeroCrossings (left, start + 700, start + 3200);
        EXPECT_NEAR (crossings, 2.0 * toneHz * 2500.0 / outputRate, 4.0) << "step at " << start;
        ++steps;
    }
    EXPECT_EQ (steps, 16);

    // Without the state there is no sample, and the Sample source is silent.
    const auto without = render ({}, dir.getChildFile ("without-sample.wav"));
    ASSERT_EQ (without.exitCode, 0) << without.output;
    EXPECT_EQ (without.number ("output.peak"), 0.0) << without.output;
}

// The instance goes and the module is unloaded while the loader still decodes a long file: the
// loader's static waits for the decode, posts nothing and stops; the process ends cleanly.
TEST (HostSample, UnloadingTheModuleWhileADecodeRunsEndsCleanly)
{
    const auto dir = hosttest::scratchDirectory();
    const auto tone = writeToneWav (dir.getChildFile ("long tone.wav"), 600.0);
    ASSERT_TRUE (tone.existsAsFile());
    const auto state = writeStateNaming (tone, dir.getChildFile ("long-state.bin"));

    for (const char* settle : { "0", "0.05", "0.2" })
    {
        const auto run = runHost ({ "render", "--seconds", "0", "--settle", settle, "--state", state.getFullPathName().toStdString() }, 120);
        EXPECT_FALSE (run.timedOut) << settle;
        EXPECT_EQ (run.exitCode, 0) << settle << run.output;
    }
}

//==============================================================================
// The pitch a note plays the sample at, by zero crossings: the file's rate is converted to the
// host's, and with "Key Track" off every note plays the sample's own pitch.
struct PitchCase
{
    const char* name;
    double fileRate, hostRate;
    bool keyTrack;
    int note;
    double hz;
};

void PrintTo (const PitchCase& c, std::ostream* os) { *os << c.name; }

class HostSamplePitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P (HostSamplePitch, FollowsTheNoteAndKeepsTheFilesPitchAtAnyRate)
{
    const auto& c = GetParam();
    const auto dir = hosttest::scratchDirectory();
    const auto tone = writeToneWav (dir.getChildFile (juce::String ("tone ") + c.name + ".wav"), 2.0, c.fileRate);
    ASSERT_TRUE (tone.existsAsFile());
    const auto state = writeStateNaming (tone, dir.getChildFile (juce::String ("state ") + c.name + ".bin"));
    const auto out = dir.getChildFile (juce::String ("pitch ") + c.name + ".wav");

    // The gate open and no jumps: the note plays the file from its start.
    const auto run = runHost ({ "render", "--state", state.getFullPathName().toStdString(), "--param", "length=100",
                                "--param", "jump=0", "--param", "attack=1", "--param", c.keyTrack ? "keytrack=1" : "keytrack=0",
                                "--rate", std::to_string ((int) c.hostRate), "--seconds", "0.6", "--block", "512",
                                "--note", std::to_string (c.note) + ":100:0:1", "--settle", "1",
                                "--out", out.getFullPathName().toStdString() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    double renderedRate = 0.0;
    const auto audio = hosttest::readAudio (out, &renderedRate);
    ASSERT_EQ (renderedRate, c.hostRate);
    ASSERT_EQ (audio.getNumSamples(), (int) (0.6 * c.hostRate));
    const auto hz = measure::frequency (audio.getReadPointer (0), (long) (0.05 * c.hostRate), audio.getNumSamples(), c.hostRate);
    EXPECT_NEAR (hz, c.hz, 0.002 * c.hz);
}

INSTANTIATE_TEST_SUITE_P (Cases, HostSamplePitch, ::testing::Values (
    PitchCase { "File44k1AtHost48k", 44100.0, 48000.0, true, 60, toneHz },
    PitchCase { "File48kAtHost44k1", 48000.0, 44100.0, true, 60, toneHz },
    PitchCase { "OctaveUp", 44100.0, 48000.0, true, 72, 2.0 * toneHz },
    PitchCase { "KeyTrackOffOctaveUp", 44100.0, 48000.0, false, 72, toneHz },
    PitchCase { "KeyTrackOffOctaveDown", 48000.0, 48000.0, false, 48, toneHz }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
// Jumps on every step in a short zone of a 2 s sine sample: the heads that fade out play on past
// the zone's edge, so the output never steps by more than a clean crossfade gives.
struct ShortZoneCase
{
    const char* name;
    crossfadesteps::VoiceSettings voice;
    bool reverse;
};

void PrintTo (const ShortZoneCase& c, std::ostream* os) { *os << c.name; }

crossfadesteps::VoiceSettings shortZone (float gate, float start, float end, bool octaves, float xfade, double hostRate)
{
    crossfadesteps::VoiceSettings v;
    v.gate = gate;
    v.start = start;
    v.end = end;
    v.octaveChance = octaves ? 100.0f : 0.0f;
    v.xfade = xfade;
    v.hostRate = hostRate;
    return v;
}

class HostShortZone : public ::testing::TestWithParam<ShortZoneCase> {};

TEST_P (HostShortZone, JumpsNeverStepMoreThanACleanCrossfade)
{
    const auto& c = GetParam();
    constexpr double fileRate = 44100.0, sineHz = 220.0;
    const auto dir = hosttest::scratchDirectory();
    const auto tone = writeToneWav (dir.getChildFile ("sine 220.wav"), 2.0, fileRate, sineHz, 32);
    ASSERT_TRUE (tone.existsAsFile());
    const auto state = writeStateNaming (tone, dir.getChildFile ("sine-state.bin"));
    const auto out = dir.getChildFile (juce::String ("short zone ") + c.name + ".wav");

    // "Init" (its gate, 80 %, or an open one): one held note jumps on every "1/8" step at 120 bpm.
    const auto param = [] (const char* id, double v) { return std::string (id) + "=" + juce::String (v).toStdString(); };
    const auto run = runHost ({ "render", "--state", state.getFullPathName().toStdString(), "--param", param ("length", c.voice.gate),
                                "--param", "jump=100", "--param", param ("start", c.voice.start), "--param", param ("end", c.voice.end),
                                "--param", c.reverse ? "reverse=100" : "reverse=0", "--param", param ("octchance", c.voice.octaveChance),
                                "--param", param ("xfade", c.voice.xfade), "--rate", std::to_string ((int) c.voice.hostRate),
                                "--tempo", "120", "--seconds", "8", "--block", "512", "--note", "60:127:0:8", "--settle", "1",
                                "--out", out.getFullPathName().toStdString() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto audio = hosttest::readAudio (out);
    ASSERT_EQ (audio.getNumSamples(), (int) (8 * c.voice.hostRate));
    const double level = 0.5 * 0.7; // the sine's level times the voice's gain at velocity 127
    const double bound = crossfadesteps::stepBound (c.voice, (int) (2 * fileRate), fileRate, sineHz, level);
    const long from = (long) (0.01 * c.voice.hostRate); // past the first attack
    for (int ch = 0; ch < 2; ++ch)
    {
        const float step = measure::largestStep (audio.getReadPointer (ch), audio.getNumSamples(), from);
        EXPECT_LE (step, bound) << "channel " << ch;
        if (ch == 0)
            std::printf ("%-30s largest step %.4f (bound %.4f)\n", c.name, step, bound);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, HostShortZone, ::testing::Values (
    ShortZoneCase { "InitMiddle2At48k", shortZone (80.0f, 40.0f, 42.0f, false, 10.0f, 48000.0), false },
    ShortZoneCase { "InitMiddle2ReverseAt48k", shortZone (80.0f, 40.0f, 42.0f, false, 10.0f, 48000.0), true },
    ShortZoneCase { "InitStart1ReverseOctavesAt96k", shortZone (80.0f, 0.0f, 1.0f, true, 10.0f, 96000.0), true },
    ShortZoneCase { "InitEnd7At44k1", shortZone (80.0f, 93.0f, 100.0f, false, 50.0f, 44100.0), false },
    ShortZoneCase { "OpenMiddle2OctavesAt44k1", shortZone (100.0f, 40.0f, 42.0f, true, 50.0f, 44100.0), false },
    ShortZoneCase { "OpenEnd1OctavesAt96k", shortZone (100.0f, 99.0f, 100.0f, true, 2.0f, 96000.0), false },
    ShortZoneCase { "OpenEnd4ReverseAt44k1", shortZone (100.0f, 96.0f, 100.0f, false, 50.0f, 44100.0), true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
