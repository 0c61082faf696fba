// Panels, pills, fitted labels and scope backgrounds, painted at device scales 1 and 2.
#include "Render.h"
#include "kit/BrandHeader.h"
#include "kit/Fonts.h"
#include "kit/PaintHelpers.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using kit_testing::coloursNear;
using kit_testing::KeepIfFailed;
using kit_testing::Render;

// Covers x 20 to 220 and y 20 to 120, which leaves a margin of 20 on each side of the 240 by 140
// images for shadows and outer borders.
const juce::Rectangle<float> panelArea { 20.0f, 20.0f, 200.0f, 100.0f };

// Red minus blue: 0 for a neutral grey and larger the more amber the colour is, so a faint warm
// tint shows as a number.
int warmth (juce::Colour c)
{
    return c.getRed() - c.getBlue();
}

TEST (PaintPanel, ShadowFallsBelowOnly)
{
    // Each pair is the layout scale s, then the device scale. They vary separately because s
    // resizes the design, while the device scale only adds pixels.
    for (const auto& scales : { std::pair (1.0f, 1.0f), std::pair (2.0f, 1.0f), std::pair (1.0f, 2.0f) })
    {
        const float s = scales.first, device = scales.second;
        SCOPED_TRACE ("s " + juce::String (s) + ", device scale " + juce::String (device));
        const auto render = Render::paint (240.0f, 140.0f, device, [&] (juce::Graphics& g) { rv::paintPanel (g, panelArea, {}, s); });
        const KeepIfFailed keep (render, juce::String (s) + "-" + juce::String (device));

        // Four layers of black at 0.3, 0.235, 0.17 and 0.105 all lie under a point just below the body.
        const auto below = render.at (panelArea.getCentreX(), panelArea.getBottom() + 1.2f * s);
        // The layers let through 0.7 * 0.765 * 0.83 * 0.895 = 0.398 of what lies behind, so
        // together they have an alpha of 0.602 * 255, about 154.
        EXPECT_TRUE (coloursNear (below, juce::Colours::black.withAlpha ((juce::uint8) 154), 3));
        // Hits the first device row above the panel at both densities: 19.4 falls in row 19 at
        // scale 1, and 19.7 in row 39 at scale 2, where the panel starts at row 40.
        EXPECT_EQ (render.at (panelArea.getCentreX(), panelArea.getY() - 0.6f / device).getAlpha(), 0);
    }
}

TEST (PaintPanel, AccentLineIsWarmestAtThirtyPercent)
{
    // The accent is sampled between insets of c at both ends, here from x 29 over a span of 182,
    // which keeps the samples away from the corners.
    const float s = 1.0f, c = 9.0f * s;
    const auto render = Render::paint (240.0f, 140.0f, 2.0f, [&] (juce::Graphics& g) { rv::paintPanel (g, panelArea, {}, s); });
    const KeepIfFailed keep (render, "accent");
    // A quarter of a logical pixel down is 20.25, which at device scale 2 falls in row 40, the
    // topmost row of the panel.
    const float y = panelArea.getY() + 0.25f, left = panelArea.getX() + c, span = panelArea.getWidth() - 2.0f * c;
    const auto along = [&] (float share) { return warmth (render.at (left + share * span, y)); };
    // The warmth almost at the line's end serves as the baseline, so the checks below measure what
    // the accent adds and not the tint of the panel itself.
    const int edge = along (0.005f);
    // The samples rise from 0.2 to a peak at 0.3, then fall through 0.5 to 0.7, which still has to
    // be warmer than the end. The margins leave room for rounding while keeping the order strict.
    EXPECT_GT (along (0.3f) - edge, 15);
    EXPECT_GE (along (0.3f) - along (0.2f), 3);
    EXPECT_GE (along (0.3f) - along (0.5f), 3);
    EXPECT_GE (along (0.5f) - along (0.7f), 3);
    EXPECT_GT (along (0.7f) - edge, 4);
    EXPECT_LE (std::abs (warmth (render.at (left + 0.5f * span, y + 3.0f)) - edge), 2) << "the line is one hairline high";
}

TEST (PaintPanel, BorderIsOneDevicePixelAtHalfScaleOnADoubleDensityImage)
{
    const float s = 0.5f;
    const auto render = Render::paint (240.0f, 140.0f, 2.0f, [&] (juce::Graphics& g) { rv::paintPanel (g, panelArea, {}, s); });
    const KeepIfFailed keep (render, "border");
    const float y = panelArea.getCentreY();
    // The panel's left edge at x 20 is device column 40. Reading columns 40, 41 and 42 straight
    // from the image avoids any rounding of logical points.
    const int column = (int) (panelArea.getX() * 2.0f);
    const auto border = render.image.getPixelAt (column, (int) (y * 2.0f));
    const auto inside = render.image.getPixelAt (column + 1, (int) (y * 2.0f));
    // The border is translucent white, so its expected colour is worked out from the neighbouring
    // fill pixel. Column 42 matching column 41 then shows that the border ends after one pixel.
    EXPECT_TRUE (coloursNear (border, inside.overlaidWith (juce::Colours::white.withAlpha ((juce::uint8) 0x11)), 1));
    EXPECT_TRUE (coloursNear (render.image.getPixelAt (column + 2, (int) (y * 2.0f)), inside, 1));
}

