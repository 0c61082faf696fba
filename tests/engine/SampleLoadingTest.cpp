// Sample files from disk through loadSampleFile, stepSample and the state: fixtures are written
// into a temporary home, and the message loop runs until the loader's completions arrived.
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/SampleFixtures.h"
#include "tests/support/Counters.h"
#include "tests/support/TemporaryFolder.h"

#include "framework/BrandFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <thread>

using testsupport::ChangeCounter;
using samplefixtures::samplePathIn;
using samplefixtures::waitForLoader;
using samplefixtures::writeTone;

namespace
{
float sourceValue (vantrel::VantrelProcessor& p)
{
    auto* source = p.getParameter ("source");
    return source->convertFrom0to1 (source->getValue());
}

class SampleLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (writeTone (file ("a.wav"), 4800, 48000.0, 440.0));
        ASSERT_TRUE (writeTone (file ("b.wav"), 9600, 44100.0, 220.0, 1));
        p = std::make_unique<vantrel::VantrelProcessor>();
        testsupport::drainMessages();
    }

    void TearDown() override
    {
        waitForLoader();
        p.reset();
    }

    juce::File file (const juce::String& name) const { return home.dir.getChildFile ("files").getChildFile (name); }

    /** Loads file and waits for its completion. */
    void load (const juce::File& f, bool switchToSample = true)
    {
        p->loadSampleFile (f, switchToSample);
        ASSERT_TRUE (waitForLoader());
    }

    juce::String currentPath() const
    {
        const auto s = p->getCurrentSample();
        return s != nullptr ? s->path : juce::String();
    }

    testsupport::TemporaryHome home;
    std::unique_ptr<vantrel::VantrelProcessor> p;
};

TEST_F (SampleLoading, ALoadedFileIsPublishedWithAnEmptyStatus)
{
    ChangeCounter changes (*p);
    p->loadSampleFile (file ("a.wav"), true);
    EXPECT_TRUE (p->isLoading());
    EXPECT_EQ (p->getSamplePath(), file ("a.wav").getFullPathName());
    EXPECT_EQ (p->getCurrentSample(), nullptr); // not before the completion

    ASSERT_TRUE (waitForLoader());
    EXPECT_FALSE (p->isLoading());
    EXPECT_EQ (p->getLoadError(), "");
    const auto sample = p->getCurrentSample();
    ASSERT_NE (sample, nullptr);
    EXPECT_EQ (sample->name, "a");
    EXPECT_EQ (sample->buffer.getNumSamples(), 4800);
    EXPECT_EQ (sample->sampleRate, 48000.0);
    EXPECT_GE (changes.count, 1);

    // The loader is the module's one thread, under its own name.
    juce::String name;
    vantrel::VantrelProcessor::loaderPool().addJob ([&name] { name = juce::Thread::getCurrentThread()->getThreadName(); });
    ASSERT_TRUE (waitForLoader());
    EXPECT_EQ (name, "Ravelyn sample loader");
}

struct FailureCase
{
    const char* label;
    juce::String (*make) (const juce::File& folder); // returns the path to load
    const char* error;
    bool oldKept;
};

void PrintTo (const FailureCase& c, std::ostream* os) { *os << c.label; }

class SampleFailures : public SampleLoading, public ::testing::WithParamInterface<FailureCase> {};

TEST_P (SampleFailures, GiveTheStatusTextAndKeepOrDropTheOldSample)
{
    load (file ("a.wav"));
    ASSERT_NE (p->getCurrentSample(), nullptr);

    const auto path = GetParam().make (file ("").getChildFile ("cases"));
    ChangeCounter changes (*p);
    p->loadSampleFile (juce::File (path), true);
    ASSERT_TRUE (waitForLoader());

    EXPECT_FALSE (p->isLoading());
    EXPECT_EQ (p->getLoadError(), GetParam().error);
    EXPECT_EQ (p->getSamplePath(), path); // kept, so a save keeps the reference
    EXPECT_EQ (currentPath(), GetParam().oldKept ? file ("a.wav").getFullPathName() : juce::String());
    EXPECT_GE (changes.count, 1);
}

