// The kit's text buttons and switches: pill and segment shapes, the lip, chevrons, the focus ring
// on and off the dark band, and the disabled switch.
#include "DesktopWindow.h"
#include "Render.h"
#include "kit/ComponentProperties.h"
#include "kit/LookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using kit_testing::coloursNear;
using kit_testing::KeepIfFailed;
using kit_testing::Render;

/** A button inside a parent that carries the kit's look, as a bar holds it. */
template <typename ButtonType>
struct ButtonFixture
{
    ButtonFixture (int width, int height, const juce::String& text = "Save")
    {
        parent.setLookAndFeel (&look);
        parent.setBounds (0, 0, 200, 100);
        button.setButtonText (text);
        button.setBounds (10, 10, width, height);
        parent.addAndMakeVisible (button);
    }

    ~ButtonFixture() { parent.setLookAndFeel (nullptr); }

    Render render (float scale) { return Render::snapshot (button, scale); }

    rv::LookAndFeel look;
    juce::Component parent;
    ButtonType button;
};

using TextButtonFixture = ButtonFixture<juce::TextButton>;

TEST (ButtonPainters, StandaloneButtonsArePillsAndRowSegmentsSquareTheirInnerCorners)
{
    struct Case
    {
        const char* what;
        int connected;
        bool topLeft, topRight, bottomLeft, bottomRight; // corner pixels covered
    };
    using B = juce::Button;
    const Case cases[] = {
        { "a middle segment", B::ConnectedOnLeft | B::ConnectedOnRight, true, true, true, true },
        { "the first segment", B::ConnectedOnRight, false, true, false, true },
        { "the last segment", B::ConnectedOnLeft, true, false, true, false },
        { "a stacked segment", B::ConnectedOnTop, true, true, false, false },
    };
    for (const auto& c : cases)
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (c.what) + " at scale " + juce::String (scale));
            TextButtonFixture fixture (60, 22, {});
            fixture.button.setConnectedEdges (c.connected);
            const auto render = fixture.render (scale);
            const KeepIfFailed keep (render, juce::String (c.what) + "-" + juce::String (scale));
            const float e = 0.5f / scale;
            EXPECT_EQ (render.at (e, e).getAlpha() > 0x80, c.topLeft);
            EXPECT_EQ (render.at (60.0f - e, e).getAlpha() > 0x80, c.topRight);
            EXPECT_EQ (render.at (e, 22.0f - e).getAlpha() > 0x80, c.bottomLeft);
            EXPECT_EQ (render.at (60.0f - e, 22.0f - e).getAlpha() > 0x80, c.bottomRight);
            // Rounded corners have a radius of 6, not a pill's 11: 3 px in on the diagonal is covered.
            EXPECT_GT (render.at (3.5f, 3.5f).getAlpha(), 0xC0);
            EXPECT_GT (render.at (56.5f, 18.5f).getAlpha(), 0xC0);
        }
    }

    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("standalone at scale " + juce::String (scale));
        TextButtonFixture fixture (80, 22, {});
        const auto render = fixture.render (scale);
        const KeepIfFailed keep (render, "pill-" + juce::String (scale));
        // Round ends: clear 3 px in at the top, covered at the left end of the middle row.
        EXPECT_LT (render.at (3.5f, 2.5f).getAlpha(), 0x20);
        EXPECT_GT (render.at (1.2f, 10.5f).getAlpha(), 0x80);
        EXPECT_LT (render.at (76.5f, 2.5f).getAlpha(), 0x20);
    }
}

TEST (ButtonPainters, ASwitchedOnButtonHasItsLipOnlyWhenStandalone)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        TextButtonFixture standalone (80, 22, {});
        standalone.button.setToggleState (true, juce::dontSendNotification);
        const auto lip = standalone.render (scale).at (40.0f, 21.25f);
        EXPECT_GT (lip.getAlpha(), 0);
        EXPECT_LT (lip.getAlpha(), 0x20);
        EXPECT_GT (juce::jmin (lip.getRed(), lip.getGreen(), lip.getBlue()), 0xE0) << "white: " << lip.toDisplayString (true);

    }

    // A segment's body reaches 21.5; the lip would show in the half pixel under it.
    TextButtonFixture segment (80, 22, {});
    segment.button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    segment.button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (segment.render (2.0f).at (40.0f, 21.75f).getAlpha(), 0);
}

