/*
 * Compares the note division table with a full copy of its names and lengths in quarter notes,
 * including their order, and checks that repeated calls return the same object.
 */
#include "framework/NoteDivisions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TEST (NoteDivisions, SeventeenRowsShortestFirst)
{
    struct Row { const char* name; double quarterNotes; };
    const Row expected[] = {
        { "1/64", 0.0625 }, { "1/32 T", 1.0 / 12.0 }, { "1/32", 0.125 }, { "1/16 T", 1.0 / 6.0 },
        { "1/16", 0.25 }, { "1/16 D", 0.375 }, { "1/8 T", 1.0 / 3.0 }, { "1/8", 0.5 },
        { "1/8 D", 0.75 }, { "1/4 T", 2.0 / 3.0 }, { "1/4", 1.0 }, { "1/4 D", 1.5 },
        { "1/2", 2.0 }, { "1/1", 4.0 }, { "2 bar", 8.0 }, { "4 bar", 16.0 }, { "8 bar", 32.0 },
    };
    const auto& table = ombrel::noteDivisions();
    ASSERT_EQ (table.size(), std::size (expected));
    for (size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_STREQ (table[i].name, expected[i].name) << i;
        // Exact equality works because both sides are simple fractions; a triplet is two thirds of
        // its plain note, as in 0.5 * 2 / 3 = 1 / 3.
        EXPECT_EQ (table[i].quarterNotes, expected[i].quarterNotes) << i;
    }
    EXPECT_EQ (&table, &ombrel::noteDivisions()) << "one table, built once";
    EXPECT_STREQ (table[(size_t) ombrel::defaultVaryRate].name, "1/1");
}
} // namespace
