// Thousands of damaged and odd blobs, derived from a real one, fed to the product's restore:
// each is either applied with the defaults and clamps of the state rules or changes nothing,
// and no parameter is ever left at a value that is not a number. The judge is JUCE's own reading
// of a blob, not the product's check of XML from outside; and whatever the product saves, from
// any state, it restores.
#include "tests/MessagePump.h"
#include "tests/support/StateSnapshots.h"

#include "engine/VantrelProcessor.h"
#include "framework/StateValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using testsupport::restore;
using testsupport::save;

namespace
{
/** What a restore can change: the framework's observed state and the product's sample path. */
struct Snapshot
{
    // Compared for equality as a whole when a blob was refused, and field by field after a save
    // and restore, where the parameter values need a tolerance.
    testsupport::Observed observed;
    // Stays empty when the processor is not a VantrelProcessor, because of() reads it through a
    // dynamic_cast.
    juce::String sample;

    static Snapshot of (ombrel::BaseProcessor& p)
    {
        Snapshot s { testsupport::Observed::of (p), {} };
        if (auto* product = dynamic_cast<vantrel::VantrelProcessor*> (&p))
            s.sample = product->getSamplePath();
        return s;
    }

    // Exact on purpose: a refused blob may not move even the last digit of a value, so no
    // tolerance applies here.
    bool operator== (const Snapshot& o) const { return observed == o.observed && sample == o.sample; }
};

// No blob of these tests names a preset so: a restore that applies replaces it.
const juce::String notRestored ("(not restored by the last blob)");

// The blob JUCE's own writer makes of xml.
juce::MemoryBlock blobOf (const juce::XmlElement& xml)
{
    // feed() compares these bytes with the blob it was given, to tell JUCE's own writing from text
    // that merely happens to parse.
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    return blob;
}

// Walks the whole tree and stops at the first bad tag or attribute name. JUCE gives text nodes an
// empty tag name, which is not a valid one, so a document that holds text returns false and feed()
// does not insist that it be applied.
bool hasValidNames (const juce::XmlElement& e)
{
    if (! juce::XmlElement::isValidXmlName (e.getTagName()))
        return false;
    for (int i = 0; i < e.getNumAttributes(); ++i)
        if (! juce::XmlElement::isValidXmlName (e.getAttributeName (i)))
            return false;
    for (auto* child : e.getChildIterator())
        if (! hasValidNames (*child))
            return false;
    return true;
}

// Used as parameter values, Vary ranges and root attributes alike. Some are ordinary but out of
// range, such as "2" for a range that ends at 0.5; others, such as "1e39", are finite as a double
// but too large for a float.
const juce::StringArray oddNumbers { "nan", "NaN", "-nan", "inf", "-inf", "Infinity", "-Infinity", "1e308", "-1e308",
                                     "1e39", "3.4028235e38", "1e-320", "1e999", "-1e999", "abc", "", "  12  ", "0x10",
                                     "1,5", "--1", "+7", "99999999999999999999999", "-0", "1e", ".", "0.5", "2",
                                     "-2147483648", "2147483648", "4294967296", "-9223372036854775808",
                                     "1.5e5829825401306", "1e-99999999999", "2E+000000000000003", "7e0000099999999" };

// A random character of every kind a JUCE string may hold: printable ASCII and XML's own marks,
// control characters, letters beyond ASCII, lone surrogates (Windows file names hold them),
// non-characters, characters beyond the first plane and values above Unicode.
juce::juce_wchar oddCharacter (juce::Random& random)
{
    // Each row is an inclusive range and is as likely as any other, so a lone '&' comes up once in
    // twelve draws although its range holds one character. Zero is left out because it would end
    // the string.
    static const juce::juce_wchar kinds[][2] = { { 0x20, 0x7e }, { '&', '&' }, { '<', '>' }, { '"', '"' },
                                                 { 1, 0x1f },    { 0x7f, 0x9f }, { 0xa0, 0xd7ff }, { 0xd800, 0xdfff },
                                                 { 0xe000, 0xfffd }, { 0xfffe, 0xffff }, { 0x10000, 0x10ffff },
                                                 { 0x110000, 0x3fffff } };
    const auto& kind = kinds[random.nextInt ((int) std::size (kinds))];
    // nextInt excludes its bound, hence the + 1: for the row '&' to '&' it becomes nextInt (1),
    // which is 0, and the result is '&' itself.
    return kind[0] + (juce::juce_wchar) random.nextInt ((int) (kind[1] - kind[0] + 1));
}

juce::String oddText (juce::Random& random)
{
    // Holds 0 to 23 random characters and then a zero, which CharPointer_UTF32 needs to find the
    // end of the text.
    std::vector<juce::juce_wchar> text;
    for (int n = random.nextInt (24); --n >= 0;)
        text.push_back (oddCharacter (random));
    text.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (text.data()));
}

