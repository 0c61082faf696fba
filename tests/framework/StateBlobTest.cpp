// The state tree, its capture and apply, the host blob, and the Random amount.
#include "tests/MessagePump.h"
#include "tests/support/StateTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

using namespace statetest;

namespace
{
// The double that 0.3f becomes when widened. The Random amount is held as a float and saved as a
// double, so a comparison with the literal 0.3 would fail in the eighth decimal.
constexpr double widened03 = 0.30000001192092896;

std::unique_ptr<juce::XmlElement> xmlOf (juce::AudioProcessor& p)
{
    const auto blob = save (p);
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

juce::String blobText (const juce::MemoryBlock& blob)
{
    // The text lies between an 8-byte header (4 bytes of magic, 4 of length) and one closing zero
    // byte, hence the 9. A blob of 49 bytes holds 40 bytes of text.
    const auto* bytes = static_cast<const char*> (blob.getData());
    return juce::String::fromUTF8 (bytes + 8, (int) blob.getSize() - 9);
}

/** A processor moved away from every default: values, Vary ranges and rate, program, name,
    Random amount and "EXTRA" data. */
void makeEverythingNonDefault (TestProcessor& p)
{
    // The program goes first, because the calls after it must override whatever values and name it
    // brings.
    p.setCurrentProgram (3);
    p.set ("cutoff", 5432.0f);
    p.set ("level", 0.25f);
    p.set ("steps", 11.0f);
    p.set ("flag", 1.0f);
    p.set ("mode", 1.0f);
    // Exactly two ranges are set, and other tests rely on that when they expect an activeCount of
    // 2. Like 0.25 and 0.75, the fractions 0.375 and 0.125 are exact in binary, so they survive
    // the step from float to double unchanged.
    setVaryRange (p, "cutoff", 0.375f);
    setVaryRange (p, "steps", 0.125f);
    p.varyState.rate.store (4);
    p.setPresetName ("My sound");
    p.setRandomAmount (0.75f);
    p.sample = "/some/where/loop.wav";
}
} // namespace

//==============================================================================
TEST (HostBlob, HasJuceXmlBlobLayout)
{
    TestProcessor p;
    makeEverythingNonDefault (p);
    const auto blob = save (p);
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());
    const auto size = blob.getSize();

    // Must stop the test here: with fewer bytes, size - 9 would wrap around, as it is unsigned,
    // and the header reads would leave the block.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (0, std::memcmp (bytes, "VC2!", 4));
    // The length is little-endian: bytes 05 00 00 00 mean 5. Each byte is widened to uint32 before
    // its shift, so a top byte of 0x80 or more does not shift into the sign bit of an int.
    const juce::uint32 length = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8)
                              | ((juce::uint32) bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ ((size_t) length, size - 9);
    EXPECT_EQ (0, bytes[size - 1]);

    const auto text = blobText (blob);
    // Compares bytes rather than characters, since one character can take several bytes in UTF-8.
    EXPECT_EQ ((size_t) text.getNumBytesAsUTF8(), (size_t) length);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS")) << text;

    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMS");
    EXPECT_EQ (xml->getIntAttribute ("preset"), 3);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "My sound");
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("randomAmount"), 0.75);

    // One "PARAM" per parameter, then "EXTRA", then "VARY" last.
    const int n = xml->getNumChildElements();
    // Five parameters plus EXTRA and VARY. The index arithmetic below depends on this count, so a
    // mismatch ends the test.
    ASSERT_EQ (n, 5 + 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (xml->getChildElement (i)->getTagName(), "PARAM");
    EXPECT_EQ (xml->getChildElement (n - 2)->getTagName(), "EXTRA");
    EXPECT_EQ (xml->getChildElement (n - 2)->getStringAttribute ("sample"), "/some/where/loop.wav");
    auto* vary = xml->getChildElement (n - 1);
    EXPECT_EQ (vary->getTagName(), "VARY");
    EXPECT_DOUBLE_EQ (vary->getDoubleAttribute ("cutoff"), 0.375);
    EXPECT_DOUBLE_EQ (vary->getDoubleAttribute ("steps"), 0.125);
    EXPECT_EQ (vary->getIntAttribute ("rv_rate"), 4);
    // Two ranges and rv_rate. The three parameters without a Vary range get no attribute.
    EXPECT_EQ (vary->getNumAttributes(), 3);
}

