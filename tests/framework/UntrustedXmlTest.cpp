/*
 * Pins down which XML texts isSafeXmlText accepts, and that parseUntrustedXml returns a document
 * for just those texts in the table of cases. Further tests cover the nesting limit and the way
 * back: text written by JUCE from states and from unusual characters must pass the check and read
 * back unchanged. The last test goes from the check straight to JUCE's own parser with random
 * texts, so a text that is accepted but cannot be parsed shows up. The random generators have
 * fixed seeds, so each run sees the same texts.
 */
#include "framework/UntrustedXml.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct XmlCase
{
    const char* text;
    // The expected answer of the check, and also whether the parser returns a document.
    bool accepted;
};

// GoogleTest finds this through the type's namespace and prints the XML text of a failing case
// instead of its raw bytes.
void PrintTo (const XmlCase& c, std::ostream* os) { *os << c.text; }

class StructureCheck : public ::testing::TestWithParam<XmlCase> {};

TEST_P (StructureCheck, AcceptsWhatParsesAsWritten)
{
    const auto text = juce::String::fromUTF8 (GetParam().text);
    EXPECT_EQ (ombrel::isSafeXmlText (text), GetParam().accepted);
    const auto xml = ombrel::parseUntrustedXml (text);
    EXPECT_EQ (xml != nullptr, GetParam().accepted);
}

// Neighbouring cases mark where a rule turns. A processing instruction may stand alone in an
// element but not before text, and a DTD may be present while an entity it declares may not be
// used. Character references run from 1 to 4194303 (0x3FFFFF): 0 and 4194304 are refused, but lone
// surrogates and values above Unicode pass. Text after the root is ignored, text before it is not.
INSTANTIATE_TEST_SUITE_P (Cases, StructureCheck, ::testing::Values (
    XmlCase { "<a/>", true },
    XmlCase { "  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<a b=\"1\"\r\n   c='2'>\r\n  <d/>\r\n</a>\r\n", true },
    XmlCase { "<!-- c --><?pi x?><a><!-- <b> --><![CDATA[<c><d>]]>text &amp; &LT; &#60; &#x3C;<?p <e>?> <!-- c --> <?q?><b/></a>", true },
    XmlCase { "<a><?p?></a>", true },
    XmlCase { "<a><?p?>text</a>", false },
    XmlCase { "<a> <?p?> &amp;</a>", false },
    XmlCase { "<a>text<?p?><!-- c -->more</a>", false },
    XmlCase { "<!DOCTYPE a [<!ELEMENT a ANY>]><a/>", true },
    XmlCase { "<a/>trailing <junk", true },
    XmlCase { "<a b=\"&quot;&apos;&gt;\"></a   >", true },
    XmlCase { "", false },
    XmlCase { "text", false },
    XmlCase { "text <a/>", false },
    XmlCase { "<a>", false },
    XmlCase { "<a></b>", false },
    XmlCase { "<a><b></a>", false },
    XmlCase { "< a/>", false },
    XmlCase { "<a b=1/>", false },
    XmlCase { "<a b/>", false },
    XmlCase { "<a b=\"1/>", false },
    XmlCase { "<a <!-- x --> b=\"1\"/>", false },
    XmlCase { "<a>&e;</a>", false },
    XmlCase { "<a b=\"&e;\"/>", false },
    XmlCase { "<a>&amp</a>", false },
    XmlCase { "<a>&#0;</a>", false },
    XmlCase { "<a>&#x110000;</a>", true },
    XmlCase { "<a>&#xD800;</a>", true },
    XmlCase { "<a b=\"&#56320;&#55296;\">&#4194303;</a>", true },
    XmlCase { "<a>&#4194304;</a>", false },
    XmlCase { "<a>&#x400000;</a>", false },
    XmlCase { "<a>&#x0;</a>", false },
    XmlCase { "<a b=\"&#6;&#xFFFE;&#128512;\">&#1;</a>", true },
    XmlCase { "<a>&#;</a>", false },
    XmlCase { "<a><!-- open</a>", false },
    XmlCase { "<a><![CDATA[ open</a>", false },
    XmlCase { "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false },
    XmlCase { "<!DOCTYPE a <a/>", false },
    XmlCase { "<a><!x/></a>", false },
    XmlCase { "<1a/>", false },
    XmlCase { "<a -x=\"1\"/>", false },
    XmlCase { "<_a:b-c.d e_1=\"\"/>", true }));

// Nests elements with different names; nested (2) gives <e0 x="/>"><e1 x="/>"></e1></e0>. The
// quoted "/>" would mislead a check that looked for the end of a tag without regard to quotes.
juce::String nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e" + std::to_string (i) + " x=\"/>\">";
    // Counts down because the innermost element, the last one opened, has to be closed first.
    for (int i = depth; --i >= 0;)
        text += "</e" + std::to_string (i) + ">";
    return juce::String (text);
}