// Element nesting, as JUCE's parser recurses: text (and CDATA) is no level of its own.
int depthOf (const juce::XmlElement& e)
{
    // A childless element counts as 1, so PARAMS around a single A is 2 deep. feed() compares this
    // count with the limit of 64.
    int deepest = 0;
    for (auto* child : e.getChildIterator())
        if (! child->isTextElement())
            deepest = juce::jmax (deepest, depthOf (*child));
    return 1 + deepest;
}

// Each test gets its own processor in a state far from the defaults, and the saved form of it in
// base. The tests damage copies of base or build texts, and feed() restores them into the same p
// one after another, so a blob meets whatever the last applied one left.
class StateFuzz : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Selected before the values below so that they are written over whatever the program
        // sets. It is not 0, the program checkApplied() expects when a blob names none, so an
        // unwanted reset shows.
        p.setCurrentProgram (4);
        // Fixed seeds make every run draw the same sequence, so a case number in a failure message
        // leads back to the same blob.
        juce::Random random (4242);
        for (auto* param : p.getParameters())
            param->setValueNotifyingHost (random.nextFloat());
        // A slot without an entry has no parameter to vary and is skipped. The others get a range
        // below 0.5, the upper limit checkInvariants() enforces.
        for (size_t i = 0; i < p.varyState.entries.size(); ++i)
            if (p.varyState.entries[i] != nullptr && random.nextBool())
                p.varyState.ranges[i].store (0.5f * random.nextFloat());
        // Like the name and the random amount below, this differs from what a restore falls back
        // to: 5 against 13, "Fuzz base" against "Init" and 0.6 against 0.3.
        p.varyState.rate.store (5);
        p.varyState.countActive();
        p.setPresetName ("Fuzz base");
        p.setRandomAmount (0.6f);
        // Taken last, once everything above is set, because this is both the source of the damaged
        // blobs and the state feed() returns to.
        base = save (p);
        testsupport::drainMessages();
    }

    void TearDown() override
    {
        testsupport::drainMessages();
        // Puts the number of blobs into the test report, where a loop that ran too few times would
        // show.
        RecordProperty ("blobs", cases);
    }

    // Restores one blob and judges the result. Whether it was applied is read from the preset
    // name: the marker set beforehand survives only a refusal, so a blob that carried the marker
    // as its own name would be misjudged.
    void feed (const void* data, size_t size)
    {
        ++cases;
        p.setPresetName (notRestored);
        // Taken after the marker is set; otherwise the name alone would make every refused blob
        // look like a change.
        const auto before = Snapshot::of (p);
        // An empty blob is passed as a null pointer with size 0, so the restore must cope with
        // that too.
        p.setStateInformation (size > 0 ? data : nullptr, (int) size);
        // Runs before the outcome is known, since the limits hold for applied and refused blobs
        // alike.
        checkInvariants();
        const bool applied = p.getPresetName() != notRestored;

        // What JUCE reads as a "PARAMS" element (in any case) at most 64 deep is applied as that
        // element says, or refused (JUCE's parser reads some damaged text by its error recovery,
        // which need not read the same after a save writes it back); nothing else is applied.
        // A blob that is exactly what JUCE's writer makes of what it reads, with names that are
        // XML names, is applied.
        const auto xml = juce::AudioProcessor::getXmlFromBinary (data, (int) size);
        // The null test must stay first because the other two conditions dereference xml. The
        // root's name may be in any case, whereas checkApplied() matches the child elements' names
        // exactly.
        const bool readable = xml != nullptr && depthOf (*xml) <= 64 && xml->getTagName().equalsIgnoreCase ("PARAMS");
        // Only an exact byte match obliges the product to apply the blob. If a flipped bit leaves
        // text that JUCE still reads but would write differently, either outcome is accepted and
        // just its effects are checked.
        if (readable && hasValidNames (*xml) && blobOf (*xml) == juce::MemoryBlock (data, size))
        {
            EXPECT_TRUE (applied) << "JUCE's own writing was refused (case " << cases << ")";
        }

        if (applied)
        {
            // ASSERT leaves feed() on failure, so checkApplied() never receives a null xml.
            ASSERT_TRUE (readable) << "a blob JUCE does not read was applied (case " << cases << ")";
            checkApplied (*xml);
        }
        else
        {
            EXPECT_TRUE (Snapshot::of (p) == before) << "a rejected blob changed the state (case " << cases << ")";
        }

        // Every 64th case handles the queued messages and goes back to base. Without this, one
        // applied "<PARAMS/>" would leave the defaults in place, and later refusals would be
        // tested against a plain state only.
        if (cases % 64 == 0)
        {
            testsupport::drainMessages();
            restore (p, base);
        }
    }

    void feed (const juce::MemoryBlock& blob) { feed (blob.getData(), blob.getSize()); }

    /** For texts too deep to parse here as well (the checking builds' frames are larger): the
        blob must change nothing. */
    void feedRejected (const juce::String& xmlText)
    {
        // Counts like feed() does, so case numbers stay in step, but never parses the text in the
        // test itself.
        ++cases;
        const auto blob = blobFromText (xmlText);
        p.setPresetName (notRestored);
        const auto before = Snapshot::of (p);
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        checkInvariants();
        EXPECT_TRUE (Snapshot::of (p) == before) << "a too deep blob changed the state (case " << cases << ")";
    }
    void feedXml (const juce::String& xmlText) { feed (blobFromText (xmlText)); }

    /** A blob around any text, parsed or not. */
    static juce::MemoryBlock blobFromText (const juce::String& text)
    {
        // The layout is a four-byte mark, a four-byte little-endian length, the UTF-8 text and a
        // zero. The length written here includes the zero: "<PARAMS/>" has 9 bytes, so the field
        // says 10 and the blob is 18 bytes long.
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8() + 1);
        out << text;
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // What must hold after any restore. Its ASSERTs leave only this function, so the caller still
    // goes on to judge the blob.
    void checkInvariants()
    {
        for (auto* param : p.getParameters())
        {
            const float v = param->getValue();
            ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << param->getName (40) << " " << v << " case " << cases;
        }
        for (auto* param : p.getParameters())
        {
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
            {
                // The effective value is checked apart from the parameter's own, because a finite
                // parameter does not by itself prove that this one is finite.
                ASSERT_TRUE (std::isfinite (p.getEffectiveValuePointer (ranged->getParameterID())->load())) << cases;
            }
        }
        for (size_t i = 0; i < p.varyState.entries.size(); ++i)
        {
            const float r = p.varyState.ranges[i].load();
            // Comparisons with NaN are false, so this also catches a range that is not a number;
            // the same goes for the amount below.
            ASSERT_TRUE (r >= 0.0f && r <= 0.5f) << cases;
        }
        ASSERT_TRUE (p.varyState.rate.load() >= 0 && p.varyState.rate.load() <= 16);
        const float amount = p.getRandomAmount();
        ASSERT_TRUE (amount >= 0.0f && amount <= 1.0f) << cases;
    }

    // Works out from JUCE's reading of the blob what each piece of state must now be, and
    // compares. Whatever the blob leaves out must be back at its default, not at the value p had
    // before.
    void checkApplied (const juce::XmlElement& xml)
    {
        for (auto* param : p.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
            const auto& range = ranged->getNormalisableRange();
            const auto id = ranged->getParameterID();
            const float defaultReal = ranged->convertFrom0to1 (ranged->getDefaultValue());

            // The first PARAM child with this id decides, even if it has no value, in which case
            // the default stands. With copies holding 100 and 9000 the result is 100.
            float expected = defaultReal;
            for (auto* child : xml.getChildIterator())
                if (child->getTagName() == "PARAM" && child->hasAttribute ("id") && child->getStringAttribute ("id") == id)
                {
                    if (child->hasAttribute ("value"))
                    {
                        const double d = ombrel::readDoubleValue (child->getStringAttribute ("value"), 0.0);
                        // A value that is not finite leaves the default. A finite one is clamped
                        // as a double and only then narrowed, so 1e39 ends at range.end instead of
                        // overflowing the float.
                        if (std::isfinite (d))
                            expected = (float) juce::jlimit ((double) range.start, (double) range.end, d);
                    }
                    break;
                }

            // The expected value takes the same trip through 0 to 1 as the parameter's own, so
            // rounding or snapping to a step is not reported as an error.
            const float want = ranged->convertFrom0to1 (ranged->convertTo0to1 (expected));
            const float got = ranged->convertFrom0to1 (ranged->getValue());
            EXPECT_NEAR (got, want, 1.0e-5f * (range.end - range.start)) << id << " case " << cases;
        }

        // Only the first VARY child counts: with cutoff 0.2 in one and 0.4 in the next, the range
        // is 0.2.
        const juce::XmlElement* vary = nullptr;
        for (auto* child : xml.getChildIterator())
            if (vary == nullptr && child->getTagName() == "VARY")
                vary = child;
        for (size_t i = 0; i < p.varyState.entries.size(); ++i)
        {
            float want = 0.0f;
            if (vary != nullptr && p.varyState.entries[i] != nullptr)
            {
                const auto attribute = p.varyState.entries[i]->getParameterID();
                const float r = vary->hasAttribute (attribute) ? (float) ombrel::readDoubleValue (vary->getStringAttribute (attribute), 0.0) : 0.0f;
                // Negative numbers and NaN both fail r > 0 and give 0, while anything above 0.5 is
                // cut to it, so 2 becomes 0.5.
                want = r > 0.0f ? juce::jmin (r, 0.5f) : 0.0f;
            }
            EXPECT_EQ (p.varyState.ranges[i].load(), want) << i << " case " << cases;
        }
        // 13 stands in when the element or the attribute is absent, and numbers outside 0 to 16 go
        // to the nearer end.
        const int rate = vary != nullptr && vary->hasAttribute ("rv_rate")
                             ? juce::jlimit (0, 16, ombrel::readIntValue (vary->getStringAttribute ("rv_rate"), 13))
                             : 13;
        EXPECT_EQ (p.varyState.rate.load(), rate) << cases;

        // Unlike the rate, a program number out of range is not clamped: one equal to
        // getNumPrograms() gives program 0, not the last program.
        const int preset = xml.hasAttribute ("preset") ? ombrel::readIntValue (xml.getStringAttribute ("preset"), 0) : 0;
        EXPECT_EQ (p.getCurrentProgram(), juce::isPositiveAndBelow (preset, p.getNumPrograms()) ? preset : 0);
        // Absent and empty differ here: no attribute gives "Init", but presetName="" must leave
        // the name empty.
        EXPECT_EQ (p.getPresetName(), xml.hasAttribute ("presetName") ? xml.getStringAttribute ("presetName") : juce::String ("Init"));

        const juce::XmlElement* extra = nullptr;
        for (auto* child : xml.getChildIterator())
            if (extra == nullptr && child->getTagName() == "EXTRA")
                extra = child;
        // An EXTRA without a sample attribute must clear the path just as a missing EXTRA does; a
        // path left from an earlier blob would fail here.
        EXPECT_EQ (p.getSamplePath(), extra != nullptr ? extra->getStringAttribute ("sample") : juce::String()) << cases;

        float amount = 0.3f;
        if (xml.hasAttribute ("randomAmount"))
        {
            const double d = ombrel::readDoubleValue (xml.getStringAttribute ("randomAmount"), 0.0);
            // As with the parameters, a number that is not finite keeps the default of 0.3, and a
            // finite one is clamped, so 2 becomes 1.
            if (std::isfinite (d))
                amount = (float) juce::jlimit (0.0, 1.0, d);
        }
        EXPECT_EQ (p.getRandomAmount(), amount) << cases;

        // An odd blob must also leave a state that can be saved again, so every applied case ends
        // with a full round trip.
        expectRestoresElsewhere (p);
    }

    /** What source holds saves and restores into a fresh processor as it is (values to float
        precision: the parameter tree's normalising round trip may move the last digit). */
    void expectRestoresElsewhere (vantrel::VantrelProcessor& source)
    {
        vantrel::VantrelProcessor fresh;
        // If fresh refuses the blob, this name stays and the comparison of preset names below
        // fails.
        fresh.setPresetName (notRestored);
        restore (fresh, save (source));
        const auto a = Snapshot::of (source), b = Snapshot::of (fresh);
        for (int i = 0; i < source.getParameters().size(); ++i)
        {
            auto* pa = dynamic_cast<juce::RangedAudioParameter*> (source.getParameters()[i]);
            auto* pb = dynamic_cast<juce::RangedAudioParameter*> (fresh.getParameters()[i]);
            EXPECT_NEAR (pa->convertFrom0to1 (pa->getValue()), pb->convertFrom0to1 (pb->getValue()),
                         1.0e-6f * (pa->getNormalisableRange().end - pa->getNormalisableRange().start)) << i << " case " << cases;
        }
        // All but the parameter values must match exactly, as only those pass through the
        // normalising round trip.
        EXPECT_TRUE (a.observed.ranges == b.observed.ranges && a.observed.rate == b.observed.rate
                     && a.observed.program == b.observed.program && a.observed.presetName == b.observed.presetName
                     && a.sample == b.sample && a.observed.randomAmount == b.observed.randomAmount) << cases;
    }

    // The text of the intact blob on a single line. The parse result is used unchecked because
    // base was written by the product's own save.
    juce::String baseText() const
    {
        return juce::AudioProcessor::getXmlFromBinary (base.getData(), (int) base.getSize())->toString (juce::XmlElement::TextFormat().singleLine());
    }

    vantrel::VantrelProcessor p;
    juce::MemoryBlock base;
    int cases = 0;
};

