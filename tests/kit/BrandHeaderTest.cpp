// The header band: what it shows at each width, where, and in which colours.
#include "Render.h"
#include "kit/BrandHeader.h"
#include "kit/Fonts.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

namespace
{
using kit_testing::coloursNear;
using kit_testing::KeepIfFailed;
using kit_testing::Render;

// Judges by the brightest channel, so it catches amber and light text alike. The band's own shade
// has to stay at 24 or below, or the checks for empty gaps would fail.
bool lit (juce::Colour c)
{
    return juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) > 24;
}

/** The logo's amber, as opposed to the light text, over black. */
bool warm (juce::Colour c)
{
    // Amber has much more red than blue: #D9A679 differs by 217 - 121 = 96, while near-grey text
    // differs by little.
    return c.getRed() > 80 && c.getRed() - c.getBlue() > 60;
}

// Where the header's parts should lie, in units before the device scale is applied.
struct Layout
{
    float s, w, h, nameWidth, taglineX, taglineWidth, markX, markHeight;
};

// Works the positions out from design units times s. For 900 units at s 2 the band is 1800 by 72,
// the brand mark is 25 high and it ends 24 before the right edge.
Layout expectedLayout (float designWidth, float s)
{
    Layout l {};
    l.s = s;
    l.w = designWidth * s;
    l.h = 36.0f * s;
    // The band is 36 units high, so half of it is 18 and the limit of 17 units decides the font
    // height.
    l.nameWidth = rv::displayFont (juce::jmin (l.h / 2.0f, 17.0f * s), 0).withExtraKerningFactor (0.3f).getStringWidthFloat ("JOSTREL");
    l.taglineX = 14.0f * s + l.nameWidth + 14.0f * s;
    l.taglineWidth = rv::displayFont (10.0f * s, 1).withExtraKerningFactor (0.26f).getStringWidthFloat ("STUTTER SAMPLER");
    l.markHeight = 12.5f * s;
    l.markX = l.w - 12.0f * s - rv::brandMarkWidth (l.markHeight);
    return l;
}

TEST (BrandHeader, ShowsTaglineAndBrandMarkFromTheirWidths)
{
    struct Case
    {
        float designWidth, s, deviceScale;
    };
    std::vector<Case> cases;
    // The widths lie on both sides of the two thresholds: 679 shows neither part, 680 and 899 only
    // the mark, 900 both. With three pairs of scales that makes 12 cases.
    for (const float designWidth : { 679.0f, 680.0f, 899.0f, 900.0f })
        for (const auto& [s, device] : { std::pair (1.0f, 1.0f), std::pair (2.0f, 1.0f), std::pair (1.0f, 2.0f) })
            cases.push_back ({ designWidth, s, device });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.designWidth) + " design units at s " + juce::String (c.s) + ", device scale " + juce::String (c.deviceScale));
        const auto l = expectedLayout (c.designWidth, c.s);
        const auto render = Render::paint (l.w, l.h, c.deviceScale,
                                           [&] (juce::Graphics& g) { rv::paintBrandHeader (g, { 0.0f, 0.0f, l.w, l.h }, c.s, 0.0f); },
                                           juce::Colours::black);
        const KeepIfFailed keep (render, juce::String (c.designWidth) + "-" + juce::String (c.s) + "-" + juce::String (c.deviceScale));
        const bool tagline = c.designWidth >= 900.0f, mark = c.designWidth >= 680.0f;
        const float s = c.s, band = l.h - juce::jmax (0.75f * s, 1.0f) - 0.5f; // above the bottom line
        const auto column = [&] (float left, float right) { return juce::Rectangle<float> (left, 0.0f, right - left, band); };

        // The four extra pixels leave room for the name's edges. Its ink may begin up to 1.5 units
        // after the margin, as a letter does not fill its advance width.
        const auto name = render.ink (column (0.0f, 14.0f * s + l.nameWidth + 4.0f), lit);
        ASSERT_GT (name.pixels, 0);
        EXPECT_GE (name.bounds.getX(), 14.0f * s);
        EXPECT_LT (name.bounds.getX(), 15.5f * s);

        // The strip at the right margin where a logo stands alone when the full mark does not fit.
        // With the full mark, the end of the brand name lies here instead, which is light but not
        // warm, so the warm check below expects the opposite of mark.
        const auto logoOnly = column (l.w - 12.0f * s - 32.2f * s, l.w - 12.0f * s);
        EXPECT_EQ (render.ink (column (l.taglineX, l.taglineX + l.taglineWidth), lit).pixels > 0, tagline);
        // A narrow strip around the middle of the 14-unit gap between name and tagline, where
        // something is drawn only together with the tagline.
        EXPECT_EQ (render.ink (column (l.taglineX - 7.0f * s - 1.0f, l.taglineX - 7.0f * s + 2.0f * s), lit).pixels > 0, tagline);
        EXPECT_EQ (render.ink (column (l.markX, l.markX + 2.3f * l.markHeight), warm).pixels > 0, mark);
        // Inside the mark the logo takes 2.3 times its height and the name begins at 3 times, so
        // this column holds letters only.
        EXPECT_EQ (render.ink (column (l.markX + 3.0f * l.markHeight, logoOnly.getX() - 1.0f), lit).pixels > 0, mark);
        EXPECT_EQ (render.ink (logoOnly, warm).pixels > 0, ! mark);
        // Whichever part comes first after the name ends the stretch that must be empty. It is the
        // line before the tagline, else the mark, else the lone logo.
        const float nextInk = tagline ? l.taglineX - 7.0f * s : (mark ? l.markX : logoOnly.getX());
        EXPECT_EQ (render.ink (column (14.0f * s + l.nameWidth + 4.0f, nextInk - 1.0f), lit).pixels, 0);
        EXPECT_EQ (render.ink (column (l.w - 12.0f * s + 1.0f, l.w), lit).pixels, 0);

        // The bottom line: amberLight at alpha 0x4C at 18 % of the width, 0x1F at 82 %, over black.
        const float lineY = l.h - juce::jmax (0.75f * s, 1.0f) / 2.0f;
        EXPECT_TRUE (coloursNear (render.at (0.18f * l.w, lineY), juce::Colours::black.overlaidWith (rv::palette::amberLight.withAlpha ((juce::uint8) 0x4C)), 3));
        EXPECT_TRUE (coloursNear (render.at (0.82f * l.w, lineY), juce::Colours::black.overlaidWith (rv::palette::amberLight.withAlpha ((juce::uint8) 0x1F)), 3));
        // At the left end the line has faded out completely, so only the black background is left.
        EXPECT_TRUE (coloursNear (render.at (0.5f, lineY), juce::Colours::black, 3));
    }
}

