// The caption and readout under a knob: how they split a value text, the colours of each state
// and the readout pill's width.
#include "Render.h"
#include "kit/ComponentProperties.h"
#include "kit/Fonts.h"
#include "kit/KnobCaption.h"

#include <gtest/gtest.h>

namespace
{
using kit_testing::coloursNear;
using kit_testing::KeepIfFailed;
using kit_testing::Render;

// Text colours that both state tables below share: muted for a value at the bottom of the range,
// captionGrey for a disabled slider, dragged while the knob is moved.
const juce::Colour muted { 0xFFA09689u };
const juce::Colour captionGrey { 0xFF6D665Eu };
const juce::Colour dragged { 0xFFB0602Cu };

/** A slider in an enabled parent, whose value text the test chooses. */
struct CaptionFixture
{
    CaptionFixture()
    {
        // The slider is a child so that disabling the parent disables it as well:
        // Component::isEnabled also asks the parents.
        parent.addAndMakeVisible (slider);
        slider.setRange (0.0, 100.0, 0.0);
        slider.setValue (50.0, juce::dontSendNotification);
        // The function reads text when it is called, so a test may assign text after building the
        // fixture. It captures this, so a fixture must stay where it was built and not be copied.
        slider.textFromValueFunction = [this] (double) { return text; };
    }

    // Puts the slider into one state without telling listeners and returns the fixture, so that a
    // paint call can be chained to it. As the tables below use it, preview is 0 at rest, 1 hovered
    // and 2 dragged.
    CaptionFixture& with (double value, int preview, bool enabled = true)
    {
        slider.setValue (value, juce::dontSendNotification);
        slider.getProperties().set (rv::property::knobPreviewState, preview);
        parent.setEnabled (enabled);
        return *this;
    }

    // Paints the caption alone on a clear canvas. The layout is in units multiplied by s, while
    // device only changes how many pixels a logical unit gets, so the two scales can be tested
    // apart.
    Render caption (float s, float device, const juce::String& label = "Cutoff")
    {
        return Render::paint (112.0f * s, 20.0f * s, device,
                              [&] (juce::Graphics& g) { rv::drawKnobCaption (g, { 0.0f, 3.0f * s, 112.0f * s, 14.0f * s }, s, slider, label); });
    }

    // The box starts at the canvas's left edge whatever its width, so with a boxWidth of 60 the
    // middle of the box is at 30 units, not at the canvas's 56.
    Render readout (float s, float device, float boxWidth = 112.0f)
    {
        return Render::paint (112.0f * s, 24.0f * s, device,
                              [&] (juce::Graphics& g) { rv::drawKnobReadout (g, { 0.0f, 3.0f * s, boxWidth * s, 17.0f * s }, s, slider, text); });
    }

