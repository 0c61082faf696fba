// The kit's ten typefaces: each is built and named as its family, with the heights of its face,
// and no text the product shows draws a missing-glyph box.
#include "engine/VantrelProcessor.h"
#include "framework/HelpText.h"
#include "kit/BrandTexts.h"
#include "kit/Fonts.h"
#include "tests/support/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

namespace
{
// Builds each of the kit's faces through the kit's own functions and checks names, heights,
// fallbacks and glyph outlines. A shared table of faces drives the tests that go over all of them,
// and its family/style labels also serve as lookup keys. Other tests feed the font makers null
// faces, weights outside the range and heights that are no sizes. The glyph test gathers the
// characters of the product's texts, including those of a live processor's parameters, and
// compares each outline with the outline drawn for a character the faces lack.
struct Face
{
    const char* name;
    const char* style;
    // Called inside each test rather than when the table is built, so a face that fails to load is
    // reported under its own label.
    std::function<juce::Typeface::Ptr()> typeface;
    // The ascent in a font 126 high. The descent is what remains of the height: 126 - 97 leaves 29
    // for Sora.
    float ascentAt126;
};

const std::vector<Face>& faces()
{
    // The Sora faces are reached through displayFont by weight 0 to 3. Its height of 10 has no
    // effect here, since only the typeface is kept.
    static const std::vector<Face> all {
        { "Sora", "Light", [] { return rv::displayFont (10.0f, 0).getTypefacePtr(); }, 97.0f },
        { "Sora", "Regular", [] { return rv::displayFont (10.0f, 1).getTypefacePtr(); }, 97.0f },
        { "Sora", "Medium", [] { return rv::displayFont (10.0f, 2).getTypefacePtr(); }, 97.0f },
        { "Sora", "SemiBold", [] { return rv::displayFont (10.0f, 3).getTypefacePtr(); }, 97.0f },
        { "Archivo", "Regular", rv::regularTypeface, 101.7f },
        { "Archivo", "Medium", rv::mediumTypeface, 101.7f },
        { "Archivo", "Italic", rv::italicTypeface, 101.7f },
        { "Archivo Expanded", "SemiBold", rv::titleTypeface, 101.7f },
        { "JetBrains Mono", "Regular", rv::monoTypeface, 97.4f },
        { "JetBrains Mono", "Medium", rv::monoMediumTypeface, 97.4f },
    };
    return all;
}

juce::String label (const Face& face)
{
    return juce::String (face.name) + "/" + face.style;
}

using testsupport::utf8;

TEST (KitFonts, EachFaceIsBuiltWithItsNameAndHeights)
{
    for (const auto& face : faces())
    {
        SCOPED_TRACE (label (face));
        const auto typeface = face.typeface();
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), face.name);
        EXPECT_EQ (typeface->getStyle(), face.style);

        const auto font = rv::makeFont (typeface, 126.0f, juce::Font::plain);
        // Pointer equality: the font must hold the very typeface it was given, not a substitute
        // with the same name.
        EXPECT_EQ (font.getTypefacePtr(), typeface);
        EXPECT_NEAR (font.getAscent(), face.ascentAt126, 0.05f);
        EXPECT_NEAR (font.getAscent() + font.getDescent(), 126.0f, 0.01f);
    }
}

TEST (KitFonts, DisplayWeightIsClamped)
{
    // -5 is raised to 0 and 9 is lowered to 3, while 1 and 2 show that weights inside the range
    // pass unchanged.
    const std::pair<int, const char*> cases[] = { { -5, "Light" }, { 0, "Light" }, { 1, "Regular" },
                                                  { 2, "Medium" }, { 3, "SemiBold" }, { 9, "SemiBold" } };
    for (const auto& [weight, style] : cases)
        EXPECT_EQ (rv::displayFont (12.0f, weight).getTypefaceStyle(), style) << "weight " << weight;
}

TEST (KitFonts, FontsOfAMissingFaceAreDefaultFontsOfTheHeight)
{
    struct Case
    {
        const char* what;
        juce::Font font;
        float height;
        bool bold;
    };
    // The default font can show a heavier face only as bold, so the title font and the Medium mono
    // font are expected bold and the Regular one is not.
    const Case cases[] = {
        { "makeFont plain", rv::makeFont (nullptr, 20.0f, juce::Font::plain), 20.0f, false },
        { "makeFont bold", rv::makeFont (nullptr, 14.5f, juce::Font::bold), 14.5f, true },
        { "titleFont", rv::titleFont (18.0f, nullptr), 18.0f, true },
        { "monoFont Medium", rv::monoFont (11.0f, true, nullptr), 11.0f, true },
        { "monoFont Regular", rv::monoFont (11.0f, false, nullptr), 11.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
        EXPECT_EQ (c.font.isBold(), c.bold);
    }
}

TEST (KitFonts, HeightsThatAreNotSizesGiveTheSmallestFont)
{
    for (const float height : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -4.0f })
    {
        for (const auto& typeface : { rv::regularTypeface(), juce::Typeface::Ptr() })
        {
            const auto font = rv::makeFont (typeface, height, juce::Font::plain);
            // Checked apart from the upper limit because negative infinity would pass the
            // comparison below.
            EXPECT_TRUE (std::isfinite (font.getHeight())) << height;
            EXPECT_LE (font.getHeight(), 0.1f) << height;
        }
    }
}