TEST (BrandHeader, CompactDrawsOnlyBandAndName)
{
    // At 952 units both tagline and mark would show in the normal form, so their absence here
    // comes from the last argument of paintBrandHeader, which is 1 instead of 0.
    const auto l = expectedLayout (952.0f, 1.0f);
    const auto render = Render::paint (l.w, l.h, 1.0f,
                                       [&] (juce::Graphics& g) { rv::paintBrandHeader (g, { 0.0f, 0.0f, l.w, l.h }, 1.0f, 1.0f); },
                                       juce::Colours::black);
    const KeepIfFailed keep (render, "compact");
    // Leaves out the bottom line, which is 1 pixel high at this scale and would count as ink.
    const auto upper = juce::Rectangle<float> (0.0f, 0.0f, l.w, l.h - 1.5f);
    EXPECT_GT (render.ink (upper.withWidth (14.0f + l.nameWidth + 4.0f), lit).pixels, 0);
    EXPECT_EQ (render.ink (upper.withLeft (14.0f + l.nameWidth + 4.0f), lit).pixels, 0);
}

TEST (BrandHeader, TheLogoKeepsItsColoursWhateverColourTheMarkIsGiven)
{
    const float h = 30.0f;
    for (const float scale : { 1.0f, 2.0f })
    {
        // The colours include a transparent one and a faint one, to show that neither hue nor
        // alpha of the given colour reaches the logo.
        for (const auto colour : { juce::Colours::red, juce::Colours::blue.withAlpha (0.3f), juce::Colours::white,
                                   juce::Colours::black, juce::Colours::transparentBlack })
        {
            SCOPED_TRACE (colour.toDisplayString (true) + " at device scale " + juce::String (scale));
            const auto render = Render::paint (400.0f, 60.0f, scale, [&] (juce::Graphics& g) {
                rv::drawBrandMark (g, { 10.0f, 15.0f, 380.0f, h }, colour, juce::Justification::left);
            });
            const KeepIfFailed keep (render, colour.toString());
            int checked = 0, outside = 0;
            // Covers the logo's width of 2.3 heights, 10 to 79 here, and ends before the name,
            // which starts at 3 heights, or 100. The scaling turns it into image pixels.
            const auto logo = (juce::Rectangle<float> (10.0f, 12.0f, 2.3f * h, 1.1f * h + 3.0f) * scale).toNearestInt();
            for (int y = logo.getY(); y < logo.getBottom(); ++y)
            {
                for (int x = logo.getX(); x < logo.getRight(); ++x)
                {
                    const auto p = render.image.getPixelAt (x, y);
                    if (p.getAlpha() < 0x80) // fainter edges carry the rounding of premultiplied colours
                        continue;
                    ++checked;
                    // Widens the range between the two end colours by 4 on each channel, so red
                    // may run from 213 to 235.
                    const int slack = 4;
                    const bool between = p.getRed() >= 0xD9 - slack && p.getRed() <= 0xE7 + slack && p.getGreen() >= 0xA6 - slack
                                         && p.getGreen() <= 0xC7 + slack && p.getBlue() >= 0x79 - slack && p.getBlue() <= 0xAB + slack;
                    outside += between ? 0 : 1;
                }
            }
            // Without this count, a logo that was not drawn at all would pass the colour check.
            EXPECT_GT (checked, 50);
            EXPECT_EQ (outside, 0) << "logo pixels outside #D9A679 .. #E7C7AB";
        }
    }
}