TEST (PaintPanel, TitleIsDrawnOnlyWhenThereIsOne)
{
    const float s = 1.0f;
    for (const auto& [text, drawn] : { std::pair ("Gate", true), std::pair ("", false) })
    {
        const juce::String title (text);
        SCOPED_TRACE (title);
        const auto render = Render::paint (240.0f, 140.0f, 1.0f, [&] (juce::Graphics& g) { rv::paintPanel (g, panelArea, title, s); });
        const KeepIfFailed keep (render, title);
        const juce::Rectangle<float> titleBox (panelArea.getX() + 10.0f * s, panelArea.getY() + 2.0f * s, panelArea.getWidth() - 20.0f * s, 24.0f * s);
        // Counts only pixels whose brightest channel is above 0x60, so that the darker panel fill,
        // which is opaque too, is not taken for lettering.
        const auto ink = render.ink (titleBox, [] (juce::Colour p) { return Render::brightness (p) > 0x60; });
        EXPECT_EQ (ink.pixels > 0, drawn);
        if (drawn)
        {
            // The ink has to begin within 2 pixels of the box's left side, which shows that the
            // title is left aligned.
            EXPECT_LT (ink.bounds.getX(), titleBox.getX() + 2.0f);
        }
    }
}

TEST (PaintPill, TextColourFollowsActiveAndColour)
{
    const auto brighter = [] (juce::Colour c) {
        // Brings a channel closer to 255 by dividing its distance by 1.35: 0xC9 is 201, 54 away,
        // and 54 / 1.35 = 40, which gives 215. Alpha is passed through unchanged, which the half
        // transparent case relies on.
        const auto channel = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) / 1.35f); };
        return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
    };
    struct Case
    {
        const char* what;
        juce::Colour colour;
        bool active;
        juce::Colour text;
    };
    const Case cases[] = {
        { "active amber", juce::Colour (0xFFC9783Fu), true, brighter (juce::Colour (0xFFC9783Fu)) },
        { "active sage", juce::Colour (0xFF8FB88Du), true, brighter (juce::Colour (0xFF8FB88Du)) },
        { "active, half transparent", juce::Colour (0x80A596D6u), true, brighter (juce::Colour (0x80A596D6u)) },
        { "inactive amber", juce::Colour (0xFFC9783Fu), false, juce::Colour (0xFF6D665Eu) },
        { "inactive white", juce::Colours::white, false, juce::Colour (0xFF6D665Eu) },
    };
    const juce::Rectangle<float> area (10.0f, 10.0f, 120.0f, 60.0f);
    for (const float device : { 1.0f, 2.0f })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.what) + " at device scale " + juce::String (device));
            // Paints the same pill with any text, so that two renders differ only where the letter
            // is. The large 48 unit font gives the letter strokes wide enough to cover whole
            // pixels.
            const auto pill = [&] (const juce::String& text) {
                return Render::paint (140.0f, 90.0f, device, [&] (juce::Graphics& g) {
                    rv::paintPill (g, area, 8.0f, c.colour, c.active, text, rv::displayFont (48.0f, 3), 1.0f);
                });
            };
            const auto withText = pill ("H"), without = pill ({});
            const KeepIfFailed keep (withText, c.what);

            // The most changed pixel is one the letter covers whole.
            juce::Point<int> strongest;
            // Starting at 0 with a strict comparison means that most stays 0 when the letter
            // changed nothing, and the assertion after the loop then stops the test before
            // strongest is used.
            int most = 0;
            for (int y = 0; y < withText.image.getHeight(); ++y)
                for (int x = 0; x < withText.image.getWidth(); ++x)
                    if (const int d = Render::channelDistance (withText.image.getPixelAt (x, y), without.image.getPixelAt (x, y)); d > most)
                        most = d, strongest = { x, y };
            ASSERT_GT (most, 0);
            const auto under = without.image.getPixelAt (strongest.x, strongest.y);
            // The expected colour is the text colour laid over the pill's own pixel at that spot,
            // so the check also holds when the text colour is translucent.
            EXPECT_TRUE (coloursNear (withText.image.getPixelAt (strongest.x, strongest.y), under.overlaidWith (c.text), 2));
        }
    }
}

