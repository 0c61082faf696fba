/*
 * Checks the helpers that build an effect's parameters and turn their values into text and back.
 * Tables of cases call formatValue and parseValue directly; other tests build a real parameter
 * through addFloat, addChoice or addBool, put it on a test processor and read it through JUCE's
 * own interface. That second path covers what the direct calls cannot: the skewed mapping between
 * 0..1 and real values, the limiting of typed values to the range, and the attributes a host sees.
 * The last tests pin the order of the choice lists, which a choice parameter refers to by index.
 */
#include "tests/support/TestProcessor.h"

#include "framework/NoteDivisions.h"
#include "framework/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
struct TextCase
{
    float value;
    const char* unit;
    const char* text;
};

class ValueText : public ::testing::TestWithParam<TextCase> {};

TEST_P (ValueText, MatchesTheTable)
{
    const auto& c = GetParam();
    EXPECT_EQ (ombrel::formatValue (c.value, c.unit), juce::String (c.text));
}

// The switch to kHz comes at 1000 Hz exactly: 999.5 still reads as Hz, 1000 becomes "1.00 kHz".
// Other units have no such switch, and an empty unit adds no trailing space.
INSTANTIATE_TEST_SUITE_P (Table, ValueText, ::testing::Values (
    TextCase { 20.0f, "Hz", "20.0 Hz" },
    TextCase { 440.0f, "Hz", "440 Hz" },
    TextCase { 999.5f, "Hz", "999.5 Hz" },
    TextCase { 1000.0f, "Hz", "1.00 kHz" },
    TextCase { 20000.0f, "Hz", "20.00 kHz" },
    TextCase { 0.707f, "", "0.71" },
    TextCase { -12.0f, "st", "-12.0 st" },
    TextCase { -0.004f, "dB", "0.00 dB" },
    TextCase { 4.0f, "ms", "4.00 ms" },
    TextCase { 123.4567f, "ms", "123.457 ms" },
    TextCase { 100.0f, "%", "100 %" }));
} // namespace

namespace
{
/** One float parameter with id "x" built by addFloat, on a processor of its own. */
struct OneFloat
{
    // The layout is built inside a lambda because the processor needs it finished at construction.
    // The parameter is then looked up by id and cast to its concrete type, so a helper that added
    // another type would leave a null pointer here.
    OneFloat (float min, float max, float def, const char* unit, float centre)
        : processor ([&] {
              ombrel::ParameterLayout layout;
              ombrel::addFloat (layout, "x", "X", min, max, def, unit, centre);
              return layout;
          }()),
          parameter (*dynamic_cast<juce::AudioParameterFloat*> (processor.getParameter ("x"))),
          ranged (parameter)
    {
    }