TEST (BrandHeader, BrandMarkWidthIsTheNameInItsFontPlusTheLogo)
{
    // At a height of 12.5 the logo and the gap after it add 37.5 to the width of the name.
    for (const float h : { 8.0f, 12.5f, 30.0f })
        EXPECT_NEAR (rv::brandMarkWidth (h), rv::brandMarkFont (h).getStringWidthFloat ("QUILLMORE AUDIO") + 3.0f * h, 1.0e-3f) << h;
    // Heights that make no sense must give a plain 0, since callers subtract this width to place
    // the mark, as expectedLayout does.
    for (const float h : { 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
        EXPECT_EQ (rv::brandMarkWidth (h), 0.0f) << h;
}

TEST (BrandHeader, BrandMarkSitsWhereItsJustificationSays)
{
    const float h = 20.0f, natural = rv::brandMarkWidth (h);
    struct Case
    {
        const char* what;
        float width;
        juce::Justification justification;
        float used, logoX;
    };
    // logoX counts from the left of the area. Flags that say nothing about the horizontal place
    // the mark on the left. At 2.6 heights, or 52, the name no longer fits, so the logo stands
    // alone at the left even when right is asked for. At 1.5 heights the logo is not shrunk and
    // runs past the area.
    const Case cases[] = {
        { "left", 400.0f, juce::Justification::centredLeft, natural, 0.0f },
        { "right", 400.0f, juce::Justification::centredRight, natural, 400.0f - natural },
        { "centred", 400.0f, juce::Justification::centred, natural, 200.0f - natural / 2.0f },
        { "vertical flags only", 400.0f, juce::Justification::verticallyCentred, natural, 0.0f },
        { "narrow, right", 2.6f * h, juce::Justification::right, 2.6f * h, 0.0f },
        { "narrower than the logo", 1.5f * h, juce::Justification::left, 1.5f * h, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        float used = 0.0f;
        const auto render = Render::paint (420.0f, 40.0f, 2.0f, [&] (juce::Graphics& g) {
            // The return value is the width taken up: the natural width where it fits, otherwise
            // all of the area.
            used = rv::drawBrandMark (g, { 10.0f, 10.0f, c.width, h }, rv::palette::text, c.justification);
        });
        const KeepIfFailed keep (render, c.what);
        EXPECT_NEAR (used, c.used, 1.0e-3f);

        // Nothing is painted behind the mark here, so alpha decides what counts as drawn, where
        // lit and warm rely on black.
        const auto logo = render.ink ([] (juce::Colour p) { return p.getAlpha() > 0x20 && p.getRed() - p.getBlue() > 60; });
        // Comes to 1.08 at a height of 20: the slack for the left edge, and twice that for the
        // width, which has two edges.
        const float stroke = 0.045f * h * 1.2f;
        EXPECT_NEAR (logo.bounds.getX(), 10.0f + c.logoX, stroke);
        EXPECT_NEAR (logo.bounds.getWidth(), 2.3f * h, 2.0f * stroke) << "the logo keeps its width";

        // The name is close to grey. Pixels whose red exceeds blue by 40 to 60 count for neither
        // part, which keeps blended edges out of both.
        const auto text = render.ink ([] (juce::Colour p) { return p.getAlpha() > 0x20 && p.getRed() - p.getBlue() < 40; });
        // Only a width above 3 heights, or 60, leaves room for the name; the two narrow cases take
        // the other branch.
        if (c.used > 3.0f * h)
            EXPECT_GE (text.bounds.getX(), 10.0f + c.logoX + 3.0f * h);
        else
            EXPECT_EQ (text.pixels, 0) << "no room is left for the name";
    }
}
} // namespace