TEST (HostBlob, FreshProcessorSavesDefaultsAndTheInitialRandomAmount)
{
    TestProcessor p;
    auto xml = xmlOf (p);
    ASSERT_NE (xml, nullptr);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("randomAmount"), widened03);
    // The fallback of -1 tells a missing attribute from a saved 0.
    EXPECT_EQ (xml->getIntAttribute ("preset", -1), 0);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Init");
    auto* vary = xml->getChildByName ("VARY");
    ASSERT_NE (vary, nullptr);
    // Ranges at zero and the default rate are left out, so an untouched processor still writes the
    // VARY element, but an empty one.
    EXPECT_EQ (vary->getNumAttributes(), 0);
}

TEST (CapturedState, LeavesOutRandomAmountAndPresetNameAndEndsWithExtraThenVary)
{
    TestProcessor source;
    makeEverythingNonDefault (source);
    const auto blob = save (source);

    TestProcessor p;
    // Restoring first means that the capture starts from a state loaded with both root properties,
    // an EXTRA and a VARY. The capture has to drop the former and must not add a second copy of
    // the latter.
    restore (p, blob);
    const auto captured = p.captureState();

    EXPECT_TRUE (captured.hasType ("PARAMS"));
    EXPECT_FALSE (captured.hasProperty ("randomAmount"));
    EXPECT_FALSE (captured.hasProperty ("presetName"));
    EXPECT_TRUE (captured.hasProperty ("preset"));
    const int n = captured.getNumChildren();
    // Keeps the index n - 2 from going negative.
    ASSERT_GE (n, 2);
    EXPECT_TRUE (captured.getChild (n - 2).hasType ("EXTRA"));
    EXPECT_TRUE (captured.getChild (n - 1).hasType ("VARY"));
    EXPECT_EQ (captured.getChild (n - 2).getProperty ("sample").toString(), "/some/where/loop.wav");
    // ValueTree equality asks whether both refer to the same node, and getChildWithName returns
    // the first match. An earlier second EXTRA would therefore be found first and differ from the
    // one at n - 2.
    EXPECT_EQ (captured.getChildWithName ("EXTRA"), captured.getChild (n - 2)) << "only one EXTRA";
    EXPECT_EQ (captured.getChildWithName ("VARY"), captured.getChild (n - 1)) << "only one VARY";

    // Capturing leaves the live tree alone.
    EXPECT_FLOAT_EQ (p.getRandomAmount(), 0.75f);
    EXPECT_EQ (p.getPresetName(), "My sound");
}

TEST (CapturedState, CarriesCurrentValuesAndIsAppliedWithGestures)
{
    TestProcessor a;
    makeEverythingNonDefault (a);
    const auto state = a.captureState();

    TestProcessor b;
    // Attached after construction and before applyState, so it records just the gestures of the
    // apply.
    GestureCounter gestures (b);
    b.applyState (state);

    for (auto* id : { "cutoff", "level", "steps", "flag", "mode" })
        EXPECT_FLOAT_EQ (b.real (id), a.real (id)) << id;
    EXPECT_EQ (b.sample, "/some/where/loop.wav");
    EXPECT_FLOAT_EQ (b.varyState.ranges[(size_t) b.varyState.indexOf ("cutoff")].load(), 0.375f);
    EXPECT_EQ (b.varyState.rate.load(), 4);
    EXPECT_EQ (b.varyState.activeCount.load(), 2);
    // Every listed parameter is set inside a gesture, changed or not.
    EXPECT_EQ (gestures.begins.size(), 5u);
    // The counter keeps sets of parameter indices, so 5 means five different parameters, not five
    // calls.
    EXPECT_EQ (gestures.ends.size(), 5u);
    // Root properties stay as they are.
    EXPECT_EQ (b.getPresetName(), "Init");
    EXPECT_EQ (b.getCurrentProgram(), 0);
    EXPECT_FLOAT_EQ (b.getRandomAmount(), 0.3f);
}