INSTANTIATE_TEST_SUITE_P (Cases, SampleFailures, ::testing::Values (
    FailureCase { "missing", [] (const juce::File& d) { return d.getChildFile ("gone.wav").getFullPathName(); }, "Missing file: gone.wav", false },
    FailureCase { "folder", [] (const juce::File& d) { d.getChildFile ("kit.wav").createDirectory(); return d.getChildFile ("kit.wav").getFullPathName(); }, "Missing file: kit.wav", false },
    FailureCase { "text", [] (const juce::File& d) { d.createDirectory(); d.getChildFile ("notes.wav").replaceWithText ("not audio at all"); return d.getChildFile ("notes.wav").getFullPathName(); }, "Unsupported or unreadable file", true },
    FailureCase { "extension", [] (const juce::File& d) { writeTone (d.getChildFile ("tone.txt"), 4800); return d.getChildFile ("tone.txt").getFullPathName(); }, "Unsupported or unreadable file", true },
    FailureCase { "three frames", [] (const juce::File& d) { writeTone (d.getChildFile ("tiny.wav"), 3); return d.getChildFile ("tiny.wav").getFullPathName(); }, "File is empty", true },
    FailureCase { "fifo", [] (const juce::File& d) { d.createDirectory(); const auto f = d.getChildFile ("pipe.wav"); ::mkfifo (f.getFullPathName().toRawUTF8(), 0600); return f.getFullPathName(); }, "Unsupported or unreadable file", true }));

TEST_F (SampleLoading, ClearWhileLoadingDropsThePendingCompletion)
{
    load (file ("a.wav"));
    p->loadSampleFile (file ("b.wav"), false);
    EXPECT_TRUE (p->isLoading());
    p->loadSampleFile ({}, false); // Clear, before b's completion is delivered
    EXPECT_FALSE (p->isLoading());
    EXPECT_EQ (p->getCurrentSample(), nullptr);

    ASSERT_TRUE (waitForLoader());
    EXPECT_FALSE (p->isLoading());
    EXPECT_EQ (p->getLoadError(), "");
    EXPECT_EQ (p->getCurrentSample(), nullptr);
    EXPECT_EQ (p->getSamplePath(), "");
}

TEST_F (SampleLoading, OnlyTheLastOfTwoRequestsIsPublished)
{
    p->loadSampleFile (file ("a.wav"), true);
    p->loadSampleFile (file ("b.wav"), true);
    ASSERT_TRUE (waitForLoader());
    EXPECT_EQ (currentPath(), file ("b.wav").getFullPathName());
    EXPECT_FALSE (p->isLoading());

    // And a failure of the older request does not reach the newer one's status.
    p->loadSampleFile (file ("missing.wav"), true);
    file ("bad.wav").replaceWithText ("garbage");
    p->loadSampleFile (file ("bad.wav"), true);
    p->loadSampleFile (file ("a.wav"), true);
    ASSERT_TRUE (waitForLoader());
    EXPECT_EQ (p->getLoadError(), "");
    EXPECT_EQ (currentPath(), file ("a.wav").getFullPathName());
}

TEST_F (SampleLoading, SwitchToSampleIsPartOfTheSameUndoStep)
{
    p->getParameter ("source")->setValueNotifyingHost (1.0f); // Live
    load (file ("b.wav"), true);
    EXPECT_EQ (sourceValue (*p), 0.0f);

    p->getParameter ("source")->setValueNotifyingHost (1.0f);
    load (file ("a.wav"), true);
    EXPECT_EQ (sourceValue (*p), 0.0f);
    EXPECT_EQ (p->getSamplePath(), file ("a.wav").getFullPathName());

    p->undo(); // back to Live with b.wav, in one step
    ASSERT_TRUE (waitForLoader());
    EXPECT_EQ (sourceValue (*p), 1.0f);
    EXPECT_EQ (p->getSamplePath(), file ("b.wav").getFullPathName());
    EXPECT_EQ (currentPath(), file ("b.wav").getFullPathName());

    p->redo();
    ASSERT_TRUE (waitForLoader());
    EXPECT_EQ (sourceValue (*p), 0.0f);
    EXPECT_EQ (currentPath(), file ("a.wav").getFullPathName());

    // Without the flag the source stays Live.
    p->getParameter ("source")->setValueNotifyingHost (1.0f);
    load (file ("b.wav"), false);
    EXPECT_EQ (sourceValue (*p), 1.0f);
}

