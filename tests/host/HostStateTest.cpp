// Host state: save, restore into a fresh instance, compare values and bytes; state files.
#include "HostTool.h"

#include <gtest/gtest.h>

using hosttest::runHost;

namespace
{
TEST (HostState, ProgramSurvivesSaveAndRestore)
{
    const auto run = runHost ({ "state", "--program", "Octave Rain" });
    ASSERT_TRUE (run.passed()) << run.output;
    EXPECT_EQ (run.get ("state.root"), "PARAMS");
    EXPECT_EQ (run.get ("state.param_count"), "38");
    EXPECT_EQ (run.get ("state.property.preset"), "5");
    EXPECT_EQ (run.get ("state.property.presetName"), "Octave Rain");
    EXPECT_EQ (run.number ("state.property.randomAmount"), 0.300000011920929);

    // The program's values, and the defaults of what it does not list.
    const std::pair<const char*, double> values[] = {
        { "rate", 14.0 }, { "length", 40.0 }, { "release", 60.0 }, { "octchance", 70.0 }, { "octrange", 1.0 },
        { "fmode", 1.0 }, { "cutoff", 300.0 }, { "dmix", 20.0 }, { "rmix", 45.0 }, { "attack", 4.0 }, { "l1depth", 0.0 },
    };
    for (const auto& [id, value] : values)
        EXPECT_NEAR (run.number (std::string ("state.value.") + id), value, 1.0e-4) << id;

    EXPECT_EQ (run.get ("state.mismatch_count"), "0");
    EXPECT_EQ (run.get ("state.host_mismatch_count"), "0");
    EXPECT_EQ (run.get ("state.blob_equal"), "true");
}

struct ParamText
{
    const char* assignment;
    const char* id;
    double value;
};

TEST (HostState, ParametersSetByTextChoiceIndexOrNormalisedValue)
{
    const ParamText cases[] = {
        { "cutoff=2 kHz", "cutoff", 2000.0 },      { "fmode=High-pass", "fmode", 1.0 }, { "l1shape=6", "l1shape", 6.0 },
        { "volume=@1", "volume", 24.0 },           { "Attack=250", "attack", 250.0 },   { "manual=1", "manual", 1.0 },
        { "rate=@0", "rate", 0.0 },                { "pitch=-12", "pitch", -12.0 },
    };
    std::vector<std::string> args { "state" };
    for (const auto& c : cases)
    {
        args.push_back ("--param");
        args.push_back (c.assignment);
    }

    const auto run = runHost (args);
    ASSERT_TRUE (run.passed()) << run.output;
    for (const auto& c : cases)
        EXPECT_NEAR (run.number (std::string ("state.value.") + c.id), c.value, 1.0e-3) << c.assignment;
    EXPECT_EQ (run.get ("state.blob_equal"), "true");
}

TEST (HostState, SavedFileRestoresInAnotherRun)
{
    const auto file = hosttest::scratchDirectory().getChildFile ("tape.state");
    const auto saved = runHost ({ "state", "--program", "2", "--param", "volume=-6", "--out", file.getFullPathName().toStdString() });
    ASSERT_TRUE (saved.passed()) << saved.output;
    ASSERT_TRUE (file.existsAsFile());

    const auto restored = runHost ({ "state", "--state", file.getFullPathName().toStdString() });
    ASSERT_TRUE (restored.passed()) << restored.output;
    for (const auto& key : saved.keysStartingWith ("state.value."))
        EXPECT_EQ (restored.get (key), saved.get (key)) << key;
    EXPECT_EQ (restored.get ("state.property.preset"), "2");

    const auto render = runHost ({ "render", "--seconds", "0.5", "--state", file.getFullPathName().toStdString(), "--input", "noise" });
    EXPECT_TRUE (render.passed()) << render.output;
}

TEST (HostState, ThePluginsOwnBlobRestoresToo)
{
    const auto file = hosttest::scratchDirectory().getChildFile ("plugin.blob");
    const auto saved = runHost ({ "state", "--param", "dfb=80", "--plugin-out", file.getFullPathName().toStdString() });
    ASSERT_TRUE (saved.passed()) << saved.output;

    const auto restored = runHost ({ "state", "--state", file.getFullPathName().toStdString() });
    ASSERT_TRUE (restored.passed()) << restored.output;
    EXPECT_NEAR (restored.number ("state.value.dfb"), 80.0, 1.0e-4);
}

TEST (HostState, DamagedStateFilesChangeNothingAndCrashNothing)
{
    const auto dir = hosttest::scratchDirectory();
    const auto good = dir.getChildFile ("good.blob");
    ASSERT_TRUE (runHost ({ "state", "--param", "dfb=80", "--plugin-out", good.getFullPathName().toStdString() }).passed());
    juce::MemoryBlock goodData;
    ASSERT_TRUE (good.loadFileAsData (goodData));

    juce::MemoryBlock halfBlob (goodData.getData(), goodData.getSize() / 2);
    juce::MemoryBlock noisy (512);
    juce::Random random (99);
    random.fillBitsRandomly (noisy.getData(), noisy.getSize());
    juce::MemoryBlock badMagic (goodData);
    static_cast<char*> (badMagic.getData())[0] = 'X';

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} }, { "half", halfBlob }, { "noise", noisy }, { "badMagic", badMagic },
        { "textOnly", juce::MemoryBlock ("<PARAMS><PARAM id=\"dfb\" value=\"nan\"/>", 40) },
    };
    for (const auto& [label, data] : cases)
    {
        const auto file = dir.getChildFile (juce::String (label) + ".blob");
        ASSERT_TRUE (data.isEmpty() ? file.create().wasOk() : file.replaceWithData (data.getData(), data.getSize()));
        const auto run = runHost ({ "render", "--seconds", "0.3", "--input", "noise", "--state", file.getFullPathName().toStdString() });
        EXPECT_TRUE (run.passed()) << label << "\n" << run.output;

        const auto state = runHost ({ "state", "--state", file.getFullPathName().toStdString() });
        EXPECT_EQ (state.exitCode, 0) << label << "\n" << state.output;
        // Nothing usable in it: the defaults stay.
        EXPECT_NEAR (state.number ("state.value.dfb"), 35.0, 1.0e-4) << label;
    }
}
} // namespace
