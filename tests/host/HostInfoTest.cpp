// What a VST 3 host learns about the bundle: class, buses, latency, tail, parameters, programs.
#include "HostTool.h"

#include <gtest/gtest.h>

#include <cmath>

using hosttest::HostRun;

namespace
{
class HostInfo : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { info = new HostRun (hosttest::runHost ({ "info" })); }
    static void TearDownTestSuite()
    {
        delete info;
        info = nullptr;
    }

    static std::string param (int index, const std::string& field)
    {
        return info->get ("param." + std::to_string (index) + "." + field);
    }

    static HostRun* info;
};

HostRun* HostInfo::info = nullptr;

TEST_F (HostInfo, LoadsAsTheQuillmoreEffect)
{
    ASSERT_EQ (info->exitCode, 0) << info->output;
    EXPECT_EQ (info->get ("plugin.format"), "VST3");
    EXPECT_EQ (info->get ("plugin.name"), "Quillmore Jostrel");
    EXPECT_EQ (info->get ("plugin.instance_name"), "Quillmore Jostrel");
    EXPECT_EQ (info->get ("plugin.vendor"), "Quillmore Audio");
    EXPECT_EQ (info->get ("plugin.category"), "Fx");
    EXPECT_EQ (info->get ("plugin.version"), "1.0.0");
    EXPECT_EQ (info->get ("plugin.is_instrument"), "false");
    EXPECT_EQ (info->get ("plugin.accepts_midi"), "true");
    EXPECT_EQ (info->get ("plugin.produces_midi"), "false");
    // JUCE's VST 3 hosting answers by building the view, so the editor was made here.
    EXPECT_EQ (info->get ("plugin.has_editor"), "true");
}

TEST_F (HostInfo, LatencyZeroTailTwentyFiveSeconds)
{
    EXPECT_EQ (info->get ("latency.samples"), "0");
    EXPECT_EQ (info->number ("tail.seconds"), 25.0);
}

TEST_F (HostInfo, StereoInputAndOutputByDefault)
{
    EXPECT_EQ (info->get ("bus.in.count"), "1");
    EXPECT_EQ (info->get ("bus.in.0.name"), "Input");
    EXPECT_EQ (info->get ("bus.in.0.channels"), "2");
    EXPECT_EQ (info->get ("bus.in.0.enabled"), "true");
    EXPECT_EQ (info->get ("bus.out.count"), "1");
    EXPECT_EQ (info->get ("bus.out.0.name"), "Output");
    EXPECT_EQ (info->get ("bus.out.0.channels"), "2");
}

