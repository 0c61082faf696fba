// The icon button: glyphs inside their box, the pill where the area is light and the button
// large enough, the glyph colours of each state, the press.
#include "Render.h"
#include "kit/ComponentProperties.h"
#include "kit/IconButton.h"
#include "kit/Palette.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using kit_testing::coloursNear;
using kit_testing::KeepIfFailed;
using kit_testing::Render;
using Icon = rv::IconButton::Icon;

// The loops cast 0 to 12 to Icon, so the icons have to be numbered from 0 without gaps. An icon
// added at value 13 has to raise this count, move noGlyph, and change the 13 in
// ValuesOutsideTheIconsDrawNoGlyph, or noGlyph would begin to draw something.
constexpr int iconCount = 13;
// A value past the last icon, for which the button draws its background alone. The tests compare a
// picture made with it to one with a real icon to tell glyph from pill.
const Icon noGlyph = static_cast<Icon> (13);

/** A button inside a parent, as the kit's bars hold them. */
struct IconFixture
{
    IconFixture (int width, int height, Icon icon) : button ("icon", icon)
    {
        parent.setBounds (0, 0, 200, 100);
        button.setBounds (10, 10, width, height);
        parent.addAndMakeVisible (button);
    }

    Render render (float scale) { return Render::snapshot (button, scale); }

    // Swaps the icon on the same button, renders, and puts the old icon back. Size, properties,
    // enablement and press state stay as they are, so a picture made this way differs from
    // render() by the glyph alone.
    Render renderWith (Icon icon, float scale)
    {
        const auto kept = button.icon;
        button.icon = icon;
        auto result = render (scale);
        button.icon = kept;
        return result;
    }

    // Declared before the button, so it is destroyed after it and the button leaves a parent that
    // still exists.
    juce::Component parent;
    rv::IconButton button;
};

// Each case is rendered first with noGlyph to judge the pill, then once for each icon. The
// difference between the two pictures is the glyph, whose bounds are checked against the box
// computed from the button's size.
TEST (IconButton, GlyphsStayInsideTheirBoxAndThePillFollowsSizeAndBackground)
{
    struct Case
    {
        const char* what;
        int size;
        bool dark;
        // Left empty, the property is not set at all and the button decides by size and
        // background; true and false are both set explicitly.
        std::optional<bool> pillProperty;
        bool pill;
    };
    // 20 and 21 px stand on either side of the size at which the pill appears. The property can
    // take the pill away on a light area, but the last row shows that it cannot bring it back on a
    // dark one.
    const Case cases[] = {
        { "20 px", 20, false, {}, false },
        { "21 px", 21, false, {}, true },
        { "48 px", 48, false, {}, true },
        { "48 px, pill asked for", 48, false, true, true },
        { "48 px, pill turned off", 48, false, false, false },
        { "21 px, pill turned off", 21, false, false, false },
        { "20 px on dark", 20, true, {}, false },
        { "48 px on dark", 48, true, {}, false },
        { "48 px on dark, pill asked for", 48, true, true, false },
    };
    for (const auto& c : cases)
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            IconFixture fixture (c.size, c.size, noGlyph);
            // The mark goes on the parent, so the dark cases also show that the button takes its
            // background from the component that holds it.
            if (c.dark)
                rv::setOnDark (fixture.parent);
            if (c.pillProperty)
                fixture.button.getProperties().set (rv::property::iconPill, *c.pillProperty);

            const auto background = fixture.render (scale);
            const float e = (float) c.size;
            // A point inside the pill's disc, above the glyph box.
            EXPECT_EQ (background.at (e / 2.0f, 2.5f).getAlpha() > 0, c.pill) << c.what << " at scale " << scale;
            if (! c.pill)
            {
                EXPECT_EQ (background.ink().pixels, 0) << c.what << ": nothing without a glyph or a pill";
            }

            // The glyph box is smaller when it has to fit inside the pill. At 48 px with a pill it
            // is 22.08 wide and starts at 12.96; at 20 px without one it is 11.2 wide and starts
            // at 4.4.
            const float box = c.pill ? 0.46f * e : 0.56f * e, inset = (e - box) / 2.0f;
            // The glyph may pass the box by half a line width plus one device pixel for smoothed
            // edges. At 48 px that is 3.6 / 2 + 1 = 2.8 at scale 1 and 2.3 at scale 2. The floor
            // of 1.2 takes over below 16 px, which no case here reaches.
            const float reach = juce::jmax (0.075f * e, 1.2f) / 2.0f + 1.0f / scale;
            for (int icon = 0; icon < iconCount; ++icon)
            {
                SCOPED_TRACE (juce::String (c.what) + ", icon " + juce::String (icon) + ", scale " + juce::String (scale));
                const auto render = fixture.renderWith (static_cast<Icon> (icon), scale);
                const KeepIfFailed keep (render, juce::String (c.size) + "-" + juce::String (icon));
                const auto glyph = render.difference (background);
                // An assertion that ends the test, because an empty difference has no meaningful
                // bounds for the four checks below.
                ASSERT_GT (glyph.pixels, 0);
                EXPECT_GE (glyph.bounds.getX(), inset - reach);
                EXPECT_GE (glyph.bounds.getY(), inset - reach);
                EXPECT_LE (glyph.bounds.getRight(), inset + box + reach);
                EXPECT_LE (glyph.bounds.getBottom(), inset + box + reach);
            }
        }
    }
}