TEST (CapturedState, ApplyingAPartialStateResetsUnlistedParametersAndClampsValues)
{
    TestProcessor p;
    makeEverythingNonDefault (p);
    // Three kinds of bad entry: level above its range (7 becomes 1), a cutoff that is not a
    // number, and steps without a value. The parameters flag and mode are not listed and must fall
    // from 1 back to their default 0.
    auto state = juce::ValueTree::fromXml ("<PARAMS><PARAM id=\"level\" value=\"7\"/><PARAM id=\"cutoff\" value=\"nan\"/>"
                                           "<PARAM id=\"steps\"/></PARAMS>");
    p.applyState (state);
    EXPECT_FLOAT_EQ (p.real ("level"), 1.0f);
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 1000.0f) << "not a number: default";
    EXPECT_FLOAT_EQ (p.real ("steps"), 1.0f) << "missing value reads as 0, clamped";
    EXPECT_FLOAT_EQ (p.real ("flag"), 0.0f);
    EXPECT_FLOAT_EQ (p.real ("mode"), 0.0f);
    EXPECT_FALSE (p.lastExtraValid);
    EXPECT_EQ (p.varyState.activeCount.load(), 0);
    // Without a VARY child the rate returns from 4 to its default of 13.
    EXPECT_EQ (p.varyState.rate.load(), 13);
}

//==============================================================================
TEST (HostRestore, RoundTripGivesBackEverything)
{
    TestProcessor source;
    makeEverythingNonDefault (source);
    const auto blob = save (source);

    TestProcessor p;
    restore (p, blob);

    // Compares the normalised values bit for bit. A tolerance here could hide a small drift that
    // would add up over repeated saving and loading.
    for (auto* id : { "cutoff", "level", "steps", "flag", "mode" })
        EXPECT_EQ (p.getParameter (id)->getValue(), source.getParameter (id)->getValue()) << id;
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_EQ (p.getPresetName(), "My sound");
    EXPECT_FLOAT_EQ (p.getRandomAmount(), 0.75f);
    EXPECT_EQ (p.sample, "/some/where/loop.wav");
    EXPECT_TRUE (p.lastExtraValid);
    for (size_t i = 0; i < p.varyState.entries.size(); ++i)
        EXPECT_EQ (p.varyState.ranges[i].load(), source.varyState.ranges[i].load()) << i;
    EXPECT_EQ (p.varyState.rate.load(), 4);
    EXPECT_EQ (p.varyState.activeCount.load(), 2);

    // Saving the restored state gives the same blob byte for byte.
    EXPECT_EQ (save (p), blob);
}

struct CharacterCase
{
    // Doubles as the test name once its spaces are replaced, so it must be unique within the
    // suite.
    const char* label;
    // UTF-32 code units without a closing zero; the test appends it.
    std::vector<juce::juce_wchar> characters;
};

// gtest finds this by its name and argument type when it prints a parameter. Without it the
// failure output would be a raw dump of the struct's bytes.
void PrintTo (const CharacterCase& c, std::ostream* os) { *os << c.label; }

class HostRestoreText : public ::testing::TestWithParam<CharacterCase> {};