void setLength (juce::MemoryBlock& blob, juce::uint32 length)
{
    // Writes bytes 4 to 7, lowest byte first: 300 becomes 2C 01 00 00. The block must hold at
    // least 8 bytes.
    for (int i = 0; i < 4; ++i)
        static_cast<juce::uint8*> (blob.getData())[4 + i] = (juce::uint8) (length >> (8 * i));
}

TEST_F (StateFuzz, WhatTheProductSavesItRestores)
{
    juce::Random random (31337);
    for (int round = 0; round < 150; ++round)
    {
        ++cases;
        p.setCurrentProgram (random.nextInt (p.getNumPrograms()));
        for (auto* param : p.getParameters())
            param->setValueNotifyingHost (random.nextFloat());
        // A slot without an entry is set to 0: it has no parameter id to be saved under, so any
        // other value would be lost and the comparison would fail.
        for (size_t i = 0; i < p.varyState.entries.size(); ++i)
            p.varyState.ranges[i].store (p.varyState.entries[i] != nullptr && random.nextBool() ? 0.5f * random.nextFloat() : 0.0f);
        // Draws 0 to 16, the whole permitted span of the rate.
        p.varyState.rate.store (random.nextInt (17));
        p.varyState.countActive();
        p.setPresetName (oddText (random));
        p.setRandomAmount (random.nextFloat());

        auto state = p.captureState();
        // The path goes in through the state tree. getChildWithName returns a handle to the shared
        // node, so this changes state itself. The slash keeps the path from ever being empty.
        state.getChildWithName ("EXTRA").setProperty ("sample", "/" + oddText (random), nullptr);
        p.applyState (state);
        // Without this check a path that was dropped on the way in would be empty on both sides
        // and pass the round trip unnoticed.
        ASSERT_EQ (p.getSamplePath(), state.getChildWithName ("EXTRA")["sample"].toString());

        expectRestoresElsewhere (p);
        testsupport::drainMessages();
    }
}