/** The outline of a missing character: the face's box. */
juce::String missingGlyph (const juce::Typeface::Ptr& typeface)
{
    juce::Path box;
    typeface->getOutlineForGlyph (0x10FFFD, box);
    return box.toString();
}

/** Every text the product shows in a kit font: the header's, the section titles in upper case,
    the Vary readout, the random bar's help and the engine's names, value texts and help texts. */
juce::StringArray productTexts()
{
    // The texts are taken in upper case where they are drawn so, because that changes which
    // characters are needed. The literals are split after \xb1 and \x93 because a hex escape takes
    // in every hex digit that follows, and would swallow the digits of 25 and 100.
    juce::StringArray texts { juce::String (rv::brand::productName).toUpperCase(), juce::String (rv::brand::tagline).toUpperCase(),
                              rv::brand::makerName, utf8 ("Vary \xc2\xb1" "25 %"),
                              utf8 ("Double-click to set how far Random can move each control (0\xe2\x80\x93" "100 %)") };
    for (const char* title : { "Gate", "LFO 1 \xe2\x86\x92 Cutoff", "LFO 2 \xe2\x86\x92 Amp", "Delay", "Reverb", "Zone",
                               "Jump", "Filter", "Play", "Output" })
        texts.add (utf8 (title).toUpperCase());

    vantrel::VantrelProcessor processor;
    for (auto* parameter : processor.getParameters())
    {
        // The help text is looked up by parameter ID, which the base class of the list's elements
        // does not offer.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;
        texts.add (ranged->getName (100));
        texts.add (ombrel::helpText ("Vantrel", ranged->getParameterID()));
        // A continuous parameter can report a huge number of steps, so at most 64 values are
        // sampled, evenly from 0 to 1. The lower limit of 2 keeps the divisor steps - 1 from being
        // zero.
        const int steps = juce::jlimit (2, 64, ranged->getNumSteps());
        for (int i = 0; i < steps; ++i)
            texts.add (ranged->getText ((float) i / (float) (steps - 1), 100) + " " + ranged->getLabel());
    }
    return texts;
}

TEST (KitFonts, NoProductTextDrawsAMissingGlyphBox)
{
    // Each character once, with the first text that shows it.
    std::map<juce::juce_wchar, juce::String> characters;
    for (const auto& text : productTexts())
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
            characters.emplace (p.getAndAdvance(), text);
    // These three come from the texts with UTF-8 escapes. If they were decoded wrongly or left
    // out, the sweep below would pass without testing the characters most likely to be missing.
    ASSERT_EQ (characters.count (0x2192), 1u);
    ASSERT_EQ (characters.count (0xB1), 1u);
    ASSERT_EQ (characters.count (0x2013), 1u);

    // A face that lacks a character may take it from Archivo, and would then draw Archivo's box
    // rather than its own. Both boxes therefore count as missing for every face.
    const juce::StringArray boxes { missingGlyph (rv::regularTypeface()), missingGlyph (rv::mediumTypeface()) };
    for (const auto& face : faces())
    {
        const auto typeface = face.typeface();
        ASSERT_NE (typeface, nullptr);
        auto missing = boxes;
        missing.add (missingGlyph (typeface));

        for (const auto& [c, text] : characters)
        {
            juce::Path outline;
            typeface->getOutlineForGlyph ((int) c, outline);
            EXPECT_FALSE (missing.contains (outline.toString()))
                << label (face) << " draws a box for U+" << juce::String::toHexString ((int) c) << " in \"" << text << "\"";
        }
    }
}

TEST (KitFonts, ACharacterAFaceLacksComesFromArchivoAtTheSameHeight)
{
    const auto arrow = utf8 ("\xe2\x86\x92");
    const auto regular = rv::regularTypeface(), medium = rv::mediumTypeface();
    // The lighter Sora weights borrow from Archivo Regular and the heavier ones from Medium, so a
    // borrowed arrow suits the strokes around it.
    const std::pair<const char*, juce::Typeface::Ptr> fallbacks[] = {
        { "Sora/Light", regular }, { "Sora/Regular", regular }, { "Sora/Medium", medium }, { "Sora/SemiBold", medium },
        { "Archivo Expanded/SemiBold", medium },
    };
    for (const auto& [faceName, fallback] : fallbacks)
    {
        SCOPED_TRACE (faceName);
        const juce::String name (faceName);
        // The found element is dereferenced at once, so each name in the table above must equal a
        // label exactly, as in "Sora/Light".
        const auto& face = *std::find_if (faces().begin(), faces().end(), [&name] (const Face& f) { return label (f) == name; });
        const auto font = rv::makeFont (face.typeface(), 31.0f, juce::Font::plain);
        const auto archivo = rv::makeFont (fallback, 31.0f, juce::Font::plain);

        juce::Path drawn, expected;
        font.getTypefacePtr()->getOutlineForGlyph ((int) arrow[0], drawn);
        archivo.getTypefacePtr()->getOutlineForGlyph ((int) arrow[0], expected);
        EXPECT_EQ (drawn.toString(), expected.toString());
        // Rules out an arrow of no width, with which the sum below could hold without proving
        // anything.
        EXPECT_GT (font.getStringWidthFloat (arrow), 10.0f);
        // The whole must equal its parts, with the arrow measured in Archivo: both the advance and
        // the outline come from the fallback at the same height.
        EXPECT_FLOAT_EQ (font.getStringWidthFloat ("LFO " + arrow), font.getStringWidthFloat ("LFO ") + archivo.getStringWidthFloat (arrow));
    }
}
} // namespace