TEST_F (SampleLoading, StepSampleWrapsAndStartsFromTheEndsOutsideTheLibrary)
{
    const auto libraryFolder = ombrel::sampleLibraryFolder();
    ASSERT_TRUE (libraryFolder.isAChildOf (home.dir));
    p->getParameter ("source")->setValueNotifyingHost (1.0f);

    // An empty (missing) library: nothing happens.
    const int entries = p->getHistorySize();
    p->stepSample (1);
    EXPECT_EQ (p->getSamplePath(), "");
    EXPECT_EQ (p->getHistorySize(), entries);

    const juce::File files[] = { libraryFolder.getChildFile ("Kick 2.wav"), libraryFolder.getChildFile ("Kick 10.wav"),
                                 libraryFolder.getChildFile ("loops/Tone.WAV") };
    for (const auto& f : files)
        ASSERT_TRUE (writeTone (f, 4800));

    struct Step
    {
        juce::String from;
        int delta;
        juce::File to;
    };
    const Step steps[] = {
        { "", 1, files[0] },                                  // outside: next gives the first
        { "", -1, files[2] },                                 // outside: previous gives the last
        { file ("a.wav").getFullPathName(), 1, files[0] },
        { file ("a.wav").getFullPathName(), -1, files[2] },
        { files[0].getFullPathName(), 1, files[1] },
        { files[2].getFullPathName(), 1, files[0] },          // wraps forward
        { files[0].getFullPathName(), -1, files[2] },         // wraps back
        { files[1].getFullPathName().toUpperCase(), 1, files[2] }, // equality ignores case
    };
    for (const auto& step : steps)
    {
        p->loadSampleFile (juce::File (step.from), false);
        p->stepSample (step.delta);
        ASSERT_TRUE (waitForLoader());
        EXPECT_EQ (p->getSamplePath(), step.to.getFullPathName()) << step.from << " " << step.delta;
        EXPECT_EQ (currentPath(), step.to.getFullPathName());
        EXPECT_EQ (sourceValue (*p), 1.0f); // stepping never switches the source
    }

    // One undo step per step.
    p->undo();
    ASSERT_TRUE (waitForLoader());
    EXPECT_EQ (p->getSamplePath(), files[1].getFullPathName().toUpperCase());
}

TEST_F (SampleLoading, StatePathsThatAreNotFullPathsCountAsMissing)
{
    for (const juce::String path : { "a.wav", "files/a.wav", "~/files/a.wav", "../a.wav" })
    {
        auto state = p->captureState();
        state.getChildWithName ("EXTRA").setProperty ("sample", path, nullptr);
        p->applyState (state);
        ASSERT_TRUE (waitForLoader());
        EXPECT_EQ (p->getSamplePath(), path);
        EXPECT_EQ (p->getLoadError(), "Missing file: a.wav") << path;
        EXPECT_EQ (p->getCurrentSample(), nullptr);
    }
}

/** Restores blob on a thread of its own, as a host does, and saves on that thread right after. */
juce::MemoryBlock restoreOnHostThread (vantrel::VantrelProcessor& p, const juce::MemoryBlock& blob)
{
    juce::MemoryBlock saved;
    std::thread host ([&]
    {
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        p.getStateInformation (saved);
    });
    host.join();
    return saved;
}