// JUCE's writer refers to such characters by number; the restore must read every one back.
TEST_P (HostRestoreText, InTheSamplePathAndPresetNameRoundTrips)
{
    auto characters = GetParam().characters;
    // CharPointer_UTF32 reads up to a zero, so the list has to be terminated before the String is
    // built. The parameter itself is const, which is why the test works on a copy.
    characters.push_back (0);
    // Plain text on both sides keeps the tested characters away from the ends of the string.
    const juce::String text = "C:\\Samples\\" + juce::String (juce::CharPointer_UTF32 (characters.data())) + ".wav";

    TestProcessor source;
    source.sample = text;
    source.setPresetName (text);
    const auto blob = save (source);

    TestProcessor p;
    restore (p, blob);
    EXPECT_EQ (p.sample, text);
    EXPECT_EQ (p.getPresetName(), text);
    EXPECT_EQ (save (p), blob);
}

// The lambda builds the test names, which may not contain spaces: "lone high surrogate" becomes
// "lone_high_surrogate".
INSTANTIATE_TEST_SUITE_P (Characters, HostRestoreText, ::testing::Values (
    CharacterCase { "lone high surrogate", { 'a', 0xd800, 'b' } },
    CharacterCase { "lone low surrogate", { 0xdc00 } },
    CharacterCase { "surrogates in the wrong order", { 0xdfff, 0xdbff } },
    CharacterCase { "control characters", { 1, 9, 10, 13, 0x1f, 0x7f, 0x85 } },
    CharacterCase { "noncharacters and the last plane", { 0xfffe, 0xffff, 0x10ffff } },
    CharacterCase { "values above Unicode", { 0x110000, 0x3fffff } },
    CharacterCase { "XML marks", { '&', '<', '>', '"', '\'' } }),
    [] (const auto& caseInfo) { return juce::String (caseInfo.param.label).replaceCharacter (' ', '_').toStdString(); });

TEST (HostRestore, PartialBlobSetsTheRestToDefaultsWithoutGestures)
{
    TestProcessor p;
    makeEverythingNonDefault (p);
    GestureCounter gestures (p);
    // Only the difference counts: the hook has to run exactly once for the restore, even though
    // the blob has no EXTRA.
    const int readsBefore = p.extraReads;

    restore (p, blobFromXml ("<PARAMS><PARAM id=\"level\" value=\"0.125\"/></PARAMS>"));

    EXPECT_FLOAT_EQ (p.real ("level"), 0.125f);
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 1000.0f);
    EXPECT_FLOAT_EQ (p.real ("steps"), 4.0f);
    EXPECT_FLOAT_EQ (p.real ("flag"), 0.0f);
    EXPECT_FLOAT_EQ (p.real ("mode"), 0.0f);
    // A restore by the host sets values without begin and end calls, unlike applyState, which
    // wraps each parameter in a gesture.
    EXPECT_EQ (gestures.beginCount, 0);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getPresetName(), "Init");
    EXPECT_FLOAT_EQ (p.getRandomAmount(), 0.3f);
    EXPECT_EQ (p.varyState.activeCount.load(), 0);
    EXPECT_EQ (p.varyState.rate.load(), 13);
    EXPECT_EQ (p.extraReads, readsBefore + 1);
    EXPECT_FALSE (p.lastExtraValid) << "a missing EXTRA reaches the effect as an invalid tree";

    // The live tree takes back a missing Random amount.
    auto xml = xmlOf (p);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("randomAmount"), widened03);
    EXPECT_DOUBLE_EQ ((double) p.getParameterTree().state.getProperty ("randomAmount"), widened03);
}

