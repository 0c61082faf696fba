// The knob body cache: sizes clamped, 49 sizes kept and then forgotten, images that outlive it.
#include "KnobBodyCache.h"
#include "kit/KeptImages.h"
#include "kit/KnobBody.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
TEST (KnobBodyImage, SizesAreClampedToEightTo1024)
{
    struct Case
    {
        int asked, made;
    };
    const Case cases[] = { { 5, 8 }, { 0, 8 }, { -40, 8 }, { std::numeric_limits<int>::min(), 8 }, { 8, 8 },
                           { 60, 60 }, { 1024, 1024 }, { 2000, 1024 }, { std::numeric_limits<int>::max(), 1024 } };
    for (const auto& c : cases)
    {
        const auto image = rv::knobBodyImage (c.asked);
        EXPECT_EQ (image.getWidth(), c.made) << c.asked;
        EXPECT_EQ (image.getHeight(), c.made) << c.asked;
        // The uncached maker gets the raw size too, so it has to clamp on its own and can't lean
        // on knobBodyImage.
        EXPECT_EQ (rv::makeKnobBody (c.asked).getWidth(), c.made) << c.asked;
    }
}

TEST (KnobBodyImage, TheCacheKeepsFortyNineSizesAndTheFiftiethEmptiesItFirst)
{
    const int first = kit_testing::emptyKnobBodyCache();
    ASSERT_GT (first, 0);

    // A juce::Image shares its pixels by reference count, so this copy keeps the block alive, and
    // the getPixelData comparisons below tell the cached image from one painted anew.
    const auto kept = rv::knobBodyImage (first);
    const auto pixel = kept.getPixelAt (first / 2, first / 2);
    ASSERT_GT (pixel.getAlpha(), 0);

    // Asks for 101 to 148, 48 new sizes that make 49 together with first; first is 400 or more, so
    // it can't coincide with one of them.
    for (int i = 1; i < 49; ++i)
        rv::knobBodyImage (100 + i);
    EXPECT_EQ (rv::knobBodyCacheSize(), 49);
    EXPECT_EQ (rv::knobBodyImage (first).getPixelData(), kept.getPixelData()) << "still cached";
    EXPECT_EQ (rv::knobBodyCacheSize(), 49);

    rv::knobBodyImage (99); // the fiftieth
    EXPECT_EQ (rv::knobBodyCacheSize(), 1);
    EXPECT_EQ (kept.getPixelAt (first / 2, first / 2), pixel) << "an image taken before the clear keeps its pixels";
    // kept still holds the old block, so a new image can't land at the same address and a
    // differing pointer proves a repaint.
    EXPECT_NE (rv::knobBodyImage (first).getPixelData(), kept.getPixelData()) << "made again";
    EXPECT_EQ (rv::knobBodyCacheSize(), 2);
}

TEST (KnobBodyImage, TheBodyFillsItsDiscAndLeavesTheCornersClear)
{
    for (const int size : { 8, 60, 97, 300 })
    {
        for (const auto& image : { rv::knobBodyImage (size), rv::makeKnobBody (size) })
        {
            EXPECT_EQ (image.getPixelAt (size / 2, size / 2).getAlpha(), 255) << size;
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << size;
            EXPECT_EQ (image.getPixelAt (size - 1, size - 1).getAlpha(), 0) << size;
        }
    }
}
} // namespace

namespace
{
TEST (KnobBodyImage, LargeSizesBeyondTheBudgetLetTheOldestGo)
{
    ASSERT_GT (kit_testing::emptyKnobBodyCache(), 0);
    // 1024 px bodies take 4 MB each: twenty pass the 64 MB budget.
    const auto first = rv::knobBodyImage (1024); // kept by this test, as a knob being painted would
    // Twenty sizes, 1023 down to 1004. With 1024 and the size left by the emptying they would make
    // 22 entries if none were dropped, hence the bound of 22 below.
    for (int size = 1023; size > 1003; --size)
        rv::knobBodyImage (size);
    EXPECT_LE (rv::knobBodyCacheBytes(), rv::keptImageBudget);
    EXPECT_LT (rv::knobBodyCacheSize(), 22);
    // The same pixel block means 1024 was not dropped, though it was asked for before the other
    // twenty.
    EXPECT_EQ (rv::knobBodyImage (1024).getPixelData(), first.getPixelData()) << "the size in use stays";
    EXPECT_NE (rv::knobBodyImage (1023).getWidth(), 0);
}
} // namespace