    juce::Component parent;
    juce::Slider slider;
    juce::String text { "88.8" };
};

/** The colour of the most covered pixel of the text: on a clear background the largest alpha,
    on the pill the pixel that differs most from its fill. */
juce::Colour strongestInk (const Render& render, juce::Rectangle<float> area, std::optional<juce::Colour> fill = {})
{
    juce::Colour best;
    // Starting below zero lets the first pixel win even with weight 0. On a tie the earlier pixel
    // stays, and an area outside the image returns the default transparent colour.
    int most = -1;
    // The area comes in logical units; it is scaled to device pixels, rounded outwards and clipped
    // to the image so that the loops read only pixels that exist.
    const auto device = (area * render.scale).getSmallestIntegerContainer().getIntersection (render.image.getBounds());
    for (int y = device.getY(); y < device.getBottom(); ++y)
    {
        for (int x = device.getX(); x < device.getRight(); ++x)
        {
            const auto pixel = render.image.getPixelAt (x, y);
            const int weight = fill ? Render::channelDistance (pixel, *fill) : pixel.getAlpha();
            if (weight > most)
            {
                most = weight;
                best = pixel;
            }
        }
    }
    return best;
}

/** How wide the fully covered pixels near the colour lie, in logical pixels (the glyphs' ink,
    without the side bearings a font's widths include). */
float inkWidth (const Render& render, juce::Colour colour)
{
    // The alpha is set to 255 before comparing, so only the hue decides there, and coverage is
    // judged by the first condition alone. Text in a colour more than 8 away doesn't widen the
    // result.
    return render.ink ([&] (juce::Colour p) { return p.getAlpha() > 0xC0 && Render::channelDistance (p.withAlpha ((juce::uint8) 255), colour) <= 8; })
        .bounds.getWidth();
}

TEST (ValueText, TheReadoutSplitsAtTheFirstBlankAndTheCaptionAtTheLast)
{
    struct Case
    {
        const char* text;
        bool atLast;
        const char* number;
        const char* unit;
    };
    // A blank at the very start is no split point. In " 12 ms" the first blank is at index 0, so
    // the readout keeps the whole text as its number, while the last blank, at index 3, gives "
    // 12" and "ms".
    const Case cases[] = {
        { "12.7 ms", false, "12.7", "ms" },  { "12.7 ms", true, "12.7", "ms" },
        { "12 k Hz", false, "12", "k Hz" },  { "12 k Hz", true, "12 k", "Hz" },
        { "120", false, "120", "" },         { "120", true, "120", "" },
        { " 12", false, " 12", "" },         { " 12", true, " 12", "" },
        { " 12 ms", false, " 12 ms", "" },   { " 12 ms", true, " 12", "ms" },
        { "", true, "", "" },
    };
    for (const auto& c : cases)
    {
        const auto split = rv::ValueText::split (c.text, c.atLast);
        EXPECT_EQ (split.number, c.number) << "'" << c.text << "' at the " << (c.atLast ? "last" : "first") << " blank";
        EXPECT_EQ (split.unit, c.unit) << "'" << c.text << "' at the " << (c.atLast ? "last" : "first") << " blank";
    }
}

/** A slider's state and the colour its text takes then. */
struct StateCase
{
    const char* what;
    double value;
    int preview;
    bool enabled;
    juce::Colour ink;
};

TEST (KnobCaption, ColoursFollowTheState)
{
    // Idle and disabled rows expect the label's colour, hovered and dragged ones the value's. At
    // the bottom of the range muted beats dragged, the reverse of the readout's table.
    const StateCase cases[] = {
        { "the label", 50, 0, true, juce::Colour (0xFFD0BFA6u).withAlpha (0.8f) },
        { "the label, disabled", 50, 0, false, captionGrey },
        { "the value, hovered", 50, 1, true, juce::Colour (0xFFEBD9C3u) },
        { "the value, dragged", 50, 2, true, dragged },
        { "the value at the bottom, hovered", 0, 1, true, muted },
        { "the value at the bottom, dragged: dim wins", 0, 2, true, muted },
    };
    for (const auto& c : cases)
    {
        for (const float s : { 1.0f, 2.0f })
        {
            for (const float device : { 1.0f, 2.0f })
            {
                SCOPED_TRACE (juce::String (c.what) + ", scale " + juce::String (s) + ", device " + juce::String (device));
                CaptionFixture fixture;
                const auto render = fixture.with (c.value, c.preview, c.enabled).caption (s, device);
                const KeepIfFailed keep (render, juce::String (c.what) + "-" + juce::String (s) + "-" + juce::String (device));
                // On a clear background every covered pixel carries the text's colour; its alpha the coverage.
                const auto ink = strongestInk (render, render.logicalBounds());
                // Hue and coverage are checked apart: both colours are made opaque here, and the
                // alpha gets its own bounds below.
                EXPECT_TRUE (coloursNear (ink.withAlpha ((juce::uint8) 255), c.ink.withAlpha ((juce::uint8) 255), 3)) << ink.toDisplayString (true);
                EXPECT_LE (ink.getAlpha(), c.ink.getAlpha() + 2);
                // Thin stems may not cover a whole pixel, so the alpha may fall 40 short. The
                // label at 0.8 has alpha 204, which admits 164 to 206.
                EXPECT_GE (ink.getAlpha(), c.ink.getAlpha() - 40);
            }
        }
    }
}

TEST (KnobReadout, NumberColoursFollowTheState)
{
    // Disabled beats dragging here, and dragging beats the bottom of the range; the last two rows
    // each set two states at once to pin that order.
    const StateCase cases[] = {
        { "idle", 50, 0, true, juce::Colour (0xFFF3E7D8u) },
        { "hovered", 50, 1, true, juce::Colour (0xFFF3E7D8u) },
        { "dragged", 50, 2, true, dragged },
        { "at the bottom", 0, 0, true, muted },
        { "at the bottom, dragged: dragging wins", 0, 2, true, dragged },
        { "disabled", 50, 2, false, captionGrey },
    };
    for (const auto& c : cases)
    {
        for (const float device : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (c.what) + ", device " + juce::String (device));
            const float s = 2.0f; // glyph stems wide enough to cover whole pixels
            CaptionFixture fixture;
            const auto render = fixture.with (c.value, c.preview, c.enabled).readout (s, device);
            const KeepIfFailed keep (render, juce::String (c.what) + "-" + juce::String (device));
            const auto centre = render.logicalBounds().getCentre();
            const auto fill = render.at (centre.x - 16.0f * s, centre.y); // inside the pill, left of the text
            // The area reaches 12 units to each side of the centre, well inside a pill at least 44
            // wide. Pixels beyond the pill would differ from the fill more than the text does and
            // would win.
            const auto ink = strongestInk (render, juce::Rectangle<float> (24.0f * s, 12.0f * s).withCentre (centre), fill);
            EXPECT_TRUE (coloursNear (ink, c.ink, 3)) << ink.toDisplayString (true);
        }
    }
}