TEST (FittedText, ShrinksToTheBoxButNotBelowNineUnits)
{
    const float s = 2.0f;
    const juce::String text ("Reverb decay time");
    // Measured in upper case at the full size of 11.5 units, since that is how the label is drawn.
    // The box widths below are shares of this width.
    const float natural = rv::paintLabelFont (11.5f * s).getStringWidthFloat (text.toUpperCase());
    const auto draw = [&] (float boxWidth) {
        return Render::paint (natural * 2.0f + 20.0f, 40.0f * s, 2.0f, [&] (juce::Graphics& g) {
            rv::drawFittedText (g, { 10.0f, 10.0f, boxWidth, 24.0f * s }, text, s, juce::Justification::centredLeft);
        });
    };
    // A box twice the natural width forces no shrinking, so this ink is the full-size measure that
    // the cases are compared with.
    const auto full = draw (natural * 2.0f).ink();
    ASSERT_GT (full.pixels, 0);

    struct Case
    {
        float boxShare, sizeShare;
        bool fits;
    };
    // The smallest size as a share of the full one, about 0.783. A box share of 0.8 still fits, at
    // 9.2 units, while 0.6 would need 6.9 units and stops at 9.
    const float floor = 9.0f / 11.5f;
    const Case cases[] = { { 1.0f, 1.0f, true }, { 0.9f, 0.9f, true }, { 0.8f, 0.8f, true },
                           { 0.6f, floor, false }, { 0.2f, floor, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("box " + juce::String (c.boxShare) + " of the text");
        const float boxWidth = natural * c.boxShare;
        const auto render = draw (boxWidth);
        const KeepIfFailed keep (render, juce::String (c.boxShare));
        const auto ink = render.ink();
        // Ink height stands in for font size, because it scales with the font even when the text
        // is too long for its box.
        EXPECT_NEAR (ink.bounds.getHeight() / full.bounds.getHeight(), c.sizeShare, 0.06f);
        // Holds in every case: text that is still too wide at the smallest size must not run past
        // the box, which starts at x 10. The half pixel allows for antialiasing.
        EXPECT_LE (ink.bounds.getRight(), 10.0f + boxWidth + 0.5f);
        if (c.fits)
        {
            // Width follows the box share only while shrinking alone makes the text fit. At the
            // smallest size it no longer does.
            EXPECT_NEAR (ink.bounds.getWidth() / full.bounds.getWidth(), c.boxShare, 0.05f);
        }

        // A default colour has alpha 0, so any inked pixel replaces it. The most opaque pixel
        // shows the text colour without antialiasing at the glyph edges.
        juce::Colour strongest;
        for (int y = 0; y < render.image.getHeight(); ++y)
            for (int x = 0; x < render.image.getWidth(); ++x)
                if (render.image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                    strongest = render.image.getPixelAt (x, y);
        EXPECT_TRUE (coloursNear (strongest, juce::Colour (0xFFA09689u), 2));
    }
}

TEST (ScopeBackground, BorderAndReflection)
{
    struct Case
    {
        float s, device;
        float cleanRow; // a device row under the bottom edge that only the reflection covers, 0 for none
    };
    // With s 2 at device scale 1, b is 1.5: the border reaches 1.875 below the edge and the
    // reflection covers 1.5 to 3, so the row at 2.5 holds the reflection alone. With both at 1, b
    // is 1, the border reaches 1.25 and the reflection covers 1 to 2, so they share their only
    // row.
    for (const auto& c : { Case { 2.0f, 1.0f, 2.5f }, Case { 1.0f, 2.0f, 1.25f }, Case { 1.0f, 1.0f, 0.0f } })
    {
        SCOPED_TRACE ("s " + juce::String (c.s) + ", device scale " + juce::String (c.device));
        const auto render = Render::paint (240.0f, 140.0f, c.device, [&] (juce::Graphics& g) { rv::paintScopeBackground (g, panelArea, c.s); });
        const KeepIfFailed keep (render, juce::String (c.s) + "-" + juce::String (c.device));
        // The line width never drops below one device pixel: s 1 gives 0.75 at device scale 2, but
        // 1 at device scale 1.
        const float b = juce::jmax (0.75f * c.s, 1.0f / c.device), pixel = 1.0f / c.device;
        const float x = panelArea.getX(), bottom = panelArea.getBottom();

        // Outside the body the outer border: black at 0xCC, 1.5 b wide around the edge grown by b / 2.
        EXPECT_TRUE (coloursNear (render.at (x - pixel / 2.0f, panelArea.getCentreY()), juce::Colour (0xCC000000u), 2));
        // The border's outer side lies b / 2 + 0.75 b = 1.25 b from the body, so one device pixel
        // further out must be empty.
        EXPECT_EQ (render.at (x - 1.25f * b - pixel, panelArea.getCentreY()).getAlpha(), 0);

        // The reflection: white at 0x12, b wide, 1.5 b under the bottom edge, from r to w - r.
        if (c.cleanRow > 0.0f)
        {
            EXPECT_TRUE (coloursNear (render.at (panelArea.getCentreX(), bottom + c.cleanRow), juce::Colour (0x12FFFFFFu), 2));
            // The reflection leaves out the rounded corners, so this close to the left side
            // nothing may show in the same row.
            EXPECT_EQ (render.at (x + 4.0f * c.s, bottom + c.cleanRow).getAlpha(), 0);
        }
        EXPECT_GT (render.ink (juce::Rectangle<float> (panelArea.getCentreX(), bottom + 1.5f * b, 1.0f, b / 2.0f)).pixels, 0);
        // The reflection is centred 1.5 b down and b wide, so it ends at 2 b. Half a device pixel
        // past that lands in the first clear row.
        EXPECT_EQ (render.at (panelArea.getCentreX(), bottom + 2.0f * b + pixel / 2.0f).getAlpha(), 0);
    }
}

TEST (Painters, DrawNothingIntoBadRectanglesOrAtBadScales)
{
    using Painter = std::function<void (juce::Graphics&, juce::Rectangle<float>, float)>;
    const std::pair<const char*, Painter> painters[] = {
        { "paintBrandHeader", [] (auto& g, auto r, float s) { rv::paintBrandHeader (g, r, s, 0.0f); } },
        { "drawBrandLogo", [] (auto& g, auto r, float) { rv::drawBrandLogo (g, r, juce::Colours::white); } },
        { "drawBrandMark", [] (auto& g, auto r, float) { rv::drawBrandMark (g, r, juce::Colours::white, juce::Justification::left); } },
        { "paintPanel", [] (auto& g, auto r, float s) { rv::paintPanel (g, r, "Gate", s); } },
        { "paintPill", [] (auto& g, auto r, float s) { rv::paintPill (g, r, 4.0f, juce::Colours::white, true, "On", rv::displayFont (12.0f, 3), s); } },
        { "drawFittedText", [] (auto& g, auto r, float s) { rv::drawFittedText (g, r, "Gate", s, juce::Justification::centred); } },
        { "paintScopeBackground", [] (auto& g, auto r, float s) { rv::paintScopeBackground (g, r, s); } },
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const juce::Rectangle<float> good (10.0f, 10.0f, 120.0f, 40.0f);
    // Zero, negative and non-finite sizes or positions come first, then bad scales with a good
    // rectangle. The negative sizes span the same region as the good one, for example 130 - 120 =
    // 10, so a painter that normalised them would leave ink.
    const std::pair<juce::Rectangle<float>, float> bad[] = {
        { { 10.0f, 10.0f, 0.0f, 40.0f }, 1.0f }, { { 10.0f, 10.0f, 120.0f, 0.0f }, 1.0f },
        { { 130.0f, 10.0f, -120.0f, 40.0f }, 1.0f }, { { 10.0f, 50.0f, 120.0f, -40.0f }, 1.0f },
        { { nan, 10.0f, 120.0f, 40.0f }, 1.0f }, { { 10.0f, 10.0f, inf, 40.0f }, 1.0f }, { { 10.0f, 10.0f, 120.0f, nan }, 1.0f },
        { good, 0.0f }, { good, -1.0f }, { good, nan }, { good, inf },
    };
    for (const auto& [name, painter] : painters)
    {
        // A plain reference, because before C++20 a lambda cannot capture a structured binding.
        // The area and scale below are copied for the same reason.
        const auto& paint = painter;
        // Shows first that the painter does draw with good input, since otherwise the empty
        // renders below would prove nothing.
        EXPECT_GT (Render::paint (140.0f, 60.0f, 1.0f, [&] (juce::Graphics& g) { paint (g, good, 1.0f); }).ink().pixels, 0) << name;
        const bool usesScale = std::string (name) != "drawBrandLogo" && std::string (name) != "drawBrandMark";
        for (const auto& [badArea, badScale] : bad)
        {
            const auto area = badArea;
            const float s = badScale;
            // The two logo painters take no scale, so a good rectangle with a bad scale is
            // ordinary input to them and would rightly leave ink.
            if (! usesScale && area == good)
                continue;
            const auto render = Render::paint (140.0f, 60.0f, 1.0f, [&] (juce::Graphics& g) { paint (g, area, s); });
            EXPECT_EQ (render.ink().pixels, 0) << name << " into " << area.toString() << " at " << s;
        }
    }
}
} // namespace