// The glyph's square takes its side from the height: 24 px centred in 60 runs from (60 - 24) / 2 =
// 18 to 42, with its middle at 30, 12.
TEST (IconButton, AWideButtonCentresItsGlyphSquare)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        IconFixture fixture (60, 24, Icon::plus);
        const auto render = fixture.render (scale);
        const KeepIfFailed keep (render, juce::String (scale));
        const auto ink = render.ink();
        EXPECT_GE (ink.bounds.getX(), 18.0f);
        EXPECT_LE (ink.bounds.getRight(), 42.0f);
        EXPECT_NEAR (ink.centre.x, 30.0f, 0.25f);
        EXPECT_NEAR (ink.centre.y, 12.0f, 0.5f);
    }
}

TEST (IconButton, ValuesOutsideTheIconsDrawNoGlyph)
{
    for (const int value : { -1, 13, 1000 })
    {
        IconFixture light (48, 48, static_cast<Icon> (value));
        const auto pill = light.render (1.0f);
        // The pill's own colours stay at or below 0x40 in each channel, so a brighter pixel could
        // come only from a glyph. The next check on the whole ink keeps a blank picture from
        // passing.
        const auto bright = pill.ink ([] (juce::Colour p) { return juce::jmax (p.getRed(), p.getGreen(), p.getBlue()) > 0x40; });
        EXPECT_EQ (bright.pixels, 0) << value << ": the pill alone";
        EXPECT_GT (pill.ink().pixels, 0) << value;

        IconFixture dark (48, 48, static_cast<Icon> (value));
        rv::setOnDark (dark.parent);
        EXPECT_EQ (dark.render (1.0f).ink().pixels, 0) << value << ": nothing on dark";
    }
}