TEST (KnobCaption, EachPainterSplitsATwoBlankTextItsOwnWay)
{
    for (const float device : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("device " + juce::String (device));
        const float s = 2.0f;
        CaptionFixture fixture;
        fixture.text = "12 k Hz";
        // Hovered, so that the caption shows the value and not its label.
        fixture.with (50, 1);

        const auto caption = fixture.caption (s, device);
        const auto captionNumber = rv::monoFont (juce::jmax (11.0f * s, 10.3f), true).getStringWidthFloat ("12 k");
        // A quarter leaves room for side bearings but not for a wrong split: in equal cells "12 k"
        // is four wide, so the tolerance is one cell, while "12" would be two cells short.
        EXPECT_NEAR (inkWidth (caption, juce::Colour (0xFFEBD9C3u)), captionNumber, 0.25f * captionNumber) << "the caption's number is \"12 k\"";

        const auto readout = fixture.readout (s, device);
        const auto readoutNumber = rv::monoFont (juce::jmax (11.0f * s, 10.0f), true).getStringWidthFloat ("12");
        EXPECT_NEAR (inkWidth (readout, juce::Colour (0xFFF3E7D8u)), readoutNumber, 0.25f * readoutNumber) << "the readout's number is \"12\"";
    }
}

TEST (KnobReadout, ThePillIs44UnitsWideUnlessTheTextNeedsMore)
{
    struct Case
    {
        const char* what;
        const char* text;
        float boxWidth;
    };
    const Case cases[] = {
        { "a short text", "5", 112.0f },
        { "a long text", "12345.678 kHz", 112.0f },
        { "a text wider than a narrow box allows", "1234.5 Hz", 60.0f }, // fits inside the pill, clear of its ends
        { "a short text in a box narrower than 44", "5", 40.0f },
    };
    for (const auto& c : cases)
    {
        for (const float s : { 1.0f, 2.0f })
        {
            for (const float device : { 1.0f, 2.0f })
            {
                SCOPED_TRACE (juce::String (c.what) + ", scale " + juce::String (s) + ", device " + juce::String (device));
                CaptionFixture fixture;
                fixture.text = c.text;
                const auto render = fixture.readout (s, device, c.boxWidth);
                const KeepIfFailed keep (render, juce::String (c.what) + "-" + juce::String (s) + "-" + juce::String (device));

                // Split at the first blank, as the readout does, so that number and unit are
                // measured in their own fonts.
                const auto split = rv::ValueText::split (c.text, false);
                const float gap = split.unit.isEmpty() ? 0.0f : juce::jmax (2.5f * s, 1.5f);
                const float textWidth = rv::monoFont (juce::jmax (11.0f * s, 10.0f), true).getStringWidthFloat (split.number) + gap
                                        + rv::makeFont (rv::regularTypeface(), juce::jmax (10.5f * s, 10.0f), 0).getStringWidthFloat (split.unit);
                const float box = c.boxWidth * s;
                // The pill takes 44 units, or the box if that is narrower, as long as the text and
                // 18 units of padding fit in less. Otherwise it grows with the text up to the box
                // less 2 units. At s = 1 a text 45 wide needs 63: in a box of 112 it gets 63, in a
                // box of 60 it gets 58.
                const float expected = juce::jmin (box, 44.0f * s) > textWidth + 18.0f * s ? juce::jmin (box, 44.0f * s)
                                                                                          : juce::jmin (box - 2.0f * s, textWidth + 18.0f * s);
                // One row of device pixels through the middle, where the pill is at its widest.
                // The ink's bounds run from its left edge to its right one, so bright glyphs
                // between them don't matter.
                const float row = render.logicalBounds().getCentreY();
                // The pill's dark body and outline, not its bright text.
                const auto pill = render.ink ({ 0.0f, row, render.logicalBounds().getWidth(), 1.0f / device }, [] (juce::Colour p) {
                    return p.getAlpha() > 0x80 && juce::jmax (p.getRed(), p.getGreen(), p.getBlue()) < 0x70;
                });
                EXPECT_NEAR (pill.bounds.getWidth(), expected, 1.0f / device + 0.01f);
                EXPECT_NEAR (pill.bounds.getCentreX(), box / 2.0f, 1.0f / device + 0.01f);
            }
        }
    }
}
} // namespace