    // The processor owns the parameter and has to stay declared first: members are initialised in
    // declaration order, and both references below are bound to an object that lives inside it.
    testsupport::TestProcessor processor;
    juce::AudioParameterFloat& parameter;
    juce::RangedAudioParameter& ranged; ///< the public face of the parameter (getText and friends)
};

TEST (ValueText, TheParameterUsesItAndIgnoresTheLength)
{
    OneFloat cutoff (20.0f, 20000.0f, 20000.0f, "Hz", 1000.0f);
    // The second argument of getText is a maximum length. A limit of 2 would cut "20.0 Hz" down to
    // "20", so the full text shows that the limit is not applied.
    EXPECT_EQ (cutoff.ranged.getText (0.0f, 2), juce::String ("20.0 Hz"));
    EXPECT_EQ (cutoff.ranged.getText (1.0f, 2), juce::String ("20.00 kHz"));
    EXPECT_EQ (cutoff.parameter.getCurrentValueAsText(), juce::String ("20.00 kHz"));

    // A centre of -1 means no skew, even here where -1 lies inside the range. The mapping stays
    // linear: 0.25 gives -24 + 0.25 * 48 = -12.
    OneFloat pitch (-24.0f, 24.0f, 0.0f, "st", -1.0f);
    EXPECT_EQ (pitch.ranged.getText (0.25f, 1), juce::String ("-12.0 st"));

    OneFloat amount (0.0f, 100.0f, 0.0f, "%", -1.0f);
    EXPECT_EQ (amount.ranged.getText (1.0f, 0), juce::String ("100 %"));

    OneFloat reso (0.5f, 10.0f, 0.707f, "", 2.0f);
    EXPECT_EQ (reso.parameter.getCurrentValueAsText(), juce::String ("0.71"));
}

TEST (ValueText, NeverShowsMinusZero)
{
    // These values round to zero at two decimals, and the sign has to go with the digits. -0.0051
    // is the first case that rounds away from zero, to -0.01, and so keeps its minus.
    for (const float v : { -0.0f, -0.001f, -0.0049f, 0.0049f })
        EXPECT_EQ (ombrel::formatValue (v, "dB"), juce::String ("0.00 dB")) << v;
    EXPECT_EQ (ombrel::formatValue (-0.0051f, "dB"), juce::String ("-0.01 dB"));
}

struct DecimalsCase
{
    float value;
    const char* unit;
    const char* text;
};

class ValueTextDecimals : public ::testing::TestWithParam<DecimalsCase> {};

TEST_P (ValueTextDecimals, DependOnTheSize)
{
    const auto& c = GetParam();
    EXPECT_EQ (ombrel::formatValue (c.value, c.unit), juce::String (c.text));
}

// The size without its sign picks the precision: two decimals below 10, one below 100, and from
// 100 up to six significant digits without trailing zeros, so 250 stays "250" and a million turns
// into "1e+06". Kilohertz texts keep two decimals at any size shown here, as in "12.35 kHz".
INSTANTIATE_TEST_SUITE_P (Cases, ValueTextDecimals, ::testing::Values (
    DecimalsCase { 9.99f, "s", "9.99 s" },
    DecimalsCase { 10.0f, "s", "10.0 s" },
    DecimalsCase { 99.94f, "%", "99.9 %" },
    DecimalsCase { 250.0f, "ms", "250 ms" },
    DecimalsCase { -250.5f, "", "-250.5" },
    DecimalsCase { 999.0f, "Hz", "999 Hz" },
    DecimalsCase { -1500.0f, "Hz", "-1.50 kHz" },
    DecimalsCase { 12345.0f, "Hz", "12.35 kHz" },
    DecimalsCase { 1500.0f, "ms", "1500 ms" },
    DecimalsCase { 1.0e6f, "ms", "1e+06 ms" },
    DecimalsCase { 0.02f, "Hz", "0.02 Hz" }));

//==============================================================================
struct ParseCase
{
    const char* text;
    float expected;
};

class TextToValue : public ::testing::TestWithParam<ParseCase> {};

TEST_P (TextToValue, ReadsKilohertzAndIsBroughtIntoRange)
{
    const auto& c = GetParam();
    OneFloat cutoff (20.0f, 20000.0f, 20000.0f, "Hz", 1000.0f);
    const float normalised = cutoff.ranged.getValueForText (c.text);
    // The value makes a round trip through the skewed 0..1 scale, which costs some float
    // precision, so the tolerance is relative: 0.2 Hz at 20 kHz, 0.0002 Hz at 20 Hz.
    EXPECT_NEAR (cutoff.parameter.convertFrom0to1 (normalised), c.expected, c.expected * 1.0e-5f) << c.text;
}

// Text without a number parses as 0 and is then raised to the minimum of 20, just like "-300". "30
// kHz" and "5e4" (50000) are lowered to the maximum.
INSTANTIATE_TEST_SUITE_P (Cutoff, TextToValue, ::testing::Values (
    ParseCase { "20.00 kHz", 20000.0f },
    ParseCase { "2 kHz", 2000.0f },
    ParseCase { "1.00 kHz", 1000.0f },
    ParseCase { "  2.5kHz  ", 2500.0f },
    ParseCase { "440", 440.0f },
    ParseCase { "440 Hz", 440.0f },
    ParseCase { "999.5 Hz", 999.5f },
    ParseCase { "no number", 20.0f },
    ParseCase { "", 20.0f },
    ParseCase { "-300", 20.0f },
    ParseCase { "30 kHz", 20000.0f },
    ParseCase { "5e4", 20000.0f }));

// Calls parseValue without a parameter around it, so no range applies and 0 for unreadable text
// stays visible. The kHz suffix is case-sensitive: "2 KHZ" reads as plain 2.
TEST (TextToValue, ReadsTheNumberAtTheStart)
{
    EXPECT_EQ (ombrel::parseValue ("2 kHz", "Hz"), 2000.0f);
    EXPECT_EQ (ombrel::parseValue ("20.00 kHz", "Hz"), 20000.0f);
    EXPECT_EQ (ombrel::parseValue ("440", "Hz"), 440.0f);
    EXPECT_EQ (ombrel::parseValue ("no number", "Hz"), 0.0f);
    EXPECT_EQ (ombrel::parseValue ("kHz", "Hz"), 0.0f);
    EXPECT_EQ (ombrel::parseValue ("-12.0 st", "st"), -12.0f);
    EXPECT_EQ (ombrel::parseValue ("2 kHz", "ms"), 2.0f) << "only an Hz parameter reads kHz";
    EXPECT_EQ (ombrel::parseValue ("2 KHZ", "Hz"), 2.0f);
}

TEST (TextToValue, EveryKilohertzTextReadsBackAsTheValueItShows)
{
    for (float v = 1000.0f; v <= 20000.0f; v += 137.3f)
    {
        const auto text = ombrel::formatValue (v, "Hz");
        ASSERT_TRUE (text.endsWith (" kHz")) << text;
        EXPECT_EQ (ombrel::formatValue (ombrel::parseValue (text, "Hz"), "Hz"), text);
        // Two decimals of a kHz value are steps of 10 Hz, so the shown text can be up to 5 Hz off.
        // 1137.3 Hz shows as "1.14 kHz" and reads back as 1140.
        EXPECT_NEAR (ombrel::parseValue (text, "Hz"), v, 5.0f) << text;
    }
}

//==============================================================================
TEST (AddFloat, SkewPutsTheCentreAtTheMiddle)
{
    struct Case { float min, max, centre; };
    for (const auto& c : { Case { 20.0f, 20000.0f, 1000.0f }, Case { 1.0f, 500.0f, 40.0f }, Case { 0.5f, 10.0f, 2.0f },
                           Case { 0.02f, 20.0f, 1.0f }, Case { 0.3f, 20.0f, 3.0f }, Case { 2.0f, 50.0f, 12.0f },
                           Case { 0.0f, 1.0f, 0.9f } })
    {
        OneFloat f (c.min, c.max, c.min, "", c.centre);
        const auto& r = f.parameter.getNormalisableRange();
        EXPECT_NEAR (r.convertFrom0to1 (0.5f), c.centre, c.centre * 1.0e-5f) << c.min << ".." << c.max;
        EXPECT_NEAR (r.convertTo0to1 (c.centre), 0.5f, 1.0e-6f);
        // JUCE maps 0..1 to the range through proportion ^ (1 / skew), so this skew sends 0.5 to
        // the centre. For 20..20000 with centre 1000 the share is 980 / 19980 = 0.049, which gives
        // a skew of about 0.23.
        EXPECT_EQ (r.skew, std::log (0.5f) / std::log ((c.centre - c.min) / (c.max - c.min)));
        EXPECT_EQ (r.interval, 0.0f);
        EXPECT_FALSE (r.symmetricSkew);
        EXPECT_EQ (r.start, c.min);
        EXPECT_EQ (r.end, c.max);
    }
}

TEST (AddFloat, ACentreAtOrOutsideTheEndsLeavesItLinear)
{
    // Both ends are included because their shares of 0 and 1 have no usable skew: log (0) is
    // infinite and log (1) would be a division by zero. The linear midpoint is 20 + 19980 / 2 =
    // 10010.
    for (const float centre : { -1.0f, 20.0f, 20000.0f, 30000.0f, 5.0f })
    {
        OneFloat f (20.0f, 20000.0f, 20.0f, "Hz", centre);
        const auto& r = f.parameter.getNormalisableRange();
        EXPECT_EQ (r.skew, 1.0f) << centre;
        EXPECT_FLOAT_EQ (r.convertFrom0to1 (0.5f), 10010.0f) << centre;
    }
}

TEST (AddFloat, KeepsJucesDefaultAttributes)
{
    OneFloat f (0.0f, 100.0f, 65.0f, "%", -1.0f);
    auto& p = f.parameter;
    EXPECT_EQ (p.getParameterID(), juce::String ("x"));
    EXPECT_EQ (p.getVersionHint(), 1);
    EXPECT_EQ (p.getName (100), juce::String ("X"));
    // The label stays empty although the unit is "%": the unit is part of the value text, and a
    // host that appends the label would otherwise show it twice.
    EXPECT_EQ (p.getLabel(), juce::String());
    EXPECT_TRUE (p.isAutomatable());
    EXPECT_FALSE (p.isMetaParameter());
    EXPECT_FALSE (p.isOrientationInverted());
    EXPECT_EQ (p.getCategory(), juce::AudioProcessorParameter::genericParameter);
    EXPECT_FLOAT_EQ (p.get(), 65.0f);
    EXPECT_FLOAT_EQ (f.ranged.convertFrom0to1 (f.ranged.getDefaultValue()), 65.0f);
}

TEST (AddChoiceAndBool, UseJucesTextsAndTheVersionHint)
{
    testsupport::TestProcessor p ([] {
        ombrel::ParameterLayout layout;
        ombrel::addChoice (layout, "c", "Choice", { "One", "Two", "Three" }, 2);
        ombrel::addBool (layout, "b", "Flag", true);
        return layout;
    }());
    // Kept as base class pointers as well, since getText is called through RangedAudioParameter
    // while getIndex and get need the concrete types.
    juce::RangedAudioParameter* choiceParameter = p.getParameter ("c");
    juce::RangedAudioParameter* flagParameter = p.getParameter ("b");
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (choiceParameter);
    auto* flag = dynamic_cast<juce::AudioParameterBool*> (flagParameter);
    ASSERT_NE (choice, nullptr);
    ASSERT_NE (flag, nullptr);
    EXPECT_EQ (choice->getIndex(), 2);
    EXPECT_EQ (choice->getCurrentValueAsText(), juce::String ("Three"));
    EXPECT_EQ (choiceParameter->getText (0.0f, 100), juce::String ("One"));
    EXPECT_EQ (choice->getVersionHint(), 1);
    EXPECT_EQ (choice->getName (100), juce::String ("Choice"));
    EXPECT_TRUE (flag->get());
    EXPECT_EQ (flagParameter->getText (1.0f, 100), juce::String ("On"));
    EXPECT_EQ (flagParameter->getText (0.0f, 100), juce::String ("Off"));
    EXPECT_EQ (flag->getVersionHint(), 1);
    EXPECT_EQ (p.getParameters().size(), 2);
    EXPECT_EQ (p.getParameters()[0], choiceParameter) << "parameters keep the call order";
}

//==============================================================================
TEST (ChoiceLists, NoteDivisionNamesFollowTheTable)
{
    const auto names = ombrel::noteDivisionNames();
    const auto& table = ombrel::noteDivisions();
    ASSERT_EQ (names.size(), 17);
    ASSERT_EQ (table.size(), 17u);
    // A choice parameter stores an index, so row i of the table and name i of the list have to be
    // the same division.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ (names[i], juce::String (table[(size_t) i].name)) << i;
    EXPECT_EQ (names[0], juce::String ("1/64"));
    EXPECT_EQ (names[13], juce::String ("1/1"));
    EXPECT_EQ (names[16], juce::String ("8 bar"));
}

TEST (ChoiceLists, LfoShapes)
{
    EXPECT_EQ (ombrel::lfoShapeNames(),
               juce::StringArray ({ "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "Pulse", "S&H", "Smooth Random" }));
    EXPECT_EQ (ombrel::lfoShapeNames()[6], juce::String ("S&H"));
}
} // namespace