TEST (IconButton, GlyphColourFollowsBackgroundAndState)
{
    struct Case
    {
        const char* what;
        // The button's own flag and its parent's are set apart, since a JUCE component counts as
        // enabled only while its parents are too. Either one being false has to give the disabled
        // colour.
        bool dark, enabled, parentEnabled, toggled, highlighted;
        juce::Colour glyph;
    };
    using namespace rv::palette;
    // Toggled on and under the pointer share one colour on each background, and the last row shows
    // that disabled wins over toggled. The disabled colours are translucent: 0x80 is about half
    // opaque and 0x66 is 40 percent.
    const Case cases[] = {
        { "light", false, true, true, false, false, textSoft },
        { "light, toggled on", false, true, true, true, false, text },
        { "light, under the pointer", false, true, true, false, true, text },
        { "light, disabled", false, false, true, false, false, textDisabled.withAlpha ((juce::uint8) 0x80) },
        { "light, in a disabled bar", false, true, false, false, false, textDisabled.withAlpha ((juce::uint8) 0x80) },
        { "dark", true, true, true, false, false, text },
        { "dark, toggled on", true, true, true, true, false, white },
        { "dark, under the pointer", true, true, true, false, true, white },
        { "dark, in a disabled bar", true, true, false, false, false, textDim.withAlpha ((juce::uint8) 0x66) },
        { "dark, disabled and toggled on", true, false, true, true, false, textDim.withAlpha ((juce::uint8) 0x66) },
    };
    for (const auto& c : cases)
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (c.what) + " at scale " + juce::String (scale));
            IconFixture fixture (48, 48, Icon::plus);
            if (c.dark)
                rv::setOnDark (fixture.parent);
            fixture.button.setEnabled (c.enabled);
            fixture.parent.setEnabled (c.parentEnabled);
            fixture.button.setToggleState (c.toggled, juce::dontSendNotification);
            if (c.highlighted)
                fixture.button.setState (juce::Button::buttonOver);

            // The two strokes of the plus cross at the centre, which they cover whole.
            const auto render = fixture.render (scale);
            const KeepIfFailed keep (render, c.what);
            // The same button in the same state without its glyph gives the colour beneath the
            // centre. Laying the expected glyph colour over it handles the translucent cases too,
            // where the pixel is a mix of both.
            const auto under = fixture.renderWith (noGlyph, scale).at (24.0f, 24.0f);
            EXPECT_TRUE (coloursNear (render.at (24.0f, 24.0f), under.overlaidWith (c.glyph), 2));
            if (! c.dark)
            {
                // The rim is looked at on light areas, since dark ones have no pill. It changes
                // under the pointer alone; toggled and disabled buttons keep the plain outline.
                EXPECT_TRUE (coloursNear (render.at (24.0f, 1.5f), c.highlighted ? outlineHot : outline, 4)) << "the pill's rim";
            }
        }
    }
}

TEST (IconButton, APressedGlyphSinksHalfAPixelAndThePillStays)
{
    for (const int size : { 20, 21, 48 })
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            for (int icon = 0; icon < iconCount; ++icon)
            {
                SCOPED_TRACE (juce::String (size) + " px, icon " + juce::String (icon) + ", scale " + juce::String (scale));
                IconFixture fixture (size, size, static_cast<Icon> (icon));
                rv::setOnDark (fixture.parent); // the bare glyph: its ink weighs as its coverage
                // Half a unit is half a device pixel at scale 1, which the ink's bounds could
                // miss. The weighted centre moves by it all the same, because the smoothed edge
                // pixels change their coverage.
                const auto up = fixture.render (scale).ink();
                fixture.button.setState (juce::Button::buttonDown);
                const auto down = fixture.render (scale).ink();
                EXPECT_NEAR (down.centre.y - up.centre.y, 0.5f, 0.05f);
                EXPECT_NEAR (down.centre.x, up.centre.x, 0.05f);
            }
        }
    }

    for (const float scale : { 1.0f, 2.0f })
    {
        // On a light area with no glyph the pill is the whole picture, so its bounds and centre
        // must not move when the button goes down.
        IconFixture fixture (48, 48, noGlyph);
        const auto up = fixture.render (scale);
        fixture.button.setState (juce::Button::buttonDown);
        const auto down = fixture.render (scale);
        EXPECT_EQ (down.ink().bounds, up.ink().bounds) << "the pill does not sink";
        EXPECT_NEAR (down.ink().centre.y, up.ink().centre.y, 0.01f);
    }
}
} // namespace