TEST_F (HostInfo, AcceptsStereoOrMonoInputIntoStereoOutputOnly)
{
    const std::pair<const char*, const char*> cases[] = {
        { "layout.stereo_in_stereo_out", "accepted" },
        { "layout.mono_in_stereo_out", "accepted" },
        { "layout.stereo_in_mono_out", "refused" },
        { "layout.mono_in_mono_out", "refused" },
        { "layout.disabled_in_mono_out", "refused" },
        // The speaker arrangements the VST 3 side is asked for directly; only here can a host
        // ask for an input with no channels (JUCE's wrapper takes a disabled bus instead).
        { "arrangement.stereo_in_stereo_out", "accepted" },
        { "arrangement.mono_in_stereo_out", "accepted" },
        { "arrangement.none_in_stereo_out", "refused" },
        { "arrangement.stereo_in_mono_out", "refused" },
        { "arrangement.mono_in_mono_out", "refused" },
        { "arrangement.none_in_mono_out", "refused" },
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ (info->get (key), expected) << key;
}

struct ParamCase
{
    const char* id;
    const char* name;
    int steps;             // 0: continuous
    const char* defaultText;
    const char* atMin;     // texts at normalised 0, 0.5 and 1
    const char* atMiddle;
    const char* atMax;
};

// The 38 parameters in host order. Middle texts show the skew centres at normalised 0.5.
const ParamCase paramCases[] = {
    { "source", "Source", 2, "Sample", "Sample", "Sample", "Live" },
    { "start", "Start", 0, "0.00 %", "0.00 %", "50.0 %", "100 %" },
    { "end", "End", 0, "100 %", "0.00 %", "50.0 %", "100 %" },
    { "pitch", "Pitch", 0, "0.00 st", "-24.0 st", "0.00 st", "24.0 st" },
    { "rate", "Gate Rate", 17, "1/8", "1/1", "1/4 T", "1/32 T" },
    { "length", "Gate Length", 0, "80.0 %", "1.00 %", "50.5 %", "100 %" },
    { "attack", "Attack", 0, "4.00 ms", "1.00 ms", "40.0 ms", "500 ms" },
    { "release", "Release", 0, "30.0 ms", "1.00 ms", "40.0 ms", "500 ms" },
    { "octchance", "Octave Chance", 0, "0.00 %", "0.00 %", "50.0 %", "100 %" },
    { "octrange", "Octave Range", 2, "\xc2\xb1" "1 oct", "\xc2\xb1" "1 oct", "\xc2\xb1" "1 oct", "\xc2\xb1" "2 oct" },
    { "manual", "Manual", 2, "Off", "Off", "On", "On" },
    { "fmode", "Filter Mode", 2, "Low-pass", "Low-pass", "Low-pass", "High-pass" },
    { "cutoff", "Cutoff", 0, "20.00 kHz", "20.0 Hz", "1000 Hz", "20.00 kHz" },
    { "reso", "Resonance", 0, "0.71", "0.50", "2.00", "10.0" },
    { "l1sync", "LFO 1 Sync", 2, "On", "Off", "On", "On" },
    { "l1rate", "LFO 1 Rate", 0, "0.50 Hz", "0.02 Hz", "1.00 Hz", "20.0 Hz" },
    { "l1div", "LFO 1 Division", 17, "1/1", "1/64", "1/8 D", "8 bar" },
    { "l1depth", "LFO 1 Depth", 0, "0.00 %", "0.00 %", "50.0 %", "100 %" },
    { "l1shape", "LFO 1 Shape", 8, "Sine", "Sine", "Square", "Smooth Random" },
    { "l2sync", "LFO 2 Sync", 2, "On", "Off", "On", "On" },
    { "l2rate", "LFO 2 Rate", 0, "2.00 Hz", "0.02 Hz", "1.00 Hz", "20.0 Hz" },
    { "l2div", "LFO 2 Division", 17, "1/4", "1/64", "1/8 D", "8 bar" },
    { "l2depth", "LFO 2 Depth", 0, "0.00 %", "0.00 %", "50.0 %", "100 %" },
    { "l2shape", "LFO 2 Shape", 8, "Triangle", "Sine", "Square", "Smooth Random" },
    { "dtime", "Delay Time", 17, "1/8 D", "1/1", "1/4 T", "1/32 T" },
    { "dfb", "Delay Feedback", 0, "35.0 %", "0.00 %", "47.5 %", "95.0 %" },
    { "dmix", "Delay Mix", 0, "0.00 %", "0.00 %", "50.0 %", "100 %" },
    { "rsize", "Reverb Size", 0, "65.0 %", "0.00 %", "50.0 %", "100 %" },
    { "rdecay", "Reverb Decay", 0, "4.00 s", "0.30 s", "3.00 s", "20.0 s" },
    { "rmix", "Reverb Mix", 0, "0.00 %", "0.00 %", "50.0 %", "100 %" },
    { "volume", "Volume", 0, "0.00 dB", "-24.0 dB", "0.00 dB", "24.0 dB" },
    { "jump", "Jump Chance", 0, "100 %", "0.00 %", "50.0 %", "100 %" },
    { "reverse", "Reverse Chance", 0, "0.00 %", "0.00 %", "50.0 %", "100 %" },
    { "xfade", "Crossfade", 0, "10.0 ms", "2.00 ms", "12.0 ms", "50.0 ms" },
    { "keytrack", "Key Track", 2, "On", "Off", "On", "On" },
    { "freerun", "Free Run", 2, "Off", "Off", "On", "On" },
    { "history", "Live History", 0, "4.00 s", "0.50 s", "4.00 s", "20.0 s" },
    { "mix", "Live Mix", 0, "100 %", "0.00 %", "50.0 %", "100 %" },
};

TEST_F (HostInfo, TheThirtyEightParametersInOrder)
{
    ASSERT_EQ (info->exitCode, 0) << info->output;
    EXPECT_EQ (info->get ("param.plugin_count"), "38");

    for (int i = 0; i < 38; ++i)
    {
        const auto& c = paramCases[i];
        SCOPED_TRACE (c.id);
        EXPECT_EQ (param (i, "key"), c.id);
        EXPECT_EQ (param (i, "name"), c.name);
        EXPECT_EQ (param (i, "automatable"), "true");
        // Units live in the value texts, never in the label.
        EXPECT_EQ (param (i, "label"), "");
        EXPECT_EQ (param (i, "discrete"), c.steps > 0 ? "true" : "false");
        if (c.steps > 0)
        {
            EXPECT_EQ (param (i, "steps"), std::to_string (c.steps));
        }
        EXPECT_EQ (param (i, "default_text"), c.defaultText);
        EXPECT_EQ (param (i, "text"), c.defaultText); // a fresh instance stands at its defaults
        EXPECT_EQ (param (i, "text.0"), c.atMin);
        EXPECT_EQ (param (i, "text.50"), c.atMiddle);
        EXPECT_EQ (param (i, "text.100"), c.atMax);
        // The host's id is JUCE's hash of the string id, so automation survives reordering.
        EXPECT_FALSE (param (i, "id").empty());
    }
}

TEST_F (HostInfo, ChoiceListsReadAsTheirRhythmsAndShapes)
{
    const std::vector<std::string> stepDivisions { "1/1",  "1/2 D",  "1/1 T", "1/2",  "1/4 D",  "1/2 T",
                                                   "1/4",  "1/8 D",  "1/4 T", "1/8",  "1/16 D", "1/8 T",
                                                   "1/16", "1/32 D", "1/16 T", "1/32", "1/32 T" };
    const std::vector<std::string> lfoDivisions { "1/64",  "1/32 T", "1/32", "1/16 T", "1/16", "1/16 D",
                                                  "1/8 T", "1/8",    "1/8 D", "1/4 T", "1/4",  "1/4 D",
                                                  "1/2",   "1/1",    "2 bar", "4 bar", "8 bar" };
    const std::vector<std::string> shapes { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "Pulse", "S&H", "Smooth Random" };

    const std::pair<int, const std::vector<std::string>*> cases[] = {
        { 4, &stepDivisions }, { 24, &stepDivisions }, { 16, &lfoDivisions },
        { 21, &lfoDivisions }, { 18, &shapes },        { 23, &shapes },
    };
    for (const auto& [index, names] : cases)
        for (size_t k = 0; k < names->size(); ++k)
            EXPECT_EQ (param (index, "choice." + std::to_string (k)), (*names)[k]) << param (index, "key") << " " << k;
}

TEST_F (HostInfo, WrapperAddsBypassProgramAndMidiControllers)
{
    // JUCE's VST 3 wrapper: "Bypass" (the processor has none of its own), "Program" (more than
    // one program), then 16 channels x 130 "MIDI CC" parameters through which hosts send controllers.
    EXPECT_EQ (param (38, "name"), "Bypass");
    EXPECT_EQ (info->get ("param.bypass_index"), "38");
    EXPECT_EQ (param (38, "automatable"), "true");
    EXPECT_EQ (param (38, "text.0"), "Off");
    EXPECT_EQ (param (38, "text.100"), "On");

    EXPECT_EQ (param (39, "name"), "Program");
    EXPECT_EQ (param (39, "steps"), "10");
    EXPECT_EQ (param (39, "choice.0"), "Init");
    EXPECT_EQ (param (39, "choice.9"), "Live Keys");

    EXPECT_EQ (info->get ("param.midi_cc_count"), "2080");
    EXPECT_EQ (info->get ("param.all_count"), "2120");
    EXPECT_EQ (info->get ("param.listed_count"), "2120");
    EXPECT_EQ (param (40, "name"), "MIDI CC 0|0");
    EXPECT_EQ (param (2119, "name"), "MIDI CC 15|129");
    EXPECT_EQ (param (40, "automatable"), "false");
    EXPECT_EQ (param (2119, "automatable"), "false");
    EXPECT_EQ (info->get ("param.automatable_count"), "40");
}

TEST_F (HostInfo, ProgramsInitThenTheNineFactoryPrograms)
{
    const char* names[] = { "Init",         "Glass Shards",  "Tape Confetti",     "Slow Kaleidoscope", "Puppet Strings",
                            "Octave Rain",  "Live Shuffle",  "Live Stutter Gate", "Live Cathedral",    "Live Keys" };
    ASSERT_EQ (info->get ("program.count"), "10");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (info->get ("program." + std::to_string (i) + ".name"), names[i]);
    EXPECT_EQ (info->get ("program.current"), "0");
}
} // namespace

