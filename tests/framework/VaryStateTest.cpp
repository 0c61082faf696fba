/*
 * Checks the state behind Vary: which parameters can be moved, how a range and an offset change a
 * value, and how ranges and rate are read from and written to a VARY tree. Most tests set up the
 * state directly and call modulate, read or write without running audio, passing modulate their
 * own offset array. Ranges are stored by parameter index and limited to 0..0.5, with activeCount
 * holding how many are above 0. Reading replaces the whole state, and writing leaves out whatever
 * equals its default, so a missing property and a default value mean the same.
 */
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
using testsupport::FrameProcessor;
using Offsets = std::array<std::atomic<float>, ombrel::VaryState::maxEntries>;

// Atomics cannot be copied, so each slot is stored on its own. The tests declare Offsets without
// an initialiser and call this before modulate reads them.
void fill (Offsets& offsets, float value)
{
    for (auto& o : offsets)
        o.store (value);
}

//==============================================================================
TEST (VaryStateList, HoldsFloatAndIntegerParametersOnly)
{
    FrameProcessor p;
    const auto& v = p.varyState;
    // Bool and choice parameters keep their place as null entries. This keeps an entry's index
    // equal to the parameter's index, which ranges and offsets rely on.
    ASSERT_EQ (v.entries.size(), (size_t) FrameProcessor::numParameters);
    EXPECT_EQ (v.entries[FrameProcessor::steps], p.getParameter ("steps"));
    EXPECT_EQ (v.entries[FrameProcessor::level], p.getParameter ("level"));
    EXPECT_EQ (v.entries[FrameProcessor::toggle], nullptr);
    EXPECT_EQ (v.entries[FrameProcessor::mode], nullptr);
    EXPECT_EQ (v.entries[FrameProcessor::freq], p.getParameter ("freq"));
    EXPECT_TRUE (v.integerEntries[FrameProcessor::steps]);
    EXPECT_FALSE (v.integerEntries[FrameProcessor::level]);
    EXPECT_FALSE (v.integerEntries[FrameProcessor::freq]);

    EXPECT_EQ (v.indexOf ("steps"), 0);
    EXPECT_EQ (v.indexOf ("level"), 1);
    EXPECT_EQ (v.indexOf ("freq"), 4);
    EXPECT_EQ (v.indexOf ("toggle"), -1);
    EXPECT_EQ (v.indexOf ("mode"), -1);
    EXPECT_EQ (v.indexOf ("nope"), -1);
    // Ids are compared with case.
    EXPECT_EQ (v.indexOf ("Level"), -1);
}

/** An effect with more parameters than the Vary list can take. */
class ManyParameters : public ombrel::BaseProcessor
{
public:
    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        ombrel::ParameterLayout l;
        // The String built here lives until the end of this full expression, so its raw pointer is
        // valid during the call and not after it.
        for (int i = 0; i < 300; ++i)
            ombrel::addFloat (l, ("p" + juce::String (i)).toRawUTF8(), "P", 0.0f, 1.0f, 0.5f, "", -1.0f);
        return l;
    }
    ManyParameters() : BaseProcessor (layout(), "", {}, {}, 0.0) { setRateAndBufferSizeDetails (48000.0, 64); }
    void prepareToPlay (double, int) override {}
    void process (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

TEST (VaryStateList, StopsAt256Entries)
{
    ManyParameters p;
    auto& v = p.varyState;
    // The entry list still has one place per parameter, but places from index 256 on stay null and
    // cannot be modulated.
    ASSERT_EQ (v.entries.size(), 300u);
    EXPECT_NE (v.entries[255], nullptr);
    for (size_t i = 256; i < 300; ++i)
        EXPECT_EQ (v.entries[i], nullptr) << i;
    EXPECT_EQ (v.indexOf ("p255"), 255);
    EXPECT_EQ (v.indexOf ("p256"), -1);

    Offsets offsets;
    fill (offsets, 1.0f);
    // Offsets ends at index 255, so modulate must turn these indexes away before it touches the
    // array and return the value it was given.
    EXPECT_EQ (v.modulate (256, 0.25f, offsets.data()), 0.25f);
    EXPECT_EQ (v.modulate (299, 0.25f, offsets.data()), 0.25f);

    juce::ValueTree vary ("VARY");
    vary.setProperty ("p255", 0.5, nullptr);
    vary.setProperty ("p299", 0.5, nullptr);
    v.read (vary);
    // The range for p299 is dropped on reading, so it is neither counted here nor written out
    // below.
    EXPECT_EQ (v.activeCount.load(), 1);
    juce::ValueTree parent ("PARAMS");
    v.write (parent);
    const auto written = parent.getChildWithName ("VARY");
    EXPECT_EQ (written.getNumProperties(), 1);
    EXPECT_TRUE (written.hasProperty ("p255"));

    // Parameters past the list still work, unmodulated.
    for (int k = 0; k < 30; ++k)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }
    // For a parameter past the list the effective value is the very same atomic as the raw one, so
    // there is no second copy to keep up to date.
    EXPECT_EQ (p.getEffectiveValuePointer ("p299"), p.getParameterTree().getRawParameterValue ("p299"));
    EXPECT_EQ (p.getEffectiveValuePointer ("p299")->load(), 0.5f);
    EXPECT_NE (p.getEffectiveValuePointer ("p255")->load(), 0.5f);
}