TEST (HostRestore, PartialBlobLeavesACompleteStateForUndo)
{
    TestProcessor p;
    restore (p, blobFromXml ("<PARAMS><PARAM id=\"cutoff\" value=\"300\"/><PARAM id=\"steps\"/></PARAMS>"));
    // The history entry is recorded by a posted callback, so the queue must run before there is
    // anything to undo to.
    testsupport::drainMessages();
    ASSERT_EQ (p.getHistorySize(), 1);

    const auto captured = p.captureState();
    for (auto* id : { "cutoff", "level", "steps", "flag", "mode" })
    {
        const auto child = captured.getChildWithProperty ("id", id);
        ASSERT_TRUE (child.isValid()) << id;
        // The value must be filled in, since applyState reads a PARAM without one as 0. For steps
        // that would be clamped to 1 instead of the 4 that the restore gave.
        EXPECT_TRUE (child.hasProperty ("value")) << id;
    }
    EXPECT_FLOAT_EQ (p.real ("steps"), 4.0f) << "a child without a value gives the default";

    // Both changes sit in one edit, so a single undo has to take back both. The blob did not list
    // level and gave steps no value, which makes them the two that need the completed state.
    p.performEdit ([&] { p.set ("level", 0.9f); p.set ("steps", 7.0f); });
    p.undo();
    EXPECT_FLOAT_EQ (p.real ("level"), 0.5f);
    EXPECT_FLOAT_EQ (p.real ("steps"), 4.0f);
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 300.0f);
}

TEST (HostRestore, LowerCaseRootIsAcceptedAndTheLiveTreeStaysParams)
{
    TestProcessor p;
    restore (p, blobFromXml ("<params preset=\"2\"><PARAM id=\"level\" value=\"0.75\"/></params>"));
    EXPECT_FLOAT_EQ (p.real ("level"), 0.75f);
    EXPECT_EQ (p.getCurrentProgram(), 2);
    EXPECT_TRUE (p.captureState().hasType ("PARAMS"));
    // The single-line writer puts a space after the XML declaration, so this matches the root
    // element itself and shows that it is saved in upper case.
    EXPECT_TRUE (blobText (save (p)).contains ("> <PARAMS "));
}

TEST (HostRestore, PresetIndexIsTakenWithoutApplyingTheProgram)
{
    TestProcessor reference;
    reference.setCurrentProgram (3);
    const auto programThree = save (reference);

    TestProcessor source;
    source.setCurrentProgram (3);
    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (0.5f * param->getValue() + 0.21f);
    const auto blob = save (source);
    // If the edits had left the state equal to the plain program, the test could not tell a
    // restored value from one set by applying the program.
    ASSERT_NE (blob, programThree);

    TestProcessor p;
    restore (p, blob);
    EXPECT_EQ (p.getCurrentProgram(), 3);
    for (int i = 0; i < p.getParameters().size(); ++i)
    {
        // The base parameter type knows just the normalised value; the cast gives access to the
        // conversion and the ID. Equal indices mean the same parameter, as both processors use one
        // layout.
        auto* a = dynamic_cast<juce::RangedAudioParameter*> (source.getParameters()[i]);
        auto* b = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[i]);
        EXPECT_FLOAT_EQ (b->convertFrom0to1 (b->getValue()), a->convertFrom0to1 (a->getValue())) << a->getParameterID();
    }
}

struct ValueCase
{
    const char* text;
    float expectedCutoff;
};

class HostRestoreValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P (HostRestoreValue, IsClampedOrTakesTheDefault)
{
    TestProcessor p;
    // A start value that no case expects, so a restore that did nothing would fail in each of
    // them.
    p.set ("cutoff", 3000.0f);
    restore (p, blobFromXml (juce::String ("<PARAMS><PARAM id=\"cutoff\" value=\"") + GetParam().text + "\"/></PARAMS>"));
    // The tolerance grows with the value, because the skewed range is converted there and back:
    // 0.2 at 20000, but 0.0002 at 20.
    EXPECT_NEAR (p.real ("cutoff"), GetParam().expectedCutoff, GetParam().expectedCutoff * 1.0e-5f);
    EXPECT_TRUE (std::isfinite (*p.getParameterTree().getRawParameterValue ("cutoff")));
    // The effective value is read through a pointer of its own, so it is checked apart from the
    // raw one.
    EXPECT_TRUE (std::isfinite (p.getEffectiveValuePointer ("cutoff")->load()));
}