namespace
{
TEST (HostProgram, OctaveRainAsTheHostSeesIt)
{
    // Every parameter the program does not list is back at its default, whatever it was.
    const auto run = hosttest::runHost ({ "info", "--no-midi-cc", "--param", "attack=200", "--param", "l1depth=50",
                                          "--program", "Octave Rain" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    // Both counts, named apart: every host parameter, and those listed (the stand-ins left out).
    EXPECT_EQ (run.get ("param.all_count"), "2120");
    EXPECT_EQ (run.get ("param.listed_count"), "40");
    EXPECT_EQ (run.get ("program.current"), "5");

    const std::pair<int, const char*> texts[] = {
        { 4, "1/16 T" }, { 5, "40.0 %" }, { 7, "60.0 ms" }, { 8, "70.0 %" }, { 9, "\xc2\xb1" "2 oct" },
        { 11, "High-pass" }, { 12, "300 Hz" }, { 26, "20.0 %" }, { 29, "45.0 %" },
        { 6, "4.00 ms" }, { 17, "0.00 %" }, { 0, "Sample" },
    };
    for (const auto& [index, text] : texts)
        EXPECT_EQ (run.get ("param." + std::to_string (index) + ".text"), text) << run.get ("param." + std::to_string (index) + ".key");
}
} // namespace