TEST_F (SampleLoading, AHostRestoreOffTheMessageThreadDefersTheReload)
{
    load (file ("a.wav"));
    juce::MemoryBlock withA, withB, withNone;
    p->getStateInformation (withA);
    load (file ("b.wav"));
    p->getStateInformation (withB);
    p->loadSampleFile ({}, false);
    p->getStateInformation (withNone);
    load (file ("a.wav"));

    vantrel::VantrelProcessorProbe probe (*p);

    // The same path: nothing is reloaded.
    const int generation = probe.loadGeneration();
    restoreOnHostThread (*p, withA);
    ASSERT_TRUE (waitForLoader());
    EXPECT_EQ (probe.loadGeneration(), generation);
    EXPECT_EQ (currentPath(), file ("a.wav").getFullPathName());

    // Another path: the host's thread takes it at once, so a save right after keeps it; the
    // request starts on the message thread, and the restored state is the history's one entry.
    EXPECT_EQ (samplePathIn (restoreOnHostThread (*p, withB)), file ("b.wav").getFullPathName());
    EXPECT_EQ (p->getSamplePath(), file ("b.wav").getFullPathName());
    EXPECT_EQ (probe.loadGeneration(), generation);
    EXPECT_EQ (currentPath(), file ("a.wav").getFullPathName());
    ASSERT_TRUE (waitForLoader());
    EXPECT_EQ (probe.loadGeneration(), generation + 1);
    EXPECT_EQ (currentPath(), file ("b.wav").getFullPathName());
    EXPECT_FALSE (p->isLoading());
    EXPECT_EQ (p->getHistorySize(), 1);
    EXPECT_EQ (p->captureState().getChildWithName ("EXTRA")["sample"].toString(), file ("b.wav").getFullPathName());

    // A state without a sample clears it.
    EXPECT_EQ (samplePathIn (restoreOnHostThread (*p, withNone)), "");
    ASSERT_TRUE (waitForLoader());
    EXPECT_EQ (p->getSamplePath(), "");
    EXPECT_EQ (p->getCurrentSample(), nullptr);

    // Two restores before the message thread runs: the later path is the one loaded, once.
    restoreOnHostThread (*p, withA);
    EXPECT_EQ (samplePathIn (restoreOnHostThread (*p, withB)), file ("b.wav").getFullPathName());
    const int beforeBoth = probe.loadGeneration();
    ASSERT_TRUE (waitForLoader());
    EXPECT_EQ (probe.loadGeneration(), beforeBoth + 1);
    EXPECT_EQ (currentPath(), file ("b.wav").getFullPathName());

    // An edit on the message thread after the restore, before its request starts, wins.
    restoreOnHostThread (*p, withA);
    p->loadSampleFile ({}, false);
    ASSERT_TRUE (waitForLoader());
    EXPECT_EQ (p->getSamplePath(), "");
    EXPECT_EQ (p->getCurrentSample(), nullptr);
    EXPECT_FALSE (p->isLoading());

    // A restore whose deferred path arrives after the processor went does nothing.
    restoreOnHostThread (*p, withA);
    p.reset();
    ASSERT_TRUE (waitForLoader());
}

TEST_F (SampleLoading, ThePathTravelsWithTheStateAndPresets)
{
    load (file ("a.wav"));
    juce::MemoryBlock blob;
    p->getStateInformation (blob);
    EXPECT_EQ (p->captureState().getChildWithName ("EXTRA").getProperty ("sample").toString(), file ("a.wav").getFullPathName());

    vantrel::VantrelProcessor restored;
    restored.setStateInformation (blob.getData(), (int) blob.getSize()); // on the message thread
    ASSERT_TRUE (waitForLoader());
    ASSERT_NE (restored.getCurrentSample(), nullptr);
    EXPECT_EQ (restored.getCurrentSample()->path, file ("a.wav").getFullPathName());

    // Presets naming a missing or a non-audio file load and show the failure text.
    file ("text.wav").replaceWithText ("hello");
    struct PresetCase
    {
        juce::File sample;
        const char* error;
    };
    for (const auto& c : { PresetCase { file ("nothing here.wav"), "Missing file: nothing here.wav" },
                           PresetCase { file ("text.wav"), "Unsupported or unreadable file" } })
    {
        auto state = p->captureState();
        state.getChildWithName ("EXTRA").setProperty ("sample", c.sample.getFullPathName(), nullptr);
        const auto presetFile = file ("preset.rvpreset");
        ASSERT_TRUE (presetFile.replaceWithText (state.createXml()->toString()));
        ASSERT_TRUE (p->loadUserPreset (presetFile));
        ASSERT_TRUE (waitForLoader());
        EXPECT_EQ (p->getSamplePath(), c.sample.getFullPathName());
        EXPECT_EQ (p->getLoadError(), c.error);
        p->undo(); // the preset was one undo step: back to a.wav
        ASSERT_TRUE (waitForLoader());
        EXPECT_EQ (currentPath(), file ("a.wav").getFullPathName());
        EXPECT_EQ (p->getLoadError(), "");
    }
}

