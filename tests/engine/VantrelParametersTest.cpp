/*
 * Compares a processor's parameters, its note division tables and its factory programs with
 * reference tables typed out here. A row's position in the parameter table is also the host index
 * and the test parameter, so one number selects both sides of a comparison. The program table
 * works the same way but is shifted by one when programs are loaded, because program 0 is an empty
 * one outside the table. Choice values are stored as list indices throughout, so the defaults and
 * programs hold only while the choice lists keep their order.
 */
#include "engine/Divisions.h"
#include "engine/VantrelProcessor.h"
#include "framework/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

namespace
{
// Selects the JUCE class a row must have: F an AudioParameterFloat, C an AudioParameterChoice, B
// an AudioParameterBool.
enum class Kind { F, C, B };

// One parameter as a host should see it. For a choice, min, max and def are list indices: "rate"
// runs from 0 to 16 for its 17 divisions, and its default of 9 reads "1/8".
struct Row
{
    const char* id;
    const char* name;
    Kind kind;
    float min, max, def;
    // Text in UTF-8, unit included, as the parameter prints its default.
    const char* defaultText;
    float centre; // 0: linear
    // Equals log (0.5) / log ((centre - min) / (max - min)). For "attack" that is log (0.5) / log
    // (39 / 499) = 0.2719.
    float skew;   // reference factor of a skewed range
};

// The 38 parameters in host order.
const Row rows[] = {
    { "source", "Source", Kind::C, 0, 1, 0, "Sample", 0, 0 },
    { "start", "Start", Kind::F, 0, 100, 0, "0.00 %", 0, 0 },
    { "end", "End", Kind::F, 0, 100, 100, "100 %", 0, 0 },
    { "pitch", "Pitch", Kind::F, -24, 24, 0, "0.00 st", 0, 0 },
    { "rate", "Gate Rate", Kind::C, 0, 16, 9, "1/8", 0, 0 },
    { "length", "Gate Length", Kind::F, 1, 100, 80, "80.0 %", 0, 0 },
    { "attack", "Attack", Kind::F, 1, 500, 4, "4.00 ms", 40, 0.271924f },
    { "release", "Release", Kind::F, 1, 500, 30, "30.0 ms", 40, 0.271924f },
    { "octchance", "Octave Chance", Kind::F, 0, 100, 0, "0.00 %", 0, 0 },
    { "octrange", "Octave Range", Kind::C, 0, 1, 0, "\xc2\xb1" "1 oct", 0, 0 },
    { "manual", "Manual", Kind::B, 0, 1, 0, "Off", 0, 0 },
    { "fmode", "Filter Mode", Kind::C, 0, 1, 0, "Low-pass", 0, 0 },
    { "cutoff", "Cutoff", Kind::F, 20, 20000, 20000, "20.00 kHz", 1000, 0.229905f },
    { "reso", "Resonance", Kind::F, 0.5f, 10, 0.707f, "0.71", 2, 0.375521f },
    { "l1sync", "LFO 1 Sync", Kind::B, 0, 1, 1, "On", 0, 0 },
    { "l1rate", "LFO 1 Rate", Kind::F, 0.02f, 20, 0.5f, "0.50 Hz", 1, 0.229905f },
    { "l1div", "LFO 1 Division", Kind::C, 0, 16, 13, "1/1", 0, 0 },
    { "l1depth", "LFO 1 Depth", Kind::F, 0, 100, 0, "0.00 %", 0, 0 },
    { "l1shape", "LFO 1 Shape", Kind::C, 0, 7, 0, "Sine", 0, 0 },
    { "l2sync", "LFO 2 Sync", Kind::B, 0, 1, 1, "On", 0, 0 },
    { "l2rate", "LFO 2 Rate", Kind::F, 0.02f, 20, 2, "2.00 Hz", 1, 0.229905f },
    { "l2div", "LFO 2 Division", Kind::C, 0, 16, 10, "1/4", 0, 0 },
    { "l2depth", "LFO 2 Depth", Kind::F, 0, 100, 0, "0.00 %", 0, 0 },
    { "l2shape", "LFO 2 Shape", Kind::C, 0, 7, 1, "Triangle", 0, 0 },
    { "dtime", "Delay Time", Kind::C, 0, 16, 7, "1/8 D", 0, 0 },
    { "dfb", "Delay Feedback", Kind::F, 0, 95, 35, "35.0 %", 0, 0 },
    { "dmix", "Delay Mix", Kind::F, 0, 100, 0, "0.00 %", 0, 0 },
    { "rsize", "Reverb Size", Kind::F, 0, 100, 65, "65.0 %", 0, 0 },
    { "rdecay", "Reverb Decay", Kind::F, 0.3f, 20, 4, "4.00 s", 3, 0.348777f },
    { "rmix", "Reverb Mix", Kind::F, 0, 100, 0, "0.00 %", 0, 0 },
    { "volume", "Volume", Kind::F, -24, 24, 0, "0.00 dB", 0, 0 },
    { "jump", "Jump Chance", Kind::F, 0, 100, 100, "100 %", 0, 0 },
    { "reverse", "Reverse Chance", Kind::F, 0, 100, 0, "0.00 %", 0, 0 },
    { "xfade", "Crossfade", Kind::F, 2, 50, 10, "10.0 ms", 12, 0.441885f },
    { "keytrack", "Key Track", Kind::B, 0, 1, 1, "On", 0, 0 },
    { "freerun", "Free Run", Kind::B, 0, 1, 0, "Off", 0, 0 },
    { "history", "Live History", Kind::F, 0.5f, 20, 4, "4.00 s", 4, 0.403544f },
    { "mix", "Live Mix", Kind::F, 0, 100, 100, "100 %", 0, 0 },
};

// Runs once per table row against one processor shared by the whole suite. Tests here must only
// read from it: a changed parameter would still be changed when a later row checks its default.
class EffectParameters : public ::testing::TestWithParam<int>
{
protected:
    // Built once before the first row rather than for each of the 38, and deleted after the last.
    static void SetUpTestSuite() { processor = new vantrel::VantrelProcessor(); }
    static void TearDownTestSuite()
    {
        delete processor;
        processor = nullptr;
    }
    static vantrel::VantrelProcessor* processor;
};

vantrel::VantrelProcessor* EffectParameters::processor = nullptr;

// Compares the size and the state tree with the table. The order the host sees is checked row by
// row in MatchTheTable, which looks parameters up by index.
TEST (EffectParameterList, HasThe38InOrder)
{
    vantrel::VantrelProcessor p;
    ASSERT_EQ (p.getParameters().size(), (int) std::size (rows));
    // These counts are taken from the table itself, so they guard against a mistyped kind in a
    // row; the processor's own types are compared in MatchTheTable.
    int floats = 0, choices = 0, bools = 0;
    for (const auto& r : rows)
        (r.kind == Kind::F ? floats : r.kind == Kind::C ? choices : bools)++;
    EXPECT_EQ (floats, 24);
    EXPECT_EQ (choices, 9);
    EXPECT_EQ (bools, 5);

    // The state tree lists every parameter once, in ascending order of the ids (JUCE's own
    // order at construction); readers find the children by id.
    juce::StringArray expected;
    for (const auto& r : rows)
        expected.add (r.id);
    // The false makes the sort case-sensitive. Host order and state order differ: "attack" is
    // parameter 6 but the first child of the state.
    expected.sort (false);

    const auto state = p.getParameterTree().copyState();
    ASSERT_EQ (state.getNumChildren(), (int) std::size (rows));
    for (int i = 0; i < state.getNumChildren(); ++i)
    {
        EXPECT_EQ (state.getChild (i).getType().toString(), juce::String ("PARAM"));
        EXPECT_EQ (state.getChild (i)["id"].toString(), expected[i]) << "state child " << i;
    }
}

TEST_P (EffectParameters, MatchTheTable)
{
    const auto& r = rows[GetParam()];
    auto* param = processor->getParameters()[GetParam()];
    // The processor hands out the base parameter type, which has no ID or range, so the cast has
    // to succeed before anything below can be read.
    auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
    ASSERT_NE (ranged, nullptr);
    EXPECT_EQ (ranged->getParameterID(), juce::String (r.id));
    EXPECT_EQ (ranged->getName (100), juce::String (r.name));
    EXPECT_EQ (ranged->getVersionHint(), 1);
    // The unit is already part of the text, as in "4.00 ms". A host that appends the label would
    // show it twice if there were one.
    EXPECT_EQ (ranged->getLabel(), juce::String());
    EXPECT_TRUE (ranged->isAutomatable());
    // Lookup by ID must reach the same object as lookup by index.
    EXPECT_EQ (processor->getParameter (r.id), ranged);

    switch (r.kind)
    {
        case Kind::F: EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr); break;
        case Kind::C: EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (ranged), nullptr); break;
        case Kind::B: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr); break;
    }

    const auto& range = ranged->getNormalisableRange();
    EXPECT_EQ (range.start, r.min);
    EXPECT_EQ (range.end, r.max);
    // The default is held as a 0..1 value and converted back through the range, which costs some
    // float precision. The tolerance therefore grows with the value: 0.0001 for small defaults, 2
    // Hz for the cutoff's 20000.
    EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getDefaultValue()), r.def, 1.0e-4f * juce::jmax (1.0f, r.def));
    EXPECT_NEAR (processor->getParameterTree().getRawParameterValue (r.id)->load(), r.def, 1.0e-4f * juce::jmax (1.0f, r.def));
    EXPECT_EQ (ranged->getText (ranged->getDefaultValue(), 100), juce::String (juce::CharPointer_UTF8 (r.defaultText)));

    if (r.kind == Kind::F)
    {
        // An interval of 0 means the value is continuous and is not snapped to steps.
        EXPECT_EQ (range.interval, 0.0f);
        EXPECT_FALSE (range.symmetricSkew);
        if (r.centre > 0.0f)
        {
            EXPECT_NEAR (range.skew, r.skew, 1.0e-6f);
            // The centre is the value at the middle of the control's travel: 0.5 on the cutoff has
            // to give 1000 Hz within 0.01 Hz.
            EXPECT_NEAR (range.convertFrom0to1 (0.5f), r.centre, r.centre * 1.0e-5f);
        }
        else
        {
            EXPECT_EQ (range.skew, 1.0f);
            // An unskewed range has its arithmetic mean in the middle: the gate length from 1 to
            // 100 gives 50.5.
            EXPECT_FLOAT_EQ (range.convertFrom0to1 (0.5f), (r.min + r.max) * 0.5f);
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// every id in the table has to meet both conditions.
INSTANTIATE_TEST_SUITE_P (Table, EffectParameters, ::testing::Range (0, (int) std::size (rows)),
                          [] (const auto& testInfo) { return std::string (rows[testInfo.param].id); });

// Pins the text and order of each choice list. Defaults and programs refer to entries by index,
// for example "l1shape" 6 for "S&H", so an entry inserted in the middle would silently change what
// they select.
TEST (EffectParameterList, ChoiceLists)
{
    vantrel::VantrelProcessor p;
    const juce::StringArray steps { "1/1", "1/2 D", "1/1 T", "1/2", "1/4 D", "1/2 T", "1/4", "1/8 D", "1/4 T",
                                    "1/8", "1/16 D", "1/8 T", "1/16", "1/32 D", "1/16 T", "1/32", "1/32 T" };
    const juce::StringArray lfo { "1/64", "1/32 T", "1/32", "1/16 T", "1/16", "1/16 D", "1/8 T", "1/8", "1/8 D",
                                  "1/4 T", "1/4", "1/4 D", "1/2", "1/1", "2 bar", "4 bar", "8 bar" };
    const juce::StringArray shapes { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "Pulse", "S&H", "Smooth Random" };
    const std::map<juce::String, juce::StringArray> expected {
        { "source", { "Sample", "Live" } },
        { "rate", steps },
        { "octrange", { juce::String (juce::CharPointer_UTF8 ("\xc2\xb1" "1 oct")), juce::String (juce::CharPointer_UTF8 ("\xc2\xb1" "2 oct")) } },
        { "fmode", { "Low-pass", "High-pass" } },
        { "l1div", lfo },
        { "l1shape", shapes },
        { "l2div", lfo },
        { "l2shape", shapes },
        { "dtime", steps },
    };
    for (const auto& [id, choices] : expected)
    {
        auto* c = dynamic_cast<juce::AudioParameterChoice*> (p.getParameter (id));
        ASSERT_NE (c, nullptr) << id;
        EXPECT_EQ (c->choices, choices) << id;
    }
    // Confirms that the two bytes decode to one plus-minus character. The literal is split in two
    // because a hex escape takes in every hex digit after it, so the "1" of "1 oct" would
    // otherwise join the \xb1.
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 ("\xc2\xb1" "1 oct"))[0], (juce::juce_wchar) 0x00B1);
}

