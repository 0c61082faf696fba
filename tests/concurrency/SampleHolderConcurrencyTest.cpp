#include "framework/SampleHolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using ombrel::SampleData;

// Every frame of sample k holds the value k, so a block that reads anything else has read a
// sample that was freed or not yet built.
std::shared_ptr<SampleData> makeSample (int k, int frames)
{
    auto s = std::make_shared<SampleData>();
    s->buffer.setSize (2, frames);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (s->buffer.getWritePointer (c), (float) k, frames);
    s->sampleRate = 1000.0 + k;
    s->buildOverview();
    return s;
}

struct AudioThread
{
    ombrel::SampleHolder& holder;
    std::atomic<bool> stop { false };
    std::atomic<juce::uint64> blocks { 0 };
    std::atomic<juce::uint64> torn { 0 };
    std::atomic<juce::uint64> withSample { 0 };
    std::thread thread;

    explicit AudioThread (ombrel::SampleHolder& h) : holder (h)
    {
        thread = std::thread ([this]
        {
            while (! stop.load (std::memory_order_relaxed))
            {
                const auto* s = holder.beginBlock();

                if (s != nullptr)
                {
                    const float k = (float) (s->sampleRate - 1000.0);
                    bool ok = true;
                    for (int c = 0; c < 2; ++c)
                    {
                        const auto* p = s->buffer.getReadPointer (c);
                        for (int i = 0; i < s->buffer.getNumSamples(); ++i)
                            ok = ok && p[i] == k;
                    }
                    ok = ok && s->overview[100].max == juce::jmax (0.0f, k);
                    if (! ok)
                        torn.fetch_add (1);
                    withSample.fetch_add (1, std::memory_order_relaxed);
                }

                blocks.fetch_add (1, std::memory_order_relaxed);
            }
        });
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }
};

// The clock jumps 4 s per reading, so only the two-block rule protects what the audio thread
// reads: a sample must never be freed while a block that loaded it runs.
TEST (SampleHolderConcurrency, PublishingWhileBlocksRunNeverFreesWhatABlockReads)
{
    juce::uint32 now = 0;
    ombrel::SampleHolder holder ([&now] { return now += 4000; });
    size_t mostRetired = 0;
    {
        AudioThread audio (holder);

        for (int k = 1; k <= 20000; ++k)
        {
            holder.publish (k % 97 == 0 ? nullptr : makeSample (k, 64 + (k % 7) * 300));
            mostRetired = juce::jmax (mostRetired, holder.getNumRetired());
            if (k % 16 == 0)
                std::this_thread::yield();
        }

        // Let the audio thread run two more blocks so the last retirements fall due.
        const auto target = audio.blocks.load() + 3;
        while (audio.blocks.load() < target)
            std::this_thread::yield();
        holder.publish (nullptr);

        EXPECT_EQ (audio.torn.load(), 0u);
        EXPECT_GT (audio.withSample.load(), 0u);
    }

    // Retired samples were freed along the way, not hoarded, and the holder kept just the last.
    EXPECT_LT (mostRetired, 20000u);
    EXPECT_LE (holder.getNumRetired(), 1u);
}

// With the real clock nothing is due within the test's run time: the holder keeps every sample.
TEST (SampleHolderConcurrency, RealClockKeepsRecentSamples)
{
    ombrel::SampleHolder holder;
    {
        AudioThread audio (holder);
        for (int k = 1; k <= 200; ++k)
            holder.publish (makeSample (k, 256));
        EXPECT_EQ (audio.torn.load(), 0u);
    }
    EXPECT_EQ (holder.getNumRetired(), 199u);
}
} // namespace
