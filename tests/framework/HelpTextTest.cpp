/*
 * Checks how a help text is found from an effect name and a parameter id: an exact id gives its
 * own row, otherwise the longest matching suffix decides, and a pair that matches nothing gives an
 * empty string.
 */
#include "framework/HelpText.h"

#include <gtest/gtest.h>

namespace
{
struct LookupCase
{
    const char* effect;
    const char* id;
    const char* text;
};

class HelpLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P (HelpLookup, FindsTheRowOrTheLongestSuffix)
{
    const auto& c = GetParam();
    EXPECT_EQ (ombrel::helpText (c.effect, c.id), juce::String (c.text));
}

// "premix" falls back to the text of "mix", while "xdmix", which also ends in "mix", must get the
// delay text of a longer match. Case counts in both names.
INSTANTIATE_TEST_SUITE_P (Cases, HelpLookup, ::testing::Values (
    LookupCase { "Vantrel", "cutoff", "Filter cutoff frequency" },
    LookupCase { "Vantrel", "l1rate", "Speed of LFO 1" },
    LookupCase { "Vantrel", "mix", "Balance between the live input and the processed signal" },
    LookupCase { "Vantrel", "l3rate", "Rhythm of the gate, synced to the host" },
    LookupCase { "Vantrel", "premix", "Balance between the live input and the processed signal" },
    LookupCase { "Vantrel", "xdmix", "Amount of delay" },
    LookupCase { "Vantrel", "xl2depth", "How much LFO 2 moves the amplitude" },
    LookupCase { "Vantrel", "Cutoff", "" },
    LookupCase { "Vantrel", "cutoffx", "" },
    LookupCase { "Vantrel", "x", "" },
    LookupCase { "Vantrel", "", "" },
    LookupCase { "vantrel", "cutoff", "" },
    LookupCase { "Other", "cutoff", "" },
    LookupCase { "", "mix", "" }));
} // namespace
