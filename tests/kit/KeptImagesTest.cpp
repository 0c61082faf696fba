// Module-wide image caches bounded by count and bytes: the sizes in use stay, the oldest unused
// go once the bytes pass the budget, the newest stays, and the count bound holds regardless.
#include "kit/KeptImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

namespace
{
// The cache is handed nothing but this type, so it reaches the picture through the image member;
// the id lets the tests tell entries apart.
struct Kept
{
    int id = 0;
    juce::Image image;
};

/** 10 × 10 ARGB: 400 bytes. */
juce::Image hundredPixels()
{
    // The software type is asked for by name so that the pixels lie in plain memory, 40 bytes a
    // row, whatever image type the platform would prefer.
    return juce::Image (juce::Image::ARGB, 10, 10, true, juce::SoftwareImageType());
}

struct BudgetCase
{
    // Also becomes the last part of the test's name, where GoogleTest takes letters and digits and
    // wants each name once.
    const char* name;
    size_t count, budget;
    int added;
    std::vector<int> held; // ids the test keeps a copy of, as an open editor keeps what it shows
    // The ids expected to remain, oldest first, as entries() lists them.
    std::vector<int> left;
};

void PrintTo (const BudgetCase& c, std::ostream* os)
{
    *os << c.name;
}

class KeptImagesBudget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P (KeptImagesBudget, KeepsTheImagesInUseAndTheNewestWithinTheBounds)
{
    const auto& c = GetParam();
    rv::KeptImages<Kept> images (c.count, c.budget);
    std::vector<juce::Image> holding;
    for (int id = 0; id < c.added; ++id)
    {
        const auto& added = images.add ({ id, hundredPixels() });
        EXPECT_EQ (added.id, id);
        // A juce::Image is a counted reference, so this copy shares the pixels with the cache's
        // entry and marks them as in use.
        if (std::find (c.held.begin(), c.held.end(), id) != c.held.end())
            holding.push_back (added.image);
    }
    std::vector<int> left;
    for (const auto& entry : images.entries())
        left.push_back (entry.id);
    EXPECT_EQ (left, c.left);
    EXPECT_EQ (images.bytes(), 400 * c.left.size());
}

// In aSizeInUseStays the third image makes 1200 bytes against 1000; 0 is held, so 1 goes, and the
// fourth image then pushes out 2. In the last case the count of 3 drops 0 and 1 although both are
// held.
INSTANTIATE_TEST_SUITE_P (
    Cases, KeptImagesBudget,
    ::testing::Values (BudgetCase { "withinTheBudgetAllStay", 25, 4000, 5, {}, { 0, 1, 2, 3, 4 } },
                       BudgetCase { "beyondItTheOldestGo", 25, 1000, 4, {}, { 2, 3 } },
                       BudgetCase { "aSizeInUseStays", 25, 1000, 4, { 0 }, { 0, 3 } },
                       BudgetCase { "sizesInUseStayBeyondTheBudget", 25, 500, 3, { 0, 1, 2 }, { 0, 1, 2 } },
                       BudgetCase { "theNewestStaysAloneOverTheBudget", 25, 100, 2, {}, { 1 } },
                       BudgetCase { "theCountBoundHoldsForSizesInUse", 3, 100000, 5, { 0, 1, 2, 3, 4 }, { 2, 3, 4 } }),
    [] (const auto& p) { return std::string (p.param.name); });

TEST (KeptImagesBudget, TrimmingLetsTheNewestGoTooOnceNothingHoldsIt)
{
    rv::KeptImages<Kept> images (25, 300);
    auto shown = images.add ({ 0, hundredPixels() }).image;
    ASSERT_EQ (images.entries().size(), 1u) << "the newest stays over the budget";
    // Unlike add, trim does not spare the newest entry; here the copy in shown alone keeps it.
    // Once that copy is cleared, the 400 bytes over the budget of 300 can go.
    images.trim();
    ASSERT_EQ (images.entries().size(), 1u) << "the one shown stays";
    shown = {};
    images.trim();
    EXPECT_TRUE (images.entries().empty());
}

TEST (KeptImagesBudget, ANullImageTakesNoBytesAndAHitMovesNothing)
{
    rv::KeptImages<Kept> images (25, 1000);
    images.add ({ 0, {} });
    images.add ({ 1, hundredPixels() });
    EXPECT_EQ (images.bytes(), 400u);
    const auto* found = images.find ([] (const Kept& k) { return k.id == 0; });
    ASSERT_NE (found, nullptr);
    // The hit is still the first entry, so a lookup does not renew an image's age.
    EXPECT_EQ (found, &images.entries().front());
    EXPECT_EQ (images.find ([] (const Kept& k) { return k.id == 7; }), nullptr);
}
} // namespace