//==============================================================================
TEST (Divisions, StepDivisionsLongestFirst)
{
    // The lengths are in quarter notes. A dotted division is 1.5 times the plain one and a triplet
    // two thirds of it: "1/8" is 0.5, "1/8 D" is 0.75 and "1/8 T" is 1/3.
    struct R { const char* name; double q; };
    const R expected[] = {
        { "1/1", 4.0 }, { "1/2 D", 3.0 }, { "1/1 T", 8.0 / 3.0 }, { "1/2", 2.0 }, { "1/4 D", 1.5 },
        { "1/2 T", 4.0 / 3.0 }, { "1/4", 1.0 }, { "1/8 D", 0.75 }, { "1/4 T", 2.0 / 3.0 }, { "1/8", 0.5 },
        { "1/16 D", 0.375 }, { "1/8 T", 1.0 / 3.0 }, { "1/16", 0.25 }, { "1/32 D", 0.1875 }, { "1/16 T", 1.0 / 6.0 },
        { "1/32", 0.125 }, { "1/32 T", 1.0 / 12.0 },
    };
    const auto& table = vantrel::stepDivisions();
    const auto names = vantrel::stepDivisionNames();
    ASSERT_EQ (table.size(), std::size (expected));
    ASSERT_EQ (names.size(), (int) std::size (expected));
    for (size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_STREQ (table[i].name, expected[i].name) << i;
        // The comparison is exact, so a triplet length has to be the same double as the quotient
        // written above.
        EXPECT_EQ (table[i].quarterNotes, expected[i].q) << i;
        EXPECT_EQ (names[(int) i], juce::String (expected[i].name)) << i;
    }
    // Each call has to return the same table object, not a fresh copy, so that a reference to it
    // stays usable.
    EXPECT_EQ (&table, &vantrel::stepDivisions());
    // Entries 9 and 7 are the defaults of "rate" and "dtime" in the parameter table.
    EXPECT_STREQ (table[9].name, "1/8");
    EXPECT_EQ (table[9].quarterNotes, 0.5);
    EXPECT_STREQ (table[7].name, "1/8 D");
    EXPECT_EQ (table[7].quarterNotes, 0.75);
}

