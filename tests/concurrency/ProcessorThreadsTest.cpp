// The processor on a second (audio) thread while the test thread changes its parameters.
#include "engine/VantrelProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
TEST (ProcessorThreads, ProcessesOnAnAudioThreadWhileTheMessageThreadEdits)
{
    vantrel::VantrelProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        juce::Random random (1);
        while (! stop)
        {
            const int n = random.nextInt (257);
            buffer.setSize (2, n, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
            processor.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        finite = false;
            ++blocks;
        }
    });

    juce::Random random (2);
    const auto& params = processor.getParameters();
    // Edit until both sides have done a good share of work at the same time.
    for (int edit = 0; edit < 2000 || blocks < 500; ++edit)
    {
        auto* p = params[random.nextInt (params.size())];
        p->setValueNotifyingHost (random.nextFloat());
        if (edit % 200 == 0)
            processor.setCurrentProgram (random.nextInt (processor.getNumPrograms()));
    }
    stop = true;
    audio.join();
    processor.releaseResources();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_TRUE (finite.load());
}
} // namespace
