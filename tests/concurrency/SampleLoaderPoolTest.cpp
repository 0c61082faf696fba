// Destroying the loader pool (module unload) while a decode runs from a slow stream, as a
// stalled network folder gives: the decode stops at its next chunk, so destruction waits for
// one chunk at most; queued jobs are dropped and the running one is never killed.
#include "tests/engine/SampleFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include "engine/SampleLoaderPool.h"
#include "framework/SampleData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace
{
/** A file's stream whose every read takes a while. */
class SlowStream final : public juce::InputStream
{
public:
    SlowStream (const juce::File& file, std::atomic<int>& readCount) : source (file), reads (readCount) {}

    juce::int64 getTotalLength() override { return source.getTotalLength(); }
    bool isExhausted() override { return source.isExhausted(); }
    juce::int64 getPosition() override { return source.getPosition(); }
    bool setPosition (juce::int64 position) override { return source.setPosition (position); }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
        reads.fetch_add (1);
        return source.read (destBuffer, maxBytesToRead);
    }

private:
    juce::FileInputStream source;
    std::atomic<int>& reads;
};

// JUCE's WAV reader reads 5760 bytes at a time: a decode chunk of 65536 stereo 16-bit frames
// takes about 46 reads, the whole 10 s file about 340.
constexpr int readsPerChunk = 46;
constexpr int framesInFile = 480000;
} // namespace

TEST (SampleLoaderPool, DestructionWaitsForOneChunkOfARunningDecode)
{
    testsupport::TempFolder temp;
    const auto file = temp.file ("slow.wav");
    ASSERT_TRUE (samplefixtures::writeTone (file, framesInFile));

    std::atomic<int> reads { 0 };
    std::atomic<bool> decodeReturned { false }, queuedJobRan { false };
    std::shared_ptr<ombrel::SampleData> result;
    juce::String error ("untouched");

    auto pool = std::make_unique<vantrel::SampleLoaderPool>();
    pool->addJob ([&]
    {
        ombrel::SampleLoadOptions options;
        options.shouldStop = vantrel::SampleLoaderPool::jobShouldStop;
        options.openStream = [&reads] (const juce::File& f) { return std::make_unique<SlowStream> (f, reads); };
        result = ombrel::loadSampleData (file, 600.0, &error, options);
        decodeReturned.store (true);
    });
    pool->addJob ([&] { queuedJobRan.store (true); });

    // The decode is under way.
    const auto start = std::chrono::steady_clock::now();
    while (reads.load() < 5 && std::chrono::steady_clock::now() - start < std::chrono::seconds (20))
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    ASSERT_GE (reads.load(), 5);
    const int readsBefore = reads.load();

    std::atomic<bool> destroyed { false };
    std::thread unload ([&]
    {
        pool.reset();
        destroyed.store (true);
    });
    const auto unloadStart = std::chrono::steady_clock::now();
    while (! destroyed.load() && std::chrono::steady_clock::now() - unloadStart < std::chrono::seconds (30))
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    if (! destroyed.load())
    {
        ADD_FAILURE() << "the pool's destruction did not return";
        std::fflush (nullptr);
        std::_Exit (1); // the loader thread cannot be stopped
    }
    unload.join();

    // The running job was asked to stop and returned within about one chunk; nothing was
    // decoded to the end, and the queued job never ran.
    EXPECT_TRUE (decodeReturned.load());
    EXPECT_EQ (result, nullptr);
    EXPECT_EQ (error, "untouched");
    EXPECT_LE (reads.load() - readsBefore, 2 * readsPerChunk);
    EXPECT_LT (reads.load(), framesInFile * 4 / 5760 / 2);
    EXPECT_FALSE (queuedJobRan.load());
}