// This list runs from shortest to longest, against the step list's longest first, so an index
// means different lengths in the two: 7 is "1/8" here but "1/8 D" there, and 16 is "8 bar" here
// but "1/32 T" there.
TEST (Divisions, LfoDivisionsAreTheNoteDivisions)
{
    const auto& lfo = vantrel::lfoDivisions();
    const auto& notes = ombrel::noteDivisions();
    ASSERT_EQ (lfo.size(), 17u);
    ASSERT_EQ (lfo.size(), notes.size());
    for (size_t i = 0; i < lfo.size(); ++i)
    {
        EXPECT_STREQ (lfo[i].name, notes[i].name);
        EXPECT_EQ (lfo[i].quarterNotes, notes[i].quarterNotes);
    }
    // Entries 13 and 10 are the defaults of "l1div" and "l2div".
    EXPECT_STREQ (lfo[13].name, "1/1");
    EXPECT_EQ (lfo[13].quarterNotes, 4.0);
    EXPECT_STREQ (lfo[10].name, "1/4");
    EXPECT_STREQ (lfo[0].name, "1/64");
    EXPECT_STREQ (lfo[16].name, "8 bar");
}

//==============================================================================
using Values = std::vector<std::pair<juce::String, float>>;

// A program lists only what differs from the defaults or is worth stating. Values are in the
// parameter's own units, not 0..1, with a list index for a choice and 0 or 1 for a switch.
struct ProgramRow
{
    const char* name;
    Values values;
};