// Text that is no number reads as 0 and is clamped to 20, whereas a value that is not finite gives
// the default 1000. "1e300" is finite as a double but would be infinite as a float, so its 20000
// requires the check and the clamp to come before the narrowing. "1e999" overflows even a double
// and gives 1000.
INSTANTIATE_TEST_SUITE_P (Values, HostRestoreValue,
                          ::testing::Values (ValueCase { "440", 440.0f }, ValueCase { "1e9", 20000.0f },
                                             ValueCase { "1e300", 20000.0f }, ValueCase { "-5", 20.0f },
                                             ValueCase { "-1e300", 20.0f }, ValueCase { "abc", 20.0f },
                                             ValueCase { "nan", 1000.0f }, ValueCase { "-nan", 1000.0f },
                                             ValueCase { "inf", 1000.0f }, ValueCase { "-inf", 1000.0f },
                                             ValueCase { "1e999", 1000.0f }, ValueCase { "", 20.0f }));

TEST (HostRestore, OnlyTheFirstParamChildOfAnIdCounts)
{
    TestProcessor p;
    // The EXTRA child carries an id and a value like a PARAM, so a lookup by id alone would take
    // its 0.9 for level. The later cutoff and the unknown id must have no effect.
    restore (p, blobFromXml ("<PARAMS><PARAM id=\"cutoff\" value=\"500\"/><PARAM id=\"cutoff\" value=\"3000\"/>"
                             "<EXTRA id=\"level\" value=\"0.9\" sample=\"a.wav\"/><PARAM id=\"unknown\" value=\"2\"/></PARAMS>"));
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 500.0f);
    EXPECT_FLOAT_EQ (p.real ("level"), 0.5f) << "only PARAM children set parameters";
    EXPECT_EQ (p.sample, "a.wav");

    // A capture and a later save agree with the parameters.
    p.applyState (p.captureState());
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 500.0f);
    TestProcessor q;
    restore (q, save (p));
    EXPECT_FLOAT_EQ (q.real ("cutoff"), 500.0f);
    EXPECT_FLOAT_EQ (q.real ("level"), 0.5f);
}

struct AmountCase
{
    const char* text;
    float expected;
};

class HostRestoreRandomAmount : public ::testing::TestWithParam<AmountCase> {};

TEST_P (HostRestoreRandomAmount, IsANumberFromZeroToOne)
{
    TestProcessor p;
    restore (p, blobFromXml (juce::String ("<PARAMS randomAmount=\"") + GetParam().text + "\"/>"));
    EXPECT_FLOAT_EQ (p.getRandomAmount(), GetParam().expected);
    // The property is a double made from the float, so widening the float again must give exactly
    // the same number.
    EXPECT_EQ ((double) p.getParameterTree().state.getProperty ("randomAmount"), (double) p.getRandomAmount())
        << "the live tree holds the amount taken";
}

// Finite numbers are clamped (5 to 1, -2 to 0), "nan" and "inf" give the default 0.3, and "x"
// reads as 0, which is in range and stays.
INSTANTIATE_TEST_SUITE_P (Amounts, HostRestoreRandomAmount,
                          ::testing::Values (AmountCase { "0.6", 0.6f }, AmountCase { "5", 1.0f }, AmountCase { "-2", 0.0f },
                                             AmountCase { "nan", 0.3f }, AmountCase { "inf", 0.3f }, AmountCase { "x", 0.0f }));

//==============================================================================
struct IgnoredBlob
{
    const char* name;
    // A function rather than a finished blob, so each blob is built inside the test body.
    std::function<juce::MemoryBlock()> make;
};

class HostRestoreIgnored : public ::testing::TestWithParam<IgnoredBlob> {};

// Overwrites the length field, bytes 4 to 7, lowest byte first: 0x80000000 is written as 00 00 00
// 80. The blob is taken by value, so the caller's stays as it was, and it must have at least 8
// bytes.
static juce::MemoryBlock withLength (juce::MemoryBlock blob, juce::uint32 length)
{
    auto* bytes = static_cast<juce::uint8*> (blob.getData());
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = (juce::uint8) (length >> (8 * i));
    return blob;
}

