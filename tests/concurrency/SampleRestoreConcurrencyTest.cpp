// A host restores states naming different sample files on its own thread while the audio thread
// plays the published sample and the message thread runs the deferred reloads and completions.
#include "tests/MessagePump.h"
#include "tests/engine/SampleFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include "engine/VantrelProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST (SampleConcurrency, RestoresNamingOtherSamplesWhileProcessing)
{
    testsupport::TemporaryHome home;
    const auto folder = home.dir.getChildFile ("samples");
    std::vector<juce::File> files;
    for (int i = 0; i < 3; ++i)
    {
        files.push_back (folder.getChildFile ("tone" + juce::String (i) + ".wav"));
        ASSERT_TRUE (samplefixtures::writeTone (files.back(), 2000 + 3000 * i, 48000.0, 200.0 * (i + 1), 1 + i % 2));
    }
    files.push_back (folder.getChildFile ("missing.wav"));
    files.push_back ({});

    // One state per file, with a free-running voice so the audio thread reads the sample.
    std::vector<juce::MemoryBlock> states;
    {
        vantrel::VantrelProcessor source;
        source.getParameter ("freerun")->setValueNotifyingHost (1.0f);
        for (const auto& f : files)
        {
            auto state = source.captureState();
            state.getChildWithName ("EXTRA").setProperty ("sample", f.getFullPathName(), nullptr);
            source.applyState (state);
            states.emplace_back();
            source.getStateInformation (states.back());
        }
        samplefixtures::waitForLoader();
    }

    vantrel::VantrelProcessor p;
    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false }, hostDone { false };
    std::atomic<int> blocks { 0 }, savesWithAnotherPath { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int n = 0; ! stop.load(); ++n)
        {
            buffer.setSize (2, n % 5 == 0 ? n % 3 : 256, false, false, true);
            buffer.clear();
            {
                const juce::ScopedLock lock (p.getCallbackLock());
                p.processBlock (buffer, midi);
            }
            blocks.fetch_add (1);
        }
    });

    std::thread host ([&]
    {
        for (int i = 0; i < 300; ++i)
        {
            const auto& s = states[(size_t) (i * 7 % (int) states.size())];
            p.setStateInformation (s.getData(), (int) s.getSize());
            // A save right after the restore keeps its path, whatever the message thread does.
            juce::MemoryBlock saved;
            p.getStateInformation (saved);
            if (samplefixtures::samplePathIn (saved) != samplefixtures::samplePathIn (s))
                savesWithAnotherPath.fetch_add (1);
            if (i % 16 == 0)
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        p.setStateInformation (states[0].getData(), (int) states[0].getSize());
        hostDone.store (true);
    });

    // The message thread meanwhile: deferred reloads, completions, an editor's reads.
    while (! hostDone.load())
    {
        testsupport::pumpMessages (1);
        juce::ignoreUnused (p.getSamplePath(), p.isLoading(), p.getLoadError(), p.getCurrentSample());
    }
    host.join();
    ASSERT_TRUE (samplefixtures::waitForLoader());

    stop.store (true);
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (savesWithAnotherPath.load(), 0);

    // The last restore wins.
    EXPECT_EQ (p.getSamplePath(), files[0].getFullPathName());
    EXPECT_FALSE (p.isLoading());
    EXPECT_EQ (p.getLoadError(), "");
    ASSERT_NE (p.getCurrentSample(), nullptr);
    EXPECT_EQ (p.getCurrentSample()->path, files[0].getFullPathName());
}