// Row i is program i + 1 of the processor, since program 0 is "Init". In "Tape Confetti",
// "l1shape" 6 selects "S&H" and "l1div" 7 selects "1/8".
const ProgramRow programRows[] = {
    { "Glass Shards", { { "rate", 12 }, { "length", 55 }, { "attack", 2 }, { "release", 25 }, { "octchance", 35 }, { "cutoff", 9000 },
                        { "dmix", 18 }, { "dtime", 7 }, { "rmix", 35 }, { "rsize", 70 }, { "rdecay", 5 } } },
    { "Tape Confetti", { { "rate", 9 }, { "length", 85 }, { "reverse", 35 }, { "cutoff", 3500 }, { "reso", 1.5f }, { "l1depth", 40 },
                         { "l1shape", 6 }, { "l1div", 7 }, { "dmix", 25 }, { "dfb", 45 }, { "rmix", 15 } } },
    { "Slow Kaleidoscope", { { "rate", 3 }, { "length", 100 }, { "attack", 180 }, { "release", 400 }, { "octchance", 20 },
                             { "octrange", 1 }, { "cutoff", 2500 }, { "l1depth", 35 }, { "l1div", 14 }, { "rmix", 55 }, { "rsize", 95 },
                             { "rdecay", 12 }, { "xfade", 40 } } },
    { "Puppet Strings", { { "manual", 1 }, { "attack", 3 }, { "release", 120 }, { "dmix", 30 }, { "dtime", 7 }, { "dfb", 40 },
                          { "rmix", 25 } } },
    { "Octave Rain", { { "rate", 14 }, { "length", 40 }, { "release", 60 }, { "octchance", 70 }, { "octrange", 1 }, { "fmode", 1 },
                       { "cutoff", 300 }, { "dmix", 20 }, { "rmix", 45 } } },
    { "Live Shuffle", { { "source", 1 }, { "rate", 9 }, { "length", 100 }, { "history", 4 }, { "jump", 70 } } },
    { "Live Stutter Gate", { { "source", 1 }, { "rate", 12 }, { "length", 45 }, { "attack", 2 }, { "release", 15 }, { "history", 2 },
                             { "dmix", 20 }, { "dtime", 10 } } },
    { "Live Cathedral", { { "source", 1 }, { "rate", 6 }, { "length", 100 }, { "attack", 60 }, { "release", 300 }, { "octchance", 25 },
                          { "fmode", 1 }, { "cutoff", 180 }, { "l2depth", 30 }, { "l2div", 7 }, { "rmix", 60 }, { "rsize", 100 },
                          { "rdecay", 14 }, { "xfade", 30 } } },
    { "Live Keys", { { "source", 1 }, { "manual", 1 }, { "attack", 4 }, { "release", 80 }, { "history", 6 }, { "dmix", 15 } } },
};