static juce::MemoryBlock someBlob()
{
    // A valid blob whose preset 1 and level 0.9 differ from the 3 and 0.25 of
    // makeEverythingNonDefault, so a case that is wrongly accepted shows up.
    return blobFromXml ("<PARAMS preset=\"1\"><PARAM id=\"level\" value=\"0.9\"/></PARAMS>");
}

TEST_P (HostRestoreIgnored, ChangesNothingAndPostsNothing)
{
    TestProcessor p;
    makeEverythingNonDefault (p);
    // Callbacks left over from the setup must run now, or they could change the history size after
    // it is noted.
    testsupport::drainMessages();
    const int historySize = p.getHistorySize();
    const auto before = Observed::of (p);
    const auto blobBefore = save (p);
    const int reads = p.extraReads;

    const auto blob = GetParam().make();
    // The empty case passes a null pointer with size 0.
    p.setStateInformation (blob.getSize() > 0 ? blob.getData() : nullptr, (int) blob.getSize());

    EXPECT_TRUE (Observed::of (p) == before);
    EXPECT_EQ (p.extraReads, reads);
    EXPECT_EQ (save (p), blobBefore);
    // A restart posted by mistake would take effect only when the queue runs, so the history is
    // compared after that.
    testsupport::drainMessages();
    EXPECT_EQ (p.getHistorySize(), historySize) << "no history restart";
}