TEST_F (StateFuzz, TruncatedAtEveryLength)
{
    // Both ends are included: length 0 reaches the null pointer in feed(), and the last length is
    // the undamaged blob.
    for (size_t length = 0; length <= base.getSize(); ++length)
    {
        juce::MemoryBlock cut (base.getData(), length);
        feed (cut);
    }
}

TEST_F (StateFuzz, BitFlips)
{
    juce::Random random (20261215);
    for (int i = 0; i < 3000; ++i)
    {
        // Every round starts from the intact blob, so at most eight bits are ever wrong and many
        // results stay close to readable.
        auto blob = base;
        const int flips = 1 + random.nextInt (8);
        for (int f = 0; f < flips; ++f)
        {
            // Half of the flips hit the header and the XML around the values' digits.
            const auto at = (size_t) random.nextInt ((int) blob.getSize());
            // Flips one bit of one byte. Bit 3 turns the digit 0 into 8, for example, which leaves
            // a readable blob with a different value that checkApplied() then has to confirm.
            static_cast<juce::uint8*> (blob.getData())[at] ^= (juce::uint8) (1 << random.nextInt (8));
        }
        feed (blob);
    }
}

TEST_F (StateFuzz, LengthFields)
{
    // The header takes 8 bytes and the final zero one, so size - 9 is the exact length of the
    // text. The other lengths fall short of it, run past the end, or are negative when read as a
    // signed 32-bit number.
    const auto size = (juce::uint32) base.getSize();
    for (juce::uint32 length : { 0u, 1u, 8u, 100u, size - 10, size - 9, size - 8, size, size + 1000, 0x10000000u, 0x7fffffffu,
                                 0x80000000u, 0xfffffff7u, 0xffffffffu })
    {
        auto blob = base;
        setLength (blob, length);
        feed (blob);
        // Half the blob under the same header: for a blob of 1000 bytes, a length of 991 would now
        // promise far more than the 500 bytes present.
        juce::MemoryBlock shorter (blob.getData(), blob.getSize() / 2);
        feed (shorter);
    }
}