//==============================================================================
struct ModulateCase
{
    const char* name;
    int index;
    float range;
    float offset;
    float value;
    float expected;
};

class VaryModulate : public ::testing::TestWithParam<ModulateCase> {};

TEST_P (VaryModulate, MovesTheValueByRangeTimesOffsetInNormalisedUnits)
{
    const auto& c = GetParam();
    FrameProcessor p;
    // The index 300 and the index -1 have no slot in ranges, so for them nothing is stored and
    // modulate alone has to cope. Index 10 has a slot and gets a range, yet its value must still
    // come back unchanged.
    if (c.index >= 0 && c.index < ombrel::VaryState::maxEntries)
        p.varyState.ranges[(size_t) c.index].store (c.range);
    Offsets offsets;
    fill (offsets, c.offset);
    // The value is normalised, moved by range x offset, held to 0..1 and converted back. For level
    // at 50 with range 0.25 and offset 1 that is 0.5 + 0.25 = 0.75, or 75.
    EXPECT_FLOAT_EQ (p.varyState.modulate (c.index, c.value, offsets.data()), c.expected);
}

// At the top, 0.9 + 0.5 x 0.8 = 1.3 is held to 1, which gives 100. Integers go to the nearest
// whole value after the move: 0.5 + 0.1 x 0.7 = 0.57 is 5.7 and becomes 6, while 0.5 - 0.1 x 0.2 =
// 0.48 is 4.8 and becomes 5. A range of 0 or below leaves the value alone.
INSTANTIATE_TEST_SUITE_P (Cases, VaryModulate, ::testing::Values (
    ModulateCase { "FullUp", FrameProcessor::level, 0.5f, 1.0f, 50.0f, 100.0f },
    ModulateCase { "FullDown", FrameProcessor::level, 0.5f, -1.0f, 50.0f, 0.0f },
    ModulateCase { "QuarterUp", FrameProcessor::level, 0.25f, 1.0f, 50.0f, 75.0f },
    ModulateCase { "ClampedAtTheTop", FrameProcessor::level, 0.5f, 0.8f, 90.0f, 100.0f },
    ModulateCase { "ClampedAtTheBottom", FrameProcessor::level, 0.5f, -0.8f, 10.0f, 0.0f },
    ModulateCase { "ValueOutsideTheRangeIsSnapped", FrameProcessor::level, 0.1f, 1.0f, 150.0f, 100.0f },
    ModulateCase { "ZeroOffsetKeepsTheValue", FrameProcessor::level, 0.5f, 0.0f, 37.25f, 37.25f },
    ModulateCase { "ZeroRangeKeepsTheValue", FrameProcessor::level, 0.0f, 1.0f, 37.25f, 37.25f },
    ModulateCase { "NegativeRangeKeepsTheValue", FrameProcessor::level, -0.5f, 1.0f, 37.25f, 37.25f },
    ModulateCase { "SkewFullDown", FrameProcessor::freq, 0.5f, -1.0f, 1000.0f, 20.0f },
    ModulateCase { "IntegerRoundsToWhole", FrameProcessor::steps, 0.1f, 0.7f, 5.0f, 6.0f },
    ModulateCase { "IntegerRoundsDown", FrameProcessor::steps, 0.1f, -0.2f, 5.0f, 5.0f },
    ModulateCase { "IntegerFullUp", FrameProcessor::steps, 0.5f, 1.0f, 5.0f, 10.0f },
    ModulateCase { "BoolIsNeverMoved", FrameProcessor::toggle, 0.5f, 1.0f, 0.0f, 0.0f },
    ModulateCase { "ChoiceIsNeverMoved", FrameProcessor::mode, 0.5f, 1.0f, 1.0f, 1.0f },
    ModulateCase { "IndexBeyondTheList", 10, 0.5f, 1.0f, 3.0f, 3.0f },
    ModulateCase { "IndexAbove255", 300, 0.5f, 1.0f, 3.0f, 3.0f },
    ModulateCase { "NegativeIndex", -1, 0.5f, 1.0f, 3.0f, 3.0f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (VaryModulate, GoesThroughTheParametersSkew)
{
    FrameProcessor p;
    p.varyState.ranges[FrameProcessor::freq].store (0.25f);
    Offsets offsets;
    fill (offsets, 1.0f);
    // 1000 Hz sits at the middle of 20 .. 20000; a quarter of the travel up is
    // 20 + 19980 x 0.75^(1 / 0.229905).
    const float expected = 20.0f + 19980.0f * std::pow (0.75f, 1.0f / 0.229905f);
    // Expected is about 5737 Hz, where a linear move by a quarter of the span would give 5995. The
    // tolerance is relative because the skew in the formula is rounded to six digits.
    EXPECT_NEAR (p.varyState.modulate (FrameProcessor::freq, 1000.0f, offsets.data()), expected, expected * 1.0e-4f);
    // Half an offset downwards is 0.5 - 0.25 x 0.5 = 0.375 of the travel, about 300 Hz.
    fill (offsets, -0.5f);
    const float down = 20.0f + 19980.0f * std::pow (0.375f, 1.0f / 0.229905f);
    EXPECT_NEAR (p.varyState.modulate (FrameProcessor::freq, 1000.0f, offsets.data()), down, down * 1.0e-4f);
}

//==============================================================================
struct ReadCase
{
    const char* name;
    const char* property;
    // A var lets one table hold numbers, integers and text, the forms a property can have in a
    // tree.
    juce::var value;
    // Slot expected to hold the range; -1 matches no slot, so the whole array must then be 0.
    int index;
    float expectedRange;
};

class VaryRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P (VaryRead, ClampsEachRangeToZeroToHalf)
{
    const auto& c = GetParam();
    FrameProcessor p;
    juce::ValueTree vary ("VARY");
    vary.setProperty (c.property, c.value, nullptr);
    p.varyState.read (vary);
    // Goes through the whole array, so a range stored under a wrong index is found as well.
    for (int i = 0; i < ombrel::VaryState::maxEntries; ++i)
        EXPECT_EQ (p.varyState.ranges[(size_t) i].load(), i == c.index ? c.expectedRange : 0.0f) << i;
    EXPECT_EQ (p.varyState.activeCount.load(), c.expectedRange > 0.0f ? 1 : 0);
    // The tree has no rv_rate property, which means the default rate of 13.
    EXPECT_EQ (p.varyState.rate.load(), 13);
}

// Text counts as a number because a ValueTree restored from XML holds its properties as strings.
// NaN needs its own treatment, as it compares false with both limits and would pass a plain clamp.
// 1.0e300 does not fit in a float, so limiting has to cope with values of that size.
INSTANTIATE_TEST_SUITE_P (Cases, VaryRead, ::testing::Values (
    ReadCase { "InRange", "level", 0.25, FrameProcessor::level, 0.25f },
    ReadCase { "AboveHalfIsHalf", "level", 0.8, FrameProcessor::level, 0.5f },
    ReadCase { "NegativeIsZero", "level", -0.1, FrameProcessor::level, 0.0f },
    ReadCase { "HugeIsHalf", "freq", 1.0e300, FrameProcessor::freq, 0.5f },
    ReadCase { "NaNIsZero", "freq", std::numeric_limits<double>::quiet_NaN(), FrameProcessor::freq, 0.0f },
    ReadCase { "TextNumber", "steps", "0.3", FrameProcessor::steps, 0.3f },
    ReadCase { "TextWithoutNumberIsZero", "steps", "wide", FrameProcessor::steps, 0.0f },
    ReadCase { "IntegerOneIsHalf", "steps", 1, FrameProcessor::steps, 0.5f },
    ReadCase { "BoolTakesNoRange", "toggle", 0.3, FrameProcessor::toggle, 0.0f },
    ReadCase { "ChoiceTakesNoRange", "mode", 0.3, FrameProcessor::mode, 0.0f },
    ReadCase { "UnknownIdIsIgnored", "nope", 0.3, -1, 0.0f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

struct RateCase
{
    const char* name;
    juce::var value;
    int expected;
};

class VaryReadRate : public ::testing::TestWithParam<RateCase> {};

TEST_P (VaryReadRate, ClampsTheRateToTheTable)
{
    const auto& c = GetParam();
    FrameProcessor p;
    // Differs from the default and from each expected result, so a rate that read leaves untouched
    // makes the case fail.
    p.varyState.rate.store (2);
    juce::ValueTree vary ("VARY");
    vary.setProperty ("rv_rate", c.value, nullptr);
    p.varyState.read (vary);
    EXPECT_EQ (p.varyState.rate.load(), c.expected);
}

// Fractions are cut, not rounded: 12.7 gives 12. The limit has to come before the conversion to
// int: the low 32 bits of 2^40 are all 0, so narrowing first would give rate 0 and not 16. NaN has
// no nearest rate and yields the default.
INSTANTIATE_TEST_SUITE_P (Cases, VaryReadRate, ::testing::Values (
    RateCase { "InRange", 5, 5 },
    RateCase { "Above16Is16", 99, 16 },
    RateCase { "NegativeIs0", -3, 0 },
    RateCase { "Text", "7", 7 },
    RateCase { "Fraction", 12.7, 12 },
    RateCase { "HugeIs16", 1.0e300, 16 },
    RateCase { "HugeNegativeIs0", -1.0e300, 0 },
    RateCase { "Int64Is16", (juce::int64) 1 << 40, 16 },
    RateCase { "NaNIsTheDefault", std::numeric_limits<double>::quiet_NaN(), 13 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (VaryRead, AMissingOrEmptyChildResetsEverything)
{
    FrameProcessor p;
    for (const auto& tree : { juce::ValueTree(), juce::ValueTree ("VARY") })
    {
        // Set again in each pass, so the second tree also has old ranges and an old rate to clear.
        p.setRange (FrameProcessor::level, 0.4f);
        p.setRange (FrameProcessor::freq, 0.2f);
        p.varyState.rate.store (3);
        p.varyState.read (tree);
        for (int i = 0; i < ombrel::VaryState::maxEntries; ++i)
            EXPECT_EQ (p.varyState.ranges[(size_t) i].load(), 0.0f);
        EXPECT_EQ (p.varyState.rate.load(), 13);
        EXPECT_EQ (p.varyState.activeCount.load(), 0);
    }
}

TEST (VaryRead, CountsTheActiveRanges)
{
    FrameProcessor p;
    juce::ValueTree vary ("VARY");
    vary.setProperty ("steps", 0.1, nullptr);
    // A property that is present with the value 0 is not an active range, so three ids give a
    // count of 2.
    vary.setProperty ("level", 0.0, nullptr);
    vary.setProperty ("freq", 0.7, nullptr);
    vary.setProperty ("rv_rate", 4, nullptr);
    p.varyState.read (vary);
    EXPECT_EQ (p.varyState.activeCount.load(), 2);
    EXPECT_EQ (p.varyState.ranges[FrameProcessor::steps].load(), 0.1f);
    EXPECT_EQ (p.varyState.ranges[FrameProcessor::freq].load(), 0.5f);
    EXPECT_EQ (p.varyState.rate.load(), 4);
}

//==============================================================================
TEST (VaryWrite, WithNoRangesAndTheDefaultRateAppendsAnEmptyElement)
{
    FrameProcessor p;
    juce::ValueTree parent ("PARAMS");
    parent.appendChild (juce::ValueTree ("PARAM"), nullptr);
    // The element is appended even with nothing to store, behind the children that are already
    // there.
    p.varyState.write (parent);
    ASSERT_EQ (parent.getNumChildren(), 2);
    const auto vary = parent.getChild (1);
    EXPECT_EQ (vary.getType().toString(), juce::String ("VARY"));
    EXPECT_EQ (vary.getNumProperties(), 0);
    EXPECT_EQ (vary.getNumChildren(), 0);
    EXPECT_EQ (vary.createXml()->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()), juce::String ("<VARY/>"));
}

TEST (VaryWrite, WritesOnlyActiveRangesAndANonDefaultRate)
{
    FrameProcessor p;
    p.setRange (FrameProcessor::freq, 0.5f);
    p.setRange (FrameProcessor::level, 0.3f);
    p.varyState.rate.store (4);

    juce::ValueTree parent ("PARAMS");
    parent.appendChild (juce::ValueTree ("PARAM"), nullptr);
    // An earlier VARY element with a range that is no longer active. It must be replaced as a
    // whole; merging would bring the range for steps back.
    juce::ValueTree old ("VARY");
    old.setProperty ("steps", 0.2, nullptr);
    parent.appendChild (old, nullptr);
    parent.appendChild (juce::ValueTree ("EXTRA"), nullptr);

    p.varyState.write (parent);

    // Still three children: the old element is gone, EXTRA has moved up to index 1 and the new
    // element stands last.
    ASSERT_EQ (parent.getNumChildren(), 3);
    EXPECT_EQ (parent.getChild (0).getType().toString(), juce::String ("PARAM"));
    EXPECT_EQ (parent.getChild (1).getType().toString(), juce::String ("EXTRA"));
    const auto vary = parent.getChild (2);
    ASSERT_EQ (vary.getType().toString(), juce::String ("VARY"));

    ASSERT_EQ (vary.getNumProperties(), 3);
    // The order follows the parameter index and not the order in which the ranges were set, with
    // the rate at the end.
    EXPECT_EQ (vary.getPropertyName (0).toString(), juce::String ("level"));
    EXPECT_EQ (vary.getPropertyName (1).toString(), juce::String ("freq"));
    EXPECT_EQ (vary.getPropertyName (2).toString(), juce::String ("rv_rate"));
    EXPECT_TRUE (vary["level"].isDouble());
    // The float is widened to double as it stands, so the stored number is (double) 0.3f, which
    // differs from the double 0.3.
    EXPECT_EQ ((double) vary["level"], (double) 0.3f);
    EXPECT_EQ ((double) vary["freq"], 0.5);
    EXPECT_TRUE (vary["rv_rate"].isInt());
    EXPECT_EQ ((int) vary["rv_rate"], 4);
}

TEST (VaryWrite, RateThirteenIsLeftOut)
{
    FrameProcessor p;
    p.setRange (FrameProcessor::steps, 0.125f);
    juce::ValueTree parent ("PARAMS");
    p.varyState.write (parent);
    const auto vary = parent.getChildWithName ("VARY");
    EXPECT_EQ (vary.getNumProperties(), 1);
    EXPECT_FALSE (vary.hasProperty ("rv_rate"));
    // 0.125 is exact in both float and double, so it can be compared with the plain literal.
    EXPECT_EQ ((double) vary["steps"], 0.125);
}

TEST (VaryWrite, ReadsBackWhatItWrote)
{
    FrameProcessor a, b;
    a.setRange (FrameProcessor::steps, 0.1f);
    a.setRange (FrameProcessor::freq, 0.45f);
    // Rate 0 is a real setting and has to be written: left out, it would be read back as 13.
    a.varyState.rate.store (0);
    juce::ValueTree parent ("PARAMS");
    a.varyState.write (parent);
    b.varyState.read (parent.getChildWithName ("VARY"));
    // Exact equality holds because a float survives the way to double and back without loss. Slots
    // that were not written must come back as 0.
    for (int i = 0; i < ombrel::VaryState::maxEntries; ++i)
        EXPECT_EQ (b.varyState.ranges[(size_t) i].load(), a.varyState.ranges[(size_t) i].load()) << i;
    EXPECT_EQ (b.varyState.rate.load(), 0);
    EXPECT_EQ (b.varyState.activeCount.load(), 2);
}
} // namespace