TEST (UntrustedXml, NestingIsLimited)
{
    // The limit itself is still allowed and one level more is not. The second argument below
    // replaces the default limit.
    EXPECT_TRUE (ombrel::isSafeXmlText (nested (ombrel::maxUntrustedXmlDepth)));
    EXPECT_FALSE (ombrel::isSafeXmlText (nested (ombrel::maxUntrustedXmlDepth + 1)));
    EXPECT_TRUE (ombrel::isSafeXmlText (nested (3), 3));
    EXPECT_FALSE (ombrel::isSafeXmlText (nested (4), 3));

    // Siblings do not add up.
    std::string flat ("<r>");
    // Makes 20000 elements, none of them deeper than level 2.
    for (int i = 0; i < 10000; ++i)
        flat += "<c/><d></d>";
    EXPECT_TRUE (ombrel::isSafeXmlText (juce::String (flat + "</r>")));

    // Far deeper than any stack would survive in the parser.
    std::string deep;
    // The text is unclosed as well, so null is the right answer in any case; the point is that the
    // call returns at all.
    for (int i = 0; i < 300000; ++i)
        deep += "<a>";
    EXPECT_EQ (ombrel::parseUntrustedXml (juce::String (deep)), nullptr);
}

// Whatever the state writer produces must read back: escaped text in every form JUCE writes.
TEST (UntrustedXml, AcceptsEveryCapturedState)
{
    testsupport::StateProcessor processor;
    auto state = processor.captureState();
    // The sample text mixes quotes, markup characters, a tab, a line break, characters outside
    // ASCII, a control character and U+FFFE, so that the writer has to escape in several ways.
    state.getOrCreateChildWithName ("EXTRA", nullptr)
        .setProperty ("sample", juce::String::fromUTF8 ("/tmp/a \"b\" & <c> 'd'\t\r\nü€😀.wav") + juce::String::charToString (6)
                                   + juce::String::charToString (0xfffe), nullptr);

    for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine() })
    {
        const auto text = state.createXml()->toString (format);
        ASSERT_TRUE (ombrel::isSafeXmlText (text)) << text;
        const auto xml = ombrel::parseUntrustedXml (text);
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (juce::ValueTree::fromXml (*xml).isEquivalentTo (state));
    }
}