TEST_F (StateFuzz, RandomBytes)
{
    juce::Random random (99);
    for (int i = 0; i < 1500; ++i)
    {
        juce::MemoryBlock blob ((size_t) random.nextInt (600), true);
        random.fillBitsRandomly (blob.getData(), blob.getSize());
        // Pure noise hardly ever starts with the right mark, so about half of the blobs that can
        // hold a header get one. That takes them past the mark to the length and the text.
        if (blob.getSize() >= 8 && random.nextBool())
        {
            std::memcpy (blob.getData(), "VC2!", 4);
            // Half of these state the true text length, so the noise itself reaches the XML stage;
            // the rest claim any 32-bit length.
            setLength (blob, random.nextBool() ? (juce::uint32) blob.getSize() - 9 : (juce::uint32) random.nextInt());
        }
        feed (blob);
    }
}

TEST_F (StateFuzz, WellFormedXmlWithOddContent)
{
    // Encodes in MemoryBlock's own base64 form, which is what JUCE's value tree expects in a
    // "base64:" attribute.
    const auto binary = [] (const char* text) { return juce::MemoryBlock (text, std::strlen (text)).toBase64Encoding(); };

    // The three spellings of PARAMS may be applied. The other roots must be refused although their
    // content is valid, including PARAMSX, which merely begins with the right name.
    for (auto* root : { "PARAMS", "params", "Params", "STATE", "PARAM", "VARY", "EXTRA", "x", "PARAMSX" })
        feedXml ("<" + juce::String (root) + " preset=\"3\"><PARAM id=\"cutoff\" value=\"500\"/></" + root + ">");

    // Every parameter with every odd number, as a value and as a Vary range.
    for (auto* param : p.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID();
        for (const auto& number : oddNumbers)
        {
            // Each text sets a single thing, so checkApplied() also proves that every other
            // parameter went back to its default.
            feedXml ("<PARAMS><PARAM id=\"" + id + "\" value=\"" + number + "\"/></PARAMS>");
            feedXml ("<PARAMS><VARY " + id + "=\"" + number + "\"/></PARAMS>");
        }
    }

    for (const auto& number : oddNumbers)
    {
        feedXml ("<PARAMS preset=\"" + number + "\"/>");
        feedXml ("<PARAMS randomAmount=\"" + number + "\"/>");
        feedXml ("<PARAMS><VARY rv_rate=\"" + number + "\"/></PARAMS>");
        feedXml ("<PARAMS presetName=\"" + number + "\"/>");
    }

    // Wrong types and shapes.
    for (const juce::String& text : {
             // No outcome is listed for these; checkApplied() derives it. A PARAM inside EXTRA,
             // for instance, is not a direct child of the root, so cutoff must be at its default.
             juce::String ("<PARAMS><PARAM/><PARAM id=\"\"/><PARAM value=\"3\"/><PARAM id=\"cutoff\"/></PARAMS>"),
             juce::String ("<PARAMS><PARAM id=\"cutoff\" value=\"100\"/><PARAM id=\"cutoff\" value=\"9000\"/></PARAMS>"),
             juce::String ("<PARAMS><EXTRA id=\"cutoff\" value=\"100\" sample=\"x.wav\"/><VARY id=\"pitch\" value=\"3\"/></PARAMS>"),
             juce::String ("<PARAMS><EXTRA><PARAM id=\"cutoff\" value=\"100\"/></EXTRA></PARAMS>"),
             juce::String ("<PARAMS><VARY cutoff=\"0.2\"/><VARY cutoff=\"0.4\"/><EXTRA/><EXTRA sample=\"y\"/></PARAMS>"),
             juce::String ("<PARAMS><param id=\"cutoff\" value=\"100\"/><Param id=\"pitch\" value=\"3\"/></PARAMS>"),
             juce::String ("<PARAMS>text inside<PARAM id=\"cutoff\" value=\"100\"/><![CDATA[x]]><!-- c --></PARAMS>"),
             juce::String ("<?xml version=\"1.0\"?><!DOCTYPE PARAMS [<!ENTITY e \"1000\">]><PARAMS><PARAM id=\"cutoff\" value=\"&e;\"/></PARAMS>"),
             juce::String ("<PARAMS><PARAM id=\"cutoff\" value=\"&#x31;&#48;&#48;\"/><PARAM id=\"pi&amp;tch\" value=\"3\"/></PARAMS>"),
             juce::String ("<PARAMS presetName=\"") + juce::String::repeatedString ("\xc3\xa9\xe2\x82\xac", 5000) + "\"/>",
             juce::String ("<PARAMS preset=\"\" presetName=\"\" randomAmount=\"\"><VARY rv_rate=\"\" cutoff=\"\"/></PARAMS>"),
             juce::String ("<PARAMS><PARAM id=\"cutoff\" value=\"100\" value2=\"x\"><PARAM id=\"pitch\" value=\"5\"/></PARAM></PARAMS>"),
             juce::String ("<PARAMS presetName=\"a\" presetName=\"b\"><PARAM id=\"cutoff\" value=\"100\" value=\"900\"/>"
                           "<EXTRA sample=\"/x.wav\" sample=\"/y.wav\"/><VARY cutoff=\"0.1\" cutoff=\"0.3\"/></PARAMS>"),
             // JUCE's tree reads "base64:x" as a binary x.
             "<PARAMS base64:preset=\"" + binary ("3") + "\" preset=\"4\"><PARAM id=\"cutoff\" base64:value=\"" + binary ("700")
                 + "\" value=\"900\"/><PARAM base64:id=\"" + binary ("pitch") + "\" id=\"dfb\" value=\"5\"/><EXTRA sample=\"/x.wav\" "
                 "base64:sample=\"" + binary ("/y.wav") + "\"/><VARY base64:cutoff=\"" + binary ("0.2") + "\" cutoff=\"0.4\"/></PARAMS>",
             juce::String ("<PARAMS></PARAMS>"),
             juce::String ("<PARAMS/>") })
        feedXml (text);

    // Ten thousand unknown children, some of them "PARAM" children with unknown ids.
    juce::MemoryOutputStream many;
    many << "<PARAMS>";
    for (int i = 0; i < 10000; ++i)
        many << (i % 2 == 0 ? "<JUNK n=\"" : "<PARAM id=\"unknown") << i << "\" value=\"" << i << "\"/>";
    // The one known parameter comes after all the unknown children, so a reader that gave up early
    // would leave cutoff at its default.
    many << "<PARAM id=\"cutoff\" value=\"1234\"/></PARAMS>";
    feedXml (many.toString());

    // A thousand copies of one parameter: the first counts.
    juce::MemoryOutputStream copies;
    copies << "<PARAMS>";
    for (int i = 0; i < 1000; ++i)
        copies << "<PARAM id=\"pitch\" value=\"" << (i % 48 - 24) << "\"/>";
    copies << "</PARAMS>";
    feedXml (copies.toString());

    // The real blob's text with every value replaced by an odd number.
    for (const auto& number : oddNumbers)
    {
        // Parsed anew for each number because the loop below changes the elements in place.
        auto xml = juce::parseXML (baseText());
        for (auto* child : xml->getChildIterator())
            if (child->hasAttribute ("value"))
                child->setAttribute ("value", number);
        feedXml (xml->toString (juce::XmlElement::TextFormat().singleLine()));
    }
}