class FactoryPrograms : public ::testing::TestWithParam<int> {};

// Looks at the program data alone, without loading it. createFactoryPrograms leaves out "Init", so
// its indices match the table without a shift.
TEST_P (FactoryPrograms, ListTheirValues)
{
    const auto programs = vantrel::VantrelProcessor::createFactoryPrograms();
    ASSERT_EQ (programs.size(), std::size (programRows));
    const auto& expected = programRows[GetParam()];
    const auto& program = programs[(size_t) GetParam()];
    EXPECT_EQ (program.name, juce::String (expected.name));
    // Vectors compare element by element, so the order of the pairs counts as well as their ids
    // and values.
    EXPECT_EQ (program.values, expected.values);
}

INSTANTIATE_TEST_SUITE_P (Table, FactoryPrograms, ::testing::Range (0, (int) std::size (programRows)),
                          [] (const auto& testInfo) {
                              // Test names may not contain spaces, so "Glass Shards" becomes
                              // GlassShards.
                              return juce::String (programRows[testInfo.param].name).removeCharacters (" ").toStdString();
                          });

// Loading program index (0, "Init", lists nothing) from any values and Vary ranges.
class FactoryProgramLoad : public ::testing::TestWithParam<int> {};

// With no values listed, the load test expects each parameter at its default.
const ProgramRow initRow { "Init", {} };