// JUCE's writer refers by number to every character outside printable ASCII, and a JUCE string
// holds any value its UTF-8 decoder yields: lone surrogates (Windows file names), values above
// Unicode. Each must read back as the one character written.
TEST (UntrustedXml, EveryCharacterJucesWriterReferencesReadsBack)
{
    // The fixed values sit at the edges: where UTF-8 needs another byte (0x7f and 0x80, 0x7ff and
    // 0x800), around the surrogates, at the top of Unicode and at 0x3fffff, the largest reference
    // the check accepts.
    std::vector<juce::juce_wchar> values { 1, 9, 10, 13, 31, 0x7f, 0x80, 0x9f, 0xff, 0x7ff, 0x800, 0xd7ff, 0xd800, 0xdbff,
                                           0xdc00, 0xdfff, 0xe000, 0xfffe, 0xffff, 0x10000, 0x10ffff, 0x110000,
                                           0x1fffff, 0x200000, 0x3fffff };
    juce::Random random (7);
    // nextInt gives 0 to 0x3ffffe, so adding 1 covers 1 to 0x3fffff and leaves out 0, which would
    // end the string.
    for (int i = 0; i < 2000; ++i)
        values.push_back (1 + (juce::juce_wchar) random.nextInt (0x3fffff));

    for (const auto c : values)
    {
        // The character stands twice in a row, so references that follow each other directly are
        // covered too. A doubled surrogate is two equal halves, which never form a pair.
        const juce::juce_wchar chars[] = { 'x', c, c, 'y', 0 };
        const juce::String text { juce::CharPointer_UTF32 (chars) };
        juce::XmlElement element ("a");
        element.setAttribute ("v", text);
        element.addTextElement (text);

        for (const auto& format : { juce::XmlElement::TextFormat(), juce::XmlElement::TextFormat().singleLine() })
        {
            const auto written = element.toString (format);
            const auto xml = ombrel::parseUntrustedXml (written);
            ASSERT_NE (xml, nullptr) << "character " << (int) c << ": " << written;
            EXPECT_EQ (xml->getStringAttribute ("v"), text) << (int) c;
            // Text keeps a carriage return as it is, which the parser turns into a line feed.
            if (c != '\r')
            {
                EXPECT_EQ (xml->getAllSubText(), text) << (int) c;
            }
        }
    }
}

// Random token soup and mutated documents: whatever the check accepts, JUCE's parser must read
// without an error.
TEST (UntrustedXml, AcceptedTextAlwaysParses)
{
    const char* const tokens[] = { "<a", "<b", ">", "/>", "</a>", "</b>", " ", "x=\"1\"", "y='&amp;'", "<!--c-->",
                                   "<?p?>", "<![CDATA[t]]>", "text", "&lt;", "&#x41;", "&e;", "\"", "'", "=", "<", "&",
                                   "]]>", "-->", "?>", "\r\n", "<!DOCTYPE a [<!ENTITY e \"<b/>\">]>",
                                   "<?xml version=\"1.0\"?>" };
    const std::string documents[] = {
        "<?xml version=\"1.0\"?>\r\n<a x=\"1\" y='2'><b>t &amp; u</b><b/><!--c--><![CDATA[<z>]]></a>",
        "<a><b><a><b x=\"&lt;\"/></a></b>text</a>",
    };

    juce::Random random (42);
    int accepted = 0;
    for (int round = 0; round < 50000; ++round)
    {
        std::string text;
        // Even rounds join 1 to 24 random tokens, which seldom form a document. Odd rounds start
        // from a well-formed document and make 1 to 3 small edits, so they stay close to the
        // border between accepted and refused.
        if (round % 2 == 0)
        {
            const int count = 1 + random.nextInt (24);
            for (int i = 0; i < count; ++i)
                text += tokens[random.nextInt ((int) std::size (tokens))];
        }
        else
        {
            text = documents[random.nextInt ((int) std::size (documents))];
            for (int edits = 1 + random.nextInt (3); --edits >= 0;)
            {
                // The position may equal the length, which both insert and erase allow; erasing
                // there removes nothing.
                const auto at = (size_t) random.nextInt ((int) text.size() + 1);
                if (random.nextBool())
                    text.insert (at, tokens[random.nextInt ((int) std::size (tokens))]);
                else
                    text.erase (at, (size_t) random.nextInt (4));
            }
        }

        const juce::String s (text);
        if (ombrel::isSafeXmlText (s))
        {
            ++accepted;
            // Uses JUCE's parser directly, so the result does not depend on a second run of the
            // check.
            juce::XmlDocument document (s);
            EXPECT_NE (document.getDocumentElement(), nullptr) << text;
            EXPECT_TRUE (document.getLastParseError().isEmpty()) << text << ": " << document.getLastParseError();
        }
    }
    // Guards the test itself: if the check refused nearly everything, the loop would pass without
    // having parsed much.
    EXPECT_GT (accepted, 1000);
}
} // namespace