TEST_F (StateFuzz, DeeplyNestedElements)
{
    // Deeper than any state: refused before parsing, so that a host thread with a small stack
    // does not run out of it.
    for (int depth : { 10, 62, 63, 64, 100, 1000, 5000 })
    {
        juce::MemoryOutputStream text;
        text << "<PARAMS preset=\"" << depth << "\">";
        for (int i = 0; i < depth; ++i)
            text << "<A>";
        for (int i = 0; i < depth; ++i)
            text << "</A>";
        text << "</PARAMS>";
        // The root adds a level: 63 nested elements make 64, which is still allowed, and 64 make
        // 65, which must be refused.
        const auto tooDeep = depth + 1 > 64;
        tooDeep ? feedRejected (text.toString()) : feedXml (text.toString());

        // Closing markup where the parser sees none must not hide the depth.
        juce::MemoryOutputStream hidden;
        // As many "/>" as there are levels, all inside an attribute value where they close
        // nothing.
        hidden << "<PARAMS preset=\"" << depth << "\" a=\"" << juce::String::repeatedString ("/>", depth) << "\">";
        for (int i = 0; i < depth; ++i)
            hidden << "<A b='</A>'><!-- </A> --><![CDATA[</A>]]><?pi </A>?>";
        for (int i = 0; i < depth; ++i)
            hidden << "</A>";
        hidden << "</PARAMS>";
        tooDeep ? feedRejected (hidden.toString()) : feedXml (hidden.toString());
    }
}

