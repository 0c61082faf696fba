// The processor on a second (audio) thread while the test thread changes its parameters.
#include "engine/VantrelProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
/** Every parameter's effective value is its own value in the tree (no Vary range is set); the
    first one that is not, or an empty string. Test thread, while the audio thread stands still. */
juce::String firstStaleEffectiveValue (vantrel::VantrelProcessor& processor)
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            const auto id = ranged->getParameterID();
            if (processor.getEffectiveValuePointer (id)->load() != processor.getParameterTree().getRawParameterValue (id)->load())
                return id;
        }
    return {};
}

TEST (ProcessorThreads, ProcessesOnAnAudioThreadWhileTheMessageThreadEdits)
{
    vantrel::VantrelProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false }, pause { false }, paused { false };
    std::atomic<int> blocks { 0 }, pauseAfter { 0 };
    std::atomic<bool> finite { true };
    std::atomic<float> peak { 0.0f };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (1);
        while (! stop)
        {
            // Stands still between blocks while the test thread looks.
            if (pause && blocks >= pauseAfter)
            {
                paused = true;
                while (pause)
                    std::this_thread::yield();
                paused = false;
            }

            const int n = random.nextInt (257);
            buffer.setSize (2, n, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
            processor.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const float x = buffer.getSample (ch, i);
                    if (! std::isfinite (x))
                        finite = false;
                    else if (std::abs (x) > peak.load())
                        peak = std::abs (x);
                }
            ++blocks;
        }
    });

    juce::Random random (2);
    const auto& params = processor.getParameters();
    int checks = 0;
    // Edit until both sides have done a good share of work at the same time.
    for (int edit = 0; edit < 2000 || blocks < 500; ++edit)
    {
        auto* p = params[random.nextInt (params.size())];
        p->setValueNotifyingHost (random.nextFloat());
        if (edit % 200 == 0)
            processor.setCurrentProgram (random.nextInt (processor.getNumPrograms()));

        // Now and then, after a block that began when the last edit was done: every edit has
        // reached the values the engine reads, whichever thread wrote them last. (A block that
        // runs while an edit is made may still write the value it read before it.)
        if (edit % 97 == 0)
        {
            pauseAfter = blocks + 2;
            pause = true;
            while (! paused && ! stop)
                std::this_thread::yield();
            EXPECT_EQ (firstStaleEffectiveValue (processor), juce::String()) << "after edit " << edit;
            ++checks;
            pause = false;
            while (paused)
                std::this_thread::yield();
        }
    }
    stop = true;
    audio.join();

    EXPECT_GT (checks, 20);
    EXPECT_TRUE (finite.load());
    // Random values of every parameter, also volume +24 dB on resonance 10 and 95 % feedback:
    // loud, never a runaway (the bound of the single-threaded extremes).
    EXPECT_LT (peak.load(), 2.0e3f);
    processor.releaseResources();
}
} // namespace