// Read as signed 32-bit numbers, the two negative lengths are -1 and the lowest int. TextCutShort
// keeps 32 bytes of text, which ends inside the 38-character XML declaration. NotXml has a correct
// header, with length 5 for "hello", so it is the parsing that must fail. The last two parse well
// but have the wrong root.
INSTANTIATE_TEST_SUITE_P (
    Blobs, HostRestoreIgnored,
    ::testing::Values (
        IgnoredBlob { "Empty", [] { return juce::MemoryBlock(); } },
        IgnoredBlob { "EightBytes", [] { auto b = someBlob(); b.setSize (8); return b; } },
        IgnoredBlob { "LengthZero", [] { return withLength (someBlob(), 0); } },
        IgnoredBlob { "LengthNegative", [] { return withLength (someBlob(), 0xffffffffu); } },
        IgnoredBlob { "LengthMostNegative", [] { return withLength (someBlob(), 0x80000000u); } },
        IgnoredBlob { "WrongMagic", [] { auto b = someBlob(); static_cast<char*> (b.getData())[0] = 'X'; return b; } },
        IgnoredBlob { "TextCutShort", [] { auto b = someBlob(); b.setSize (40); return b; } },
        IgnoredBlob { "NotXml", [] { juce::MemoryBlock b ("VC2!\x05\0\0\0hello\0", 14); return b; } },
        IgnoredBlob { "WrongRoot", [] { return blobFromXml ("<STATE><PARAM id=\"level\" value=\"0.9\"/></STATE>"); } },
        IgnoredBlob { "RootIsAParam", [] { return blobFromXml ("<PARAM id=\"level\" value=\"0.9\"/>"); } }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

TEST (HostRestore, LengthLargerThanTheDataReadsWhatIsThere)
{
    TestProcessor p;
    // The largest positive int. Unlike a zero or negative length, it is accepted and limited to
    // the bytes present.
    restore (p, withLength (someBlob(), 0x7fffffffu));
    EXPECT_FLOAT_EQ (p.real ("level"), 0.9f);
    EXPECT_EQ (p.getCurrentProgram(), 1);
}

//==============================================================================
TEST (HostRestore, PostsAHistoryRestartWithTheRestoredStateAsOnlyEntry)
{
    TestProcessor source;
    makeEverythingNonDefault (source);
    const auto blob = save (source);

    TestProcessor p;
    p.performEdit ([&] { p.set ("level", 0.9f); });
    p.performEdit ([&] { p.set ("level", 0.1f); });
    testsupport::drainMessages();
    // The starting state plus one entry for each edit.
    ASSERT_EQ (p.getHistorySize(), 3);

    // Registered after the queue is drained, so messages from the two edits are not counted.
    ChangeCounter changes (p);
    restore (p, blob);
    EXPECT_EQ (p.getHistorySize(), 3) << "the history is touched only by the posted callback";

    testsupport::drainMessages();
    EXPECT_EQ (p.getHistorySize(), 1);
    EXPECT_EQ (p.getHistoryIndex(), 0);
    // A lower bound, since a ChangeBroadcaster may merge several change messages into one.
    EXPECT_GE (changes.count, 1);
    EXPECT_FALSE (p.canUndo());
    EXPECT_FALSE (p.canRedo());
    EXPECT_FLOAT_EQ (p.real ("cutoff"), 5432.0f);
}

TEST (HostRestore, PostedHistoryRestartDoesNothingOnceTheProcessorIsGone)
{
    auto blob = someBlob();
    {
        auto p = std::make_unique<TestProcessor>();
        restore (*p, blob);
        // A second restore before the queue runs, so that more than one request can be pending
        // when the processor is deleted.
        restore (*p, blob);
    }
    // The callbacks run after the processor was deleted; ASan catches a use after free.
    testsupport::drainMessages();

    // Shows that the queue still delivers a restart to a living processor after the orphaned
    // callbacks.
    TestProcessor other;
    restore (other, blob);
    testsupport::drainMessages();
    EXPECT_EQ (other.getHistorySize(), 1);
}

TEST (HostRestore, BeforePrepareAndOffTheMessageThread)
{
    TestProcessor p;
    const auto blob = someBlob();
    std::thread host ([&] { restore (p, blob); });
    // Joining before the checks makes the other thread's writes visible here and keeps blob and p
    // alive while it uses them.
    host.join();
    EXPECT_FLOAT_EQ (p.real ("level"), 0.9f);
    testsupport::drainMessages();
    EXPECT_EQ (p.getHistorySize(), 1) << "recorded on the message thread";
}

//==============================================================================
struct ClampCase
{
    float amount;
    float stored;
};

class RandomAmount : public ::testing::TestWithParam<ClampCase> {};

TEST_P (RandomAmount, IsClampedAndReachesOnlyTheHostState)
{
    TestProcessor p;
    // Records a first entry to compare with. The second recordHistory below must find the captured
    // state unchanged, because captureState leaves the Random amount out, and so the size stays 1.
    p.recordHistory();
    p.setRandomAmount (GetParam().amount);
    EXPECT_FLOAT_EQ (p.getRandomAmount(), GetParam().stored);
    EXPECT_EQ ((double) p.getParameterTree().state.getProperty ("randomAmount"), (double) GetParam().stored)
        << "the live tree keeps in step";

    auto xml = xmlOf (p);
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("randomAmount"), (double) GetParam().stored);
    p.recordHistory();
    EXPECT_EQ (p.getHistorySize(), 1) << "not an undo step";
    EXPECT_FALSE (p.canUndo());
}

// Finite amounts are clamped to 0..1, so 1.7 is stored as 1. Infinity is not treated as a large
// number: it leaves the amount alone instead of giving 1.
INSTANTIATE_TEST_SUITE_P (Amounts, RandomAmount,
                          ::testing::Values (ClampCase { 1.7f, 1.0f }, ClampCase { -1.0f, 0.0f }, ClampCase { 0.5f, 0.5f },
                                             ClampCase { 0.0f, 0.0f }, ClampCase { 1.0f, 1.0f },
                                             // Not a number: the amount stays as it was (0.3).
                                             ClampCase { std::numeric_limits<float>::quiet_NaN(), 0.3f },
                                             ClampCase { std::numeric_limits<float>::infinity(), 0.3f },
                                             ClampCase { -std::numeric_limits<float>::infinity(), 0.3f }));