TEST_F (SampleLoading, DestructionWhileADecodeIsInFlightDropsTheCompletion)
{
    // Long enough that the decode is still running when the processor goes.
    ASSERT_TRUE (writeTone (file ("long.wav"), 48000 * 120));
    p->loadSampleFile (file ("long.wav"), true);
    p.reset();

    // A new processor (perhaps at the same address) with a request of the same generation must
    // not take the old completion.
    p = std::make_unique<vantrel::VantrelProcessor>();
    p->loadSampleFile (file ("missing.wav"), true);
    testsupport::drainMessages();
    ChangeCounter changes (*p);
    ASSERT_TRUE (waitForLoader(60000));
    EXPECT_EQ (p->getCurrentSample(), nullptr);
    EXPECT_EQ (p->getLoadError(), "Missing file: missing.wav");
    EXPECT_FALSE (p->isLoading());
    EXPECT_EQ (changes.count, 0);
}

// A host asks to save a session whose state changed besides its parameters only when the
// plug-in tells it: every road a user loads or clears a sample by tells it, and nothing that
// follows from a restore or from the loader does.
TEST_F (SampleLoading, EveryRoadToANewSampleTellsTheHost)
{
    const auto libraryFolder = ombrel::sampleLibraryFolder();
    ASSERT_TRUE (writeTone (libraryFolder.getChildFile ("one.wav"), 4800, 48000.0, 330.0));
    ASSERT_TRUE (writeTone (libraryFolder.getChildFile ("two.wav"), 4800, 48000.0, 550.0));

    struct Road
    {
        const char* what;
        std::function<void()> before, change;
    };
    const auto none = [] {};
    const Road roads[] = {
        { "a file loaded (dialog, drop, library menu)", none, [&] { p->loadSampleFile (file ("a.wav"), true); } },
        { "another file over it", [&] { load (file ("a.wav")); }, [&] { p->loadSampleFile (file ("b.wav"), false); } },
        { "a missing file", none, [&] { p->loadSampleFile (file ("missing.wav"), true); } },
        { "the sample cleared", [&] { load (file ("a.wav")); }, [&] { p->loadSampleFile ({}, false); } },
        { "the next library file", none, [&] { p->stepSample (1); } },
        { "the previous library file", none, [&] { p->stepSample (-1); } },
        { "Undo of a load", [&] { load (file ("a.wav")); }, [&] { p->undo(); } },
    };
    for (const auto& road : roads)
    {
        p = std::make_unique<vantrel::VantrelProcessor>();
        road.before();
        ASSERT_TRUE (waitForLoader());
        testsupport::SessionChangeCounter told (*p);
        road.change();
        ASSERT_TRUE (waitForLoader());
        EXPECT_GE (told.count.load(), 1) << road.what;
    }
}

TEST_F (SampleLoading, RestoresAndTheLoaderTellTheHostNothing)
{
    const auto stateNaming = [this] (const juce::File& f)
    {
        vantrel::VantrelProcessor other;
        other.loadSampleFile (f, true);
        juce::MemoryBlock blob;
        other.getStateInformation (blob);
        return blob;
    };
    const auto withA = stateNaming (file ("a.wav"));
    const auto withMissing = stateNaming (file ("gone.wav"));
    waitForLoader();

    struct Quiet
    {
        const char* what;
        std::function<void()> before, change;
    };
    const auto none = [] {};
    const Quiet cases[] = {
        { "a restore naming a sample, decoded", none, [&] { p->setStateInformation (withA.getData(), (int) withA.getSize()); } },
        { "a restore on a host thread", none, [&] { restoreOnHostThread (*p, withA); } },
        { "a restore naming a missing file", none,
          [&] { p->setStateInformation (withMissing.getData(), (int) withMissing.getSize()); } },
        { "a decode finishing", [&] { p->loadSampleFile (file ("a.wav"), true); }, none },
        { "the same file loaded again", [&] { load (file ("a.wav")); }, [&] { p->loadSampleFile (file ("a.wav"), true); } },
    };
    for (const auto& c : cases)
    {
        p = std::make_unique<vantrel::VantrelProcessor>();
        c.before();
        testsupport::SessionChangeCounter told (*p);
        c.change();
        ASSERT_TRUE (waitForLoader());
        testsupport::drainMessages();
        EXPECT_EQ (told.count.load(), 0) << c.what;
    }
}
} // namespace