TEST (ButtonPainters, AChevronButtonPointsItsWayAndSinksOnePixelWhenDown)
{
    for (const auto& [text, pointsLeft] : { std::pair ("<", true), std::pair (">", false) })
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (text) + " at scale " + juce::String (scale));
            TextButtonFixture fixture (40, 24, text);
            rv::setOnDark (fixture.parent); // a flat body under the glyph, pressed or not
            const auto bright = [] (juce::Colour p) { return juce::jmin (p.getRed(), p.getGreen(), p.getBlue()) > 0x90; };
            const auto upRender = fixture.render (scale);
            const auto up = upRender.ink (bright);
            fixture.button.setState (juce::Button::buttonDown);
            const auto down = fixture.render (scale).ink (bright);
            ASSERT_GT (up.pixels, 0);
            EXPECT_NEAR (down.centre.y - up.centre.y, 1.0f, 0.1f);
            EXPECT_NEAR (down.centre.x, up.centre.x, 0.1f);
            EXPECT_LT (up.bounds.getHeight(), 12.0f) << "a glyph, not text";
            // The tip lies on the middle row, on the side the chevron points to.
            const auto tip = upRender.ink ({ 0.0f, up.centre.y - 0.5f, 40.0f, 1.0f }, bright);
            EXPECT_EQ (tip.centre.x < 20.0f, pointsLeft) << tip.centre.x;
        }
    }
}

TEST (ButtonPainters, TheFocusRingShowsOffTheDarkBandOnly)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    for (const bool dark : { false, true })
    {
        SCOPED_TRACE (dark ? "on the dark band" : "below the band");
        TextButtonFixture fixture (80, 22);
        fixture.parent.getProperties().set (rv::property::darkTop, 36);
        fixture.button.setTopLeftPosition (10, dark ? 7 : 50);
        kit_testing::DesktopWindow window (fixture.parent, { 100, 100, 200, 100 });
        ASSERT_TRUE (kit_testing::DesktopWindow::focus (fixture.button));
        const auto render = fixture.render (2.0f);
        const KeepIfFailed keep (render, dark ? "dark" : "light");
        const auto edge = render.at (0.5f, 11.0f);
        const bool amber = edge.getRed() - edge.getBlue() > 0x50 && edge.getAlpha() > 0x80;
        EXPECT_EQ (amber, ! dark) << edge.toDisplayString (true);
    }
}

TEST (ButtonPainters, ADisabledSwitchIsDrawnAtFortyFivePercent)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        ButtonFixture<juce::ToggleButton> fixture (40, 20, {});
        // Track 12.4 x 22.32 from x 8.84; off, the thumb sits at the left end.
        const juce::Point<float> track (26.0f, 10.0f), thumb (15.0f, 10.0f);
        const auto enabled = fixture.render (scale);
        fixture.parent.setEnabled (false);
        const auto disabled = fixture.render (scale);
        const KeepIfFailed keep (disabled, juce::String (scale));
        EXPECT_TRUE (coloursNear (enabled.at (track.x, track.y), juce::Colour (0xFF2A2B31u), 2));
        EXPECT_TRUE (coloursNear (disabled.at (track.x, track.y), juce::Colour (0xFF2A2B31u).withAlpha ((juce::uint8) 0x73), 2));
        EXPECT_EQ (enabled.at (thumb.x, thumb.y).getAlpha(), 255);
        // Thumb, its shadow and the track, each at 0.45 of its alpha.
        EXPECT_NEAR (disabled.at (thumb.x, thumb.y).getAlpha(), (1.0f - 0.55f * 0.55f * (1.0f - 0.8f * 0.45f)) * 255.0f, 3.0f);
    }
}
} // namespace
