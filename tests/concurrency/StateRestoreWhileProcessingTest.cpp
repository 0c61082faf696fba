// A host restores state, saves it and changes programs on its own thread while the audio
// thread processes blocks and the message thread runs its timers, posted history restarts and
// an editor's reads.
#include "tests/MessagePump.h"

#include "engine/VantrelProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
constexpr int blockSize = 512;

juce::MemoryBlock blobOf (vantrel::VantrelProcessor& p)
{
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    return blob;
}

/** Two states that differ in every value, one with Vary ranges and a rate, one without. */
std::pair<juce::MemoryBlock, juce::MemoryBlock> twoStates()
{
    vantrel::VantrelProcessor source;
    juce::Random random (5);
    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (random.nextFloat());
    for (size_t i = 0; i < source.varyState.entries.size(); ++i)
        if (source.varyState.entries[i] != nullptr)
            source.varyState.ranges[i].store (0.4f);
    source.varyState.rate.store (0); // a new Vary step every 1/64 note
    source.varyState.countActive();
    auto a = blobOf (source);

    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (1.0f - param->getValue());
    source.varyState.read ({});
    return { a, blobOf (source) };
}

/** The audio thread: blocks of any size back to back until told to stop. */
struct RestoringAudioThread
{
    explicit RestoringAudioThread (vantrel::VantrelProcessor& p) : processor (p)
    {
        thread = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            int n = 0;
            while (! stop.load())
            {
                const int samples = (n++ % 7 == 0) ? (n % 3) : blockSize; // 0 and 1 sample blocks too
                buffer.setSize (2, samples, false, false, true);
                buffer.clear();
                {
                    const juce::ScopedLock lock (processor.getCallbackLock());
                    processor.processBlock (buffer, midi);
                }
                blocks.fetch_add (1);
            }
        });
    }

    ~RestoringAudioThread()
    {
        stop.store (true);
        thread.join();
    }

    vantrel::VantrelProcessor& processor;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};

void prepare (vantrel::VantrelProcessor& p)
{
    p.setRateAndBufferSizeDetails (48000.0, blockSize);
    p.prepareToPlay (48000.0, blockSize);
}
} // namespace

TEST (StateConcurrency, RestoreSaveAndProgramChangesWhileProcessing)
{
    const auto states = twoStates();
    const auto& a = states.first;
    const auto& b = states.second;
    vantrel::VantrelProcessor p;
    prepare (p);

    std::atomic<bool> hostDone { false };
    {
        RestoringAudioThread audio (p);
        std::thread host ([&]
        {
            for (int i = 0; i < 200; ++i)
            {
                p.setStateInformation (i % 2 == 0 ? a.getData() : b.getData(), (int) (i % 2 == 0 ? a.getSize() : b.getSize()));
                juce::MemoryBlock saved;
                p.getStateInformation (saved);
                if (i % 10 == 0)
                    p.setCurrentProgram ((i / 10) % p.getNumPrograms());
            }
            p.setStateInformation (a.getData(), (int) a.getSize());
            hostDone.store (true);
        });

        // The message thread meanwhile: timers, the posted history restarts, an editor's reads.
        while (! hostDone.load())
        {
            testsupport::pumpMessages (2);
            p.setRandomAmount (p.getRandomAmount() > 0.5f ? 0.25f : 0.75f);
            juce::ignoreUnused (p.canUndo(), p.getPresetName(), p.getCurrentProgram());
            for (size_t i = 0; i < p.varyState.entries.size(); ++i)
                juce::ignoreUnused (p.varyState.shownOffsets[i].load (std::memory_order_relaxed));
        }
        host.join();
        testsupport::pumpMessages (50);
        EXPECT_GT (audio.blocks.load(), 0);
    }

    // The last restore is what remains.
    vantrel::VantrelProcessor expected;
    expected.setStateInformation (a.getData(), (int) a.getSize());
    for (int i = 0; i < p.getParameters().size(); ++i)
        EXPECT_EQ (p.getParameters()[i]->getValue(), expected.getParameters()[i]->getValue()) << i;
    EXPECT_EQ (p.varyState.activeCount.load(), expected.varyState.activeCount.load());
    EXPECT_EQ (p.getHistorySize(), 1);
    testsupport::drainMessages();
}

TEST (StateConcurrency, AudioKeepsRunningWhileARestoreHoldsTheTreeLock)
{
    const auto states = twoStates();
    const auto& a = states.first;
    vantrel::VantrelProcessor p;
    prepare (p);

    // Called by the parameter tree inside replaceState, with its lock held.
    struct SlowRedirect : juce::ValueTree::Listener
    {
        void valueTreeRedirected (juce::ValueTree&) override
        {
            const int before = audio->blocks.load();
            juce::Thread::sleep (300);
            blocksWhileLocked = audio->blocks.load() - before;
        }
        RestoringAudioThread* audio = nullptr;
        std::atomic<int> blocksWhileLocked { -1 };
    } listener;

    auto& state = p.getParameterTree().state;
    state.addListener (&listener);
    {
        RestoringAudioThread audio (p);
        listener.audio = &audio;
        while (audio.blocks.load() < 10)
            std::this_thread::yield();

        std::thread host ([&] { p.setStateInformation (a.getData(), (int) a.getSize()); });
        host.join();
        EXPECT_GT (listener.blocksWhileLocked.load(), 10) << "the audio thread waited for the parameter tree's lock";
    }
    p.getParameterTree().state.removeListener (&listener);
    testsupport::drainMessages();
}