TEST_P (FactoryProgramLoad, SetsListedValuesDefaultsTheRestAndClearsVary)
{
    const int index = GetParam();
    const auto& expected = index == 0 ? initRow : programRows[index - 1];
    // Two starting points show that the load does not depend on what was set before. The -1 pass
    // is needed for switches: 0.37 rounds to off, which is already the default of "manual", while
    // the -1 pass turns it on with 0.9.
    for (const float moved : { -1.0f, 0.37f })
    {
        vantrel::VantrelProcessor p;
        // Every parameter away from its default first (-1: to the far side of it).
        for (auto* param : p.getParameters())
            param->setValueNotifyingHost (moved >= 0.0f ? moved : param->getDefaultValue() > 0.5f ? 0.1f : 0.9f);
        // Both values differ from the 0 and 13 expected after the load, so the checks at the end
        // see a real change.
        p.varyState.ranges[0].store (0.3f);
        p.varyState.rate.store (2);
        p.varyState.countActive();

        p.setCurrentProgram (index);
        EXPECT_EQ (p.getCurrentProgram(), index);
        EXPECT_EQ (p.getPresetName(), juce::String (expected.name));

        for (auto* param : p.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
            ASSERT_NE (ranged, nullptr);
            const auto id = ranged->getParameterID();
            // Starts from the default and is replaced only if the program lists this id, so one
            // loop covers both the listed parameters and those that must be reset.
            float want = ranged->convertFrom0to1 (ranged->getDefaultValue());
            for (const auto& [listed, value] : expected.values)
                if (listed == id)
                    want = ranged->getNormalisableRange().snapToLegalValue (value);
            const float got = p.getParameterTree().getRawParameterValue (id)->load();
            // The stored value has been through the 0..1 scale, so it is compared with a tolerance
            // relative to its size: 0.9 Hz for a cutoff of 9000.
            EXPECT_NEAR (got, want, 1.0e-4f * juce::jmax (1.0f, std::abs (want))) << expected.name << " " << id;
        }

        EXPECT_EQ (p.varyState.ranges[0].load(), 0.0f);
        EXPECT_EQ (p.varyState.rate.load(), 13);
        EXPECT_EQ (p.varyState.activeCount.load(), 0);
    }
}

// The extra index makes room for "Init": 0 is the empty row, 1 is "Glass Shards" and 9 is "Live
// Keys".
INSTANTIATE_TEST_SUITE_P (Table, FactoryProgramLoad, ::testing::Range (0, (int) std::size (programRows) + 1),
                          [] (const auto& testInfo) {
                              const auto& row = testInfo.param == 0 ? initRow : programRows[testInfo.param - 1];
                              return juce::String (row.name).removeCharacters (" ").toStdString();
                          });

// Follows one program by hand through values, names and display text. "attack" and "l1depth" are
// not in its list and must fall back to 4 and 0, while "rate" is listed and must replace the 2 set
// beforehand.
TEST (FactoryPrograms, OctaveRainResetsWhatItDoesNotList)
{
    vantrel::VantrelProcessor p;
    auto set = [&p] (const char* id, float v)
    {
        auto* param = p.getParameter (id);
        // Takes a value in the parameter's own units and converts it, because
        // setValueNotifyingHost expects 0..1.
        param->setValueNotifyingHost (param->convertTo0to1 (v));
    };
    set ("attack", 250.0f);
    set ("l1depth", 60.0f);
    set ("rate", 2.0f);

    p.setCurrentProgram (5);
    ASSERT_EQ (p.getProgramName (5), juce::String ("Octave Rain"));

    // JUCE's raw value is in the parameter's own units, with a choice given as its index, so it
    // can be compared with the program table directly.
    auto value = [&p] (const char* id) { return p.getParameterTree().getRawParameterValue (id)->load(); };
    EXPECT_EQ (value ("rate"), 14.0f);
    EXPECT_STREQ (vantrel::stepDivisions()[14].name, "1/16 T");
    EXPECT_EQ (vantrel::stepDivisions()[14].quarterNotes, 1.0 / 6.0);
    EXPECT_EQ (value ("fmode"), 1.0f);
    EXPECT_EQ (p.getParameter ("fmode")->getCurrentValueAsText(), juce::String ("High-pass"));
    EXPECT_NEAR (value ("cutoff"), 300.0f, 0.01f);
    EXPECT_EQ (p.getParameter ("cutoff")->getCurrentValueAsText(), juce::String ("300 Hz"));
    EXPECT_NEAR (value ("attack"), 4.0f, 1.0e-4f);
    EXPECT_EQ (value ("l1depth"), 0.0f);
    // The effective values must agree with the stored ones straight after the load, with no audio
    // block processed in between.
    EXPECT_EQ (p.getEffectiveValuePointer ("cutoff")->load(), value ("cutoff"));
    EXPECT_EQ (p.getEffectiveValuePointer ("attack")->load(), value ("attack"));
}
} // namespace