TEST (StateRestore, DeepNestingOnASmallStackIsRefused)
{
    vantrel::VantrelProcessor p;
    juce::MemoryOutputStream text;
    text << "<PARAMS preset=\"7\">";
    // The elements are never closed, since a recursive parser goes deeper with each opening tag.
    // With 256 KB of stack for 200000 levels there is little more than one byte per level, so any
    // recursion over them would overflow.
    for (int i = 0; i < 200000; ++i)
        text << "<A>";
    text << "</PARAMS>";
    juce::MemoryBlock blob;
    {
        // The inner scope matters: the stream gives the block its final size only when it is
        // destroyed, so blob is complete after the brace.
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getDataSize());
        out.write (text.getData(), text.getDataSize());
        out.writeByte (0);
    }

    struct Host : juce::Thread
    {
        // The second argument of juce::Thread is the stack size. Processor and blob are held by
        // reference and must outlive the thread, which the wait below provides for.
        Host (vantrel::VantrelProcessor& proc, const juce::MemoryBlock& b) : juce::Thread ("host", 256 * 1024), p (proc), blob (b) {}
        void run() override { p.setStateInformation (blob.getData(), (int) blob.getSize()); }
        vantrel::VantrelProcessor& p;
        const juce::MemoryBlock& blob;
    } host (p, blob);
    host.startThread();
    EXPECT_TRUE (host.waitForThreadToExit (20000));
    // The blob asks for program 7, so 0 shows that nothing of it was applied.
    EXPECT_EQ (p.getCurrentProgram(), 0);
}

