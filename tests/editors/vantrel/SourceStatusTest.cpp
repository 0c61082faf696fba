// What the source bar shows: the requested sample's name, the loading state, the status text or
// the sample's rate and length, and how the heads are driven.
#include "tests/editors/vantrel/ProductFixture.h"

#include "editors/vantrel/SourceStatus.h"

#include <gtest/gtest.h>

namespace
{
using producttesting::ProductFixture;
using vantrel::sourceStatus;

class SourceStatusTest : public ProductFixture
{
protected:
    /** Takes the path as a state or preset gives it. */
    void storePath (const juce::String& path)
    {
        juce::ValueTree extra ("EXTRA");
        extra.setProperty ("sample", path, nullptr);
        processor->readExtraState (extra);
    }

    void publish (int frames, double rate)
    {
        auto sample = std::make_shared<ombrel::SampleData>();
        sample->buffer.setSize (2, frames);
        sample->sampleRate = rate;
        processor->sampleHolder.publish (std::move (sample));
    }
};

TEST_F (SourceStatusTest, TheNameIsTheRequestedFilesWithoutItsExtension)
{
    struct Case
    {
        juce::String path, name;
    };
    const Case cases[] = {
        { {}, "Sample library" },
        { path ("Drums/kick.wav"), "kick" },
        { outside.file ("kick").getFullPathName(), "kick" },             // no extension: the whole name
        { outside.file (".wav").getFullPathName(), ".wav" },             // only a dot and the extension
        { outside.file ("my.kit/snare").getFullPathName(), "snare" },    // a dot in a folder is no extension
        { outside.file ("take.2.aif").getFullPathName(), "take.2" },
        { "C:\\Loops\\kick.wav", "kick" },                               // a Windows path, named by its last component
        { "loops/kick.wav", "kick" },
    };
    for (const auto& c : cases)
    {
        storePath (c.path);
        EXPECT_EQ (sourceStatus (*processor).name, c.name) << c.path;
    }
}

TEST_F (SourceStatusTest, TheInfoIsLoadingTheStatusTextOrTheRateAndLength)
{
    EXPECT_EQ (sourceStatus (*processor).info, "");

    processor->loadSampleFile (libraryFile ("loop.wav"), false);
    EXPECT_EQ (sourceStatus (*processor).info, "Loading...");
    ASSERT_TRUE (samplefixtures::waitForLoader());
    EXPECT_EQ (sourceStatus (*processor).info, "48.0 kHz / 0.01 s");

    // Errors verbatim, the name staying the requested file's.
    const auto garbage = outside.file ("noise.wav");
    ASSERT_TRUE (garbage.replaceWithText ("not audio at all"));
    loadAndWait (garbage);
    EXPECT_EQ (sourceStatus (*processor).info, processor->getLoadError());
    EXPECT_EQ (sourceStatus (*processor).info, "Unsupported or unreadable file");
    EXPECT_EQ (sourceStatus (*processor).name, "noise");

    storePath ("C:\\Loops\\kick.wav");
    EXPECT_EQ (sourceStatus (*processor).info, "Missing file: kick.wav");

    struct Case
    {
        int frames;
        double rate;
        const char* info;
    };
    storePath ({});
    for (const auto& c : { Case { 110250, 44100.0, "44.1 kHz / 2.50 s" }, Case { 576000, 48000.0, "48.0 kHz / 12.00 s" },
                           Case { 1, 96000.0, "96.0 kHz / 0.00 s" } })
    {
        publish (c.frames, c.rate);
        EXPECT_EQ (sourceStatus (*processor).info, c.info);
    }
}

TEST_F (SourceStatusTest, TheHintSaysHowTheHeadsAreDriven)
{
    struct Case
    {
        bool live, sample, manual, freerun;
        const char* hint;
    };
    const Case cases[] = {
        { false, false, true, true, "" }, // Sample mode without a sample says nothing
        { false, true, true, true, "Manual: MIDI notes move heads" },
        { true, false, true, false, "Manual: MIDI notes move heads" },
        { true, false, false, true, "Live input history" },
        { false, true, false, true, "Free run" },
        { false, true, false, false, "MIDI notes trigger the heads" },
    };
    for (const auto& c : cases)
    {
        setLive (c.live);
        testsupport::setParam (*processor, "manual", c.manual ? 1.0f : 0.0f);
        testsupport::setParam (*processor, "freerun", c.freerun ? 1.0f : 0.0f);
        processor->sampleHolder.publish (nullptr);
        if (c.sample)
            publish (64, 48000.0);
        const auto status = sourceStatus (*processor);
        EXPECT_EQ (status.live, c.live);
        EXPECT_EQ (status.hint, c.hint) << c.live << c.sample << c.manual << c.freerun;
    }
}
} // namespace
