/*
 * Checks how a holder hands the current sample to the audio thread and how long it keeps a
 * replaced one alive. Publishing turns the previous sample into a retired entry, and a later
 * publication drops entries retired more than 3000 ms ago that have also seen at least two
 * beginBlock calls since. The tests drive both conditions by hand and watch through weak pointers,
 * which do not keep a sample alive themselves.
 */
#include "framework/SampleHolder.h"

#include <gtest/gtest.h>

namespace
{
using ombrel::SampleData;
using ombrel::SampleHolder;

// setSize does not promise silence, so the buffer is cleared. The length of 16 is read back by a
// later test.
std::shared_ptr<SampleData> makeSample()
{
    auto s = std::make_shared<SampleData>();
    s->buffer.setSize (2, 16);
    s->buffer.clear();
    return s;
}

// A holder whose millisecond counter the test sets.
struct ClockedHolder
{
    juce::uint32 now = 0;
    // The lambda holds a pointer to this object, so a copied or moved ClockedHolder would still
    // read the old object's counter.
    SampleHolder holder { [this] { return now; } };

    void runBlocks (int n)
    {
        for (int i = 0; i < n; ++i)
            holder.beginBlock();
    }
};

struct RetireCase
{
    const char* label;
    juce::uint32 retiredAt;   // counter when A is replaced
    juce::uint32 laterBy;     // milliseconds until the next publication
    int blocksBetween;        // blocks the audio thread runs in between
    bool freed;
};

class Retirement : public ::testing::TestWithParam<RetireCase> {};

TEST_P (Retirement, KeepsAReplacedSampleForThreeSecondsAndTwoBlocks)
{
    const auto c = GetParam();
    ClockedHolder h;
    auto a = makeSample();
    std::weak_ptr<SampleData> watchA = a;

    // A is current for 1000 ms and five blocks before it is replaced. Neither may count towards
    // its release: one_block_only adds a sixth block and A must still be kept.
    h.now = c.retiredAt - 1000;
    h.holder.publish (std::move (a));
    h.runBlocks (5);
    h.now = c.retiredAt;
    h.holder.publish (makeSample()); // A retired
    ASSERT_EQ (h.holder.getNumRetired(), 1u);

    h.runBlocks (c.blocksBetween);
    h.now = c.retiredAt + c.laterBy; // unsigned: may wrap
    h.holder.publish (makeSample()); // B retired; A examined

    EXPECT_EQ (watchA.expired(), c.freed);
    // B was retired at this very moment and stays in either case, so the count is 1 without A and
    // 2 with it.
    EXPECT_EQ (h.holder.getNumRetired(), c.freed ? 1u : 2u);
}

// In the early wrap 0xFFFFFF00 + 0x200 becomes 0x100, yet the unsigned difference is still 0x200,
// or 512 ms, so A stays. The late wrap lands on 2745 with a difference of 3001, so A goes.
INSTANTIATE_TEST_SUITE_P (Cases, Retirement, ::testing::Values (
    RetireCase { "old_and_two_blocks", 10000, 3001, 2, true },
    RetireCase { "old_and_many_blocks", 10000, 60000, 100, true },
    RetireCase { "exactly_three_seconds", 10000, 3000, 2, false },
    RetireCase { "one_block_only", 10000, 3001, 1, false },
    RetireCase { "within_one_second", 10000, 900, 50, false },
    RetireCase { "no_blocks_however_old", 10000, 4000000000u, 0, false },
    RetireCase { "counter_wraps_early", 0xFFFFFF00u, 0x200u, 10, false },
    RetireCase { "counter_wraps_late", 0xFFFFFF00u, 3001, 10, true }),
    [] (const auto& p) { return std::string (p.param.label); });

TEST (SampleHolder, AudioThreadSeesThePublishedSample)
{
    SampleHolder holder;
    EXPECT_EQ (holder.beginBlock(), nullptr);
    EXPECT_EQ (holder.getCurrent(), nullptr);

    auto a = makeSample();
    holder.publish (a);
    EXPECT_EQ (holder.beginBlock(), a.get());
    EXPECT_EQ (holder.getCurrent(), a);
    EXPECT_EQ (holder.getNumRetired(), 0u);
}

TEST (SampleHolder, PublishingNothingRetiresTheOldSample)
{
    ClockedHolder h;
    auto a = makeSample();
    std::weak_ptr<SampleData> watchA = a;
    h.holder.publish (std::move (a));
    h.holder.publish (nullptr);

    EXPECT_EQ (h.holder.beginBlock(), nullptr);
    EXPECT_EQ (h.holder.getCurrent(), nullptr);
    EXPECT_EQ (h.holder.getNumRetired(), 1u);
    EXPECT_FALSE (watchA.expired());

    // Nothing published twice retires nothing more; the old entry goes when due.
    h.runBlocks (2);
    h.now += 3001;
    h.holder.publish (nullptr);
    EXPECT_EQ (h.holder.getNumRetired(), 0u);
    EXPECT_TRUE (watchA.expired());
}

TEST (SampleHolder, AnEditorCopyOutlivesTheRetiredEntry)
{
    ClockedHolder h;
    h.holder.publish (makeSample());
    auto editorCopy = h.holder.getCurrent();
    h.holder.publish (makeSample());
    h.runBlocks (2);
    h.now += 5000;
    h.holder.publish (makeSample());

    EXPECT_EQ (h.holder.getNumRetired(), 1u); // only the second sample
    // Dropping the entry gave up the holder's reference only; the editor's is now the last one and
    // keeps the buffer valid.
    EXPECT_EQ (editorCopy.use_count(), 1);
    EXPECT_EQ (editorCopy->buffer.getNumSamples(), 16);
}

// Each sample is retired by the next publication, at 1000, 2000, 3000 and 4000 ms, and the last by
// the null one at 5000. The ages are then 4000, 3000, 2000, 1000 and 0 ms, and only the first
// exceeds 3000.
TEST (SampleHolder, RetiredEntriesGoInOrderWithTheHolder)
{
    std::vector<std::weak_ptr<SampleData>> watched;
    {
        ClockedHolder h;
        for (int i = 0; i < 5; ++i)
        {
            auto s = makeSample();
            watched.push_back (s);
            h.holder.publish (std::move (s));
            h.now += 1000;
            h.runBlocks (1);
        }
        // Entries of 4 s ago and older are due; the younger ones stay.
        h.holder.publish (nullptr);
        EXPECT_TRUE (watched[0].expired());
        EXPECT_FALSE (watched[1].expired()); // retired 3 s ago
        EXPECT_EQ (h.holder.getNumRetired(), 4u);
    }
    // Destroying the holder releases the four remaining entries whatever their age.
    for (const auto& w : watched)
        EXPECT_TRUE (w.expired());
}
} // namespace