// Text on which JUCE's parser would loop forever or expand entities without limit: refused
// before it is parsed, quickly, with nothing changed.
TEST (StateRestore, XmlThatHangsOrExpandsTheParserIsRefused)
{
    // Each entity holds ten references to the one before: a1 expands to 10 copies of "ha" and a11
    // to 10^11, which is 2 * 10^11 characters from a short text.
    juce::String laughs ("<!DOCTYPE PARAMS [<!ENTITY a0 \"ha\">");
    for (int i = 1; i < 12; ++i)
        laughs << "<!ENTITY a" << i << " \"" << juce::String::repeatedString ("&a" + juce::String (i - 1) + ";", 10) << "\">";
    laughs << "]>";

    // Every text asks for preset 7, and some for another cutoff, name or sample too, so even a
    // partly applied one shows in the checks below.
    const juce::String cases[] = {
        "<PARAMS preset=\"7\"><?pi x?>text<PARAM id=\"cutoff\" value=\"300\"/></PARAMS>",
        "<PARAMS preset=\"7\"><PARAM id=\"cutoff\" value=\"300\"><?pi?> &amp;</PARAM></PARAMS>",
        laughs + "<PARAMS preset=\"7\" presetName=\"&a11;\"/>",
        laughs + "<PARAMS preset=\"7\"><EXTRA sample=\"&a11;\"/></PARAMS>",
        "<!DOCTYPE PARAMS [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><PARAMS preset=\"7\" presetName=\"&e;\"/>",
    };

    for (const auto& text : cases)
    {
        vantrel::VantrelProcessor p;
        // Read before the restore, so the check needs no knowledge of the parameter's default.
        const auto cutoff = p.getParameter ("cutoff")->getValue();
        juce::MemoryOutputStream blob;
        blob.writeInt (0x21324356);
        blob.writeInt ((int) text.getNumBytesAsUTF8() + 1);
        blob << text;
        blob.writeByte (0);

        struct Host : juce::Thread
        {
            Host (vantrel::VantrelProcessor& proc, const juce::MemoryOutputStream& b) : juce::Thread ("host"), p (proc), data (b) {}
            void run() override { p.setStateInformation (data.getData(), (int) data.getDataSize()); }
            vantrel::VantrelProcessor& p;
            const juce::MemoryOutputStream& data;
        } host (p, blob);
        host.startThread();
        if (! host.waitForThreadToExit (20000))
        {
            ADD_FAILURE() << "the restore did not return: " << text;
            // _Exit does not flush the output streams, so without this the failure message could
            // be lost. Leaving the scope instead would destroy p and blob while the thread still
            // uses them.
            std::fflush (nullptr);
            std::_Exit (1); // the thread cannot be stopped
        }
        EXPECT_EQ (p.getCurrentProgram(), 0) << text;
        EXPECT_EQ (p.getPresetName(), "Init") << text;
        EXPECT_EQ (p.getParameter ("cutoff")->getValue(), cutoff) << text;
        // Lets anything the restore posted to the message thread run first, so a sample path that
        // arrives late is still caught.
        testsupport::drainMessages();
        EXPECT_EQ (p.getSamplePath(), "") << text;
    }
}
} // namespace
