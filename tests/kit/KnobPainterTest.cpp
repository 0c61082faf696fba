// The knob painter at device scales 1 and 2 for knobs 60 and 120 px across: value arc, Vary ring,
// ticks, pointer, focus ring, the disabled look and the body sizes it asks for.
#include "KnobBodyCache.h"
#include "Render.h"
#include "kit/ComponentProperties.h"
#include "kit/KnobBody.h"
#include "kit/KnobPainter.h"

#include <gtest/gtest.h>

namespace
{
using kit_testing::coloursNear;
using kit_testing::KeepIfFailed;
using kit_testing::Render;

constexpr float pi = juce::MathConstants<float>::pi;
// The sweep covers 1.6 pi, clockwise from the top as JUCE measures: it starts at the lower left,
// passes straight up at 2 pi and ends at the lower right. Positions 0.1875, 0.5 and 0.8125 fall on
// 1.5, 2 and 2.5 pi, that is exactly left, up and right.
constexpr float startAngle = 1.2f * pi, endAngle = 2.8f * pi;

const juce::Colour roleZeroArc { 0xFFD4874Bu };
const juce::Colour trackColour { 0xFF363840u };
const juce::Colour sage { 0xFF8FB88Du };

/** A slider in an enabled parent, painted as a large knob with JUCE's default rotary sweep. */
struct Knob
{
    explicit Knob (double minimum = 0.0, double maximum = 1.0)
    {
        slider.setRange (minimum, maximum, 0.0);
        // The default sits at the minimum unless a test moves it, so the default's mark lies at
        // the start of the sweep.
        slider.setDoubleClickReturnValue (true, minimum);
        parent.addAndMakeVisible (slider);
        parent.setBounds (0, 0, 200, 200);
        slider.setBounds (0, 0, 120, 120);
    }

    Knob& at (double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        return *this;
    }

    Knob& set (const juce::Identifier& key, const juce::var& value)
    {
        slider.getProperties().set (key, value);
        return *this;
    }

    // The value as a share of the range, 0 to 1: on a range of -1 to 1 the value 0.5 gives 0.75.
    float position() { return (float) slider.valueToProportionOfLength (slider.getValue()); }

    // Reads the state from the slider anew on each call, so a test can change a value, a property
    // or the parent's enablement and render the same knob again. The size painted is the argument,
    // not the slider's bounds.
    Render render (float size, float scale)
    {
        const auto state = rv::KnobState::fromSlider (slider, position(), startAngle, endAngle);
        return Render::paint (size, size, scale, [&] (juce::Graphics& g) { rv::paintKnob (g, { size, size }, state, 0); });
    }

    juce::Component parent;
    juce::Slider slider;
};

/** The logical point at a radius (in units of d, the knob's size / 60) on an angle. */
juce::Point<float> pointAt (float size, float radius, float angle)
{
    const float d = size / 60.0f, c = size / 2.0f;
    // Angle 0 is up and y grows downwards, hence sine for x and minus cosine for y. For a knob of
    // 120, radius 25.2 at 1.5 pi gives 60 - 50.4 = 9.6 across and 60 down.
    return { c + radius * d * std::sin (angle), c - radius * d * std::cos (angle) };
}

/** A colour seen through the body image, which lays its soft contact shadow over the inner rings. */
juce::Colour underBody (juce::Colour colour, juce::Point<float> p, float size, float scale)
{
    // Asks for the body in device pixels, 120 for a knob of 60 at scale 2, so that one pixel of it
    // matches one pixel of the render; flooring the scaled point finds the pixel that contains it.
    const auto body = rv::knobBodyImage (juce::roundToInt (size * scale));
    return colour.overlaidWith (body.getPixelAt ((int) std::floor (p.x * scale), (int) std::floor (p.y * scale)));
}

float angleOf (float position)
{
    return startAngle + (endAngle - startAngle) * position;
}

/** Runs the check for knobs 60 and 120 px across at device scales 1 and 2. */
void forEachKnob (const std::function<void (float size, float scale)>& check)
{
    // Gives bodies of 60, 120, 120 and 240 device pixels. A return inside the check ends only that
    // one combination.
    for (const float size : { 60.0f, 120.0f })
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (size) + " px at scale " + juce::String (scale));
            check (size, scale);
        }
    }
}

TEST (KnobPainter, TheValueArcRunsFromItsOriginToTheValue)
{
    struct Case
    {
        const char* what;
        double minimum, value;
        std::vector<std::pair<float, bool>> points; // positions on the sweep: on the arc, or bare track
        bool tip;                                   // the arc ends in its tip dot on the value
    };
    // A unipolar arc starts at position 0, a bipolar one at 0.5. For -1..1 at 0.5 the arc runs
    // from 0.5 to 0.75, so 0.6 is on it and 0.1875 and 0.8125 are bare. A value on the origin has
    // no arc and no tip dot.
    const Case cases[] = {
        { "unipolar at 0.8125", 0.0, 0.8125, { { 0.1875f, true }, { 0.5f, true } }, true },
        { "at the minimum", 0.0, 0.0, { { 0.1875f, false }, { 0.5f, false }, { 0.8125f, false } }, false },
        { "bipolar -1..1 at 0.5", -1.0, 0.5, { { 0.1875f, false }, { 0.6f, true }, { 0.8125f, false } }, true },
        { "bipolar -1..1 at 0", -1.0, 0.0, { { 0.1875f, false }, { 0.8125f, false } }, false },
    };
    const auto tipColour = roleZeroArc.interpolatedWith (juce::Colour (0xFFF3E7D8u), 0.6f);
    for (const auto& c : cases)
    {
        forEachKnob ([&] (float size, float scale) {
            SCOPED_TRACE (c.what);
            Knob knob (c.minimum, 1.0);
            knob.at (c.value);
            const auto render = knob.render (size, scale);
            const KeepIfFailed keep (render, juce::String (c.what) + "-" + juce::String (size) + "-" + juce::String (scale));
            for (const auto& [position, onArc] : c.points)
            {
                const auto p = pointAt (size, 25.2f, angleOf (position));
                const auto pixel = render.at (p.x, p.y);
                // The expected colours are darkened by the body's shadow at this very point, as
                // the painted pixel is; the plain ring colours would not match.
                const auto arc = underBody (roleZeroArc, p, size, scale), track = underBody (trackColour, p, size, scale);
                // Only at the axis points is the pixel sure to be fully covered and worth an exact
                // colour. Elsewhere, as at 0.6, it is enough that the pixel is nearer to the arc's
                // colour than to the track's. Comparing floats with == is fine, since the
                // positions are the same literals as in the table.
                if (! onArc)
                    EXPECT_TRUE (coloursNear (pixel, track, 3)) << "bare track at " << position;
                else if (position == 0.1875f || position == 0.5f) // axis points: the arc covers the pixel
                    EXPECT_TRUE (coloursNear (pixel, arc, 3)) << "on the arc at " << position;
                else
                    EXPECT_LT (Render::channelDistance (pixel, arc), Render::channelDistance (pixel, track))
                        << "on the arc at " << position << ": " << pixel.toDisplayString (true);
            }
            if (c.tip)
            {
                const auto tip = pointAt (size, 25.2f, angleOf (knob.position()));
                EXPECT_TRUE (coloursNear (render.at (tip.x, tip.y), underBody (tipColour, tip, size, scale), 4))
                    << "the tip dot on the value's angle";
            }
        });
    }
}

TEST (KnobPainter, TheVaryRingShowsRangesAboveTheThresholdWithinTheSweep)
{
    struct Case
    {
        const char* what;
        double value, range;
        std::vector<float> inside, outside; // positions within the range, and past it or past the sweep
        bool ring;
    };
    // The range reaches to both sides of the value: 0.1 around 0.5 covers 0.4 to 0.6, so 0.41 and
    // 0.59 lie just inside. 0.5 around 0.9 would cover 0.4 to 1.4 and is cut at 1, so 1.1 has to
    // stay empty. 0.0005 counts as no range, 0.0006 already as one.
    const Case cases[] = {
        { "0.1 around 0.5", 0.5, 0.1, { 0.5f, 0.41f, 0.59f }, { 0.3f, 0.7f }, true },
        { "0.0006 around 0.5", 0.5, 0.0006, { 0.5f }, { 0.3f }, true },
        { "0.0005 draws nothing", 0.5, 0.0005, {}, { 0.5f, 0.3f }, false },
        { "0.5 around 0.9 ends at the sweep's end", 0.9, 0.5, { 0.95f, 0.45f }, { 1.1f, 0.35f }, true },
    };
    for (const auto& c : cases)
    {
        forEachKnob ([&] (float size, float scale) {
            SCOPED_TRACE (c.what);
            Knob knob;
            knob.at (c.value).set (rv::property::varyRange, c.range);
            const auto render = knob.render (size, scale);
            const KeepIfFailed keep (render, juce::String (c.what) + "-" + juce::String (size) + "-" + juce::String (scale));
            for (const float position : c.inside)
            {
                const auto p = pointAt (size, 29.2f, angleOf (position));
                EXPECT_LT (Render::channelDistance (render.at (p.x, p.y), sage), 0x30) << "ring at " << position;
            }
            for (const float position : c.outside)
            {
                // Within the sweep a shown ring lays its faint background (white at 7 %) there.
                const auto p = pointAt (size, 29.2f, angleOf (position));
                // White at 7 % has an alpha of about 18, so 20 allows for rounding. Past the
                // sweep, or without a ring, nothing at all may be painted.
                const int most = c.ring && position <= 1.0f ? 0x14 : 0;
                EXPECT_LE (render.at (p.x, p.y).getAlpha(), most) << "no range at " << position;
            }
        });
    }
}

/** The strongest alpha of the device pixels whose centres lie in the polar box: radii in units
    of d, angles in radians. */
int strongestAlpha (const Render& render, float size, float fromAngle, float toAngle, float fromRadius, float toRadius)
{
    const float d = size / 60.0f, c = size / 2.0f;
    int strongest = 0;
    for (int y = 0; y < render.image.getHeight(); ++y)
    {
        for (int x = 0; x < render.image.getWidth(); ++x)
        {
            const float px = ((float) x + 0.5f) / render.scale - c, py = ((float) y + 0.5f) / render.scale - c;
            const float radius = std::hypot (px, py) / d;
            // With the arguments in this order the angle is 0 at the top and grows clockwise, like
            // the painter's.
            float angle = std::atan2 (px, -py);
            // atan2 returns at most pi, while the sweep's angles go up to 2.8 pi. Whole turns are
            // added until the angle reaches the box's start, so a pixel at 0.8 pi is found at 2.8
            // pi.
            while (angle < fromAngle)
                angle += 2.0f * pi;
            if (radius >= fromRadius && radius <= toRadius && angle <= toAngle)
                strongest = juce::jmax (strongest, (int) render.image.getPixelAt (x, y).getAlpha());
        }
    }
    // Still 0 if no pixel's centre lies in the box, so the box must not be narrower than the
    // pixels are apart.
    return strongest;
}

TEST (KnobPainter, ADefaultAtTheStartHidesTheStartTick)
{
    struct Case
    {
        const char* what;
        double returnValue;
        bool startTick, endTick;
    };
    const Case cases[] = {
        { "default in the middle", 0.5, true, true },
        { "default at the start", 0.0, false, true },
        { "default at the end", 1.0, true, false },
    };
    // 0.45 of 255 rounds to 115, so a place with only the dot may reach 120, while a tick has to
    // reach 192.
    const int dotAlpha = juce::roundToInt (0.45f * 255.0f);
    for (const auto& c : cases)
    {
        forEachKnob ([&] (float size, float scale) {
            // Leaves out only the knob of 60 at scale 1.
            if (size * scale < 120.0f)
                return; // the tick is one pixel wide there: too small to tell from the dot over it
            SCOPED_TRACE (c.what);
            Knob knob;
            knob.slider.setDoubleClickReturnValue (true, c.returnValue);
            knob.at (0.3).set (rv::property::knobPreviewState, 1); // hot: opaque ticks; off the default: a translucent dot
            const auto render = knob.render (size, scale);
            const KeepIfFailed keep (render, juce::String (c.what) + "-" + juce::String (size) + "-" + juce::String (scale));

            // The half of each tick that lies outside the sweep, where no ring reaches.
            const float reach = 0.45f / 27.5f, inner = 0.05f / 27.5f;
            // Outside the sweep means before the start angle but after the end angle, so the two
            // boxes mirror each other.
            const int start = strongestAlpha (render, size, startAngle - reach, startAngle - inner, 27.15f, 27.85f);
            const int end = strongestAlpha (render, size, endAngle + inner, endAngle + reach, 27.15f, 27.85f);
            for (const auto& [alpha, tick, where] : { std::tuple (start, c.startTick, "start"), std::tuple (end, c.endTick, "end") })
            {
                if (tick)
                    EXPECT_GE (alpha, 0xC0) << "a tick at the " << where;
                else
                    EXPECT_LE (alpha, dotAlpha + 5) << "only the default dot at the " << where;
            }
        });
    }
}

TEST (KnobPainter, ThePointerRunsFrom8To17Point6Units)
{
    const juce::Colour pointer (0xFFECCFA6u);
    forEachKnob ([&] (float size, float scale) {
        Knob knob;
        knob.at (0.5); // straight up
        const auto render = knob.render (size, scale);
        const KeepIfFailed keep (render, juce::String (size) + "-" + juce::String (scale));
        // A quarter unit left of the centre line: size / 2 falls on the border between two pixels,
        // and the shift puts the sample inside the one on the left.
        const float d = size / 60.0f, x = size / 2.0f - 0.25f * d;
        // Three radii within 8 to 17.6 units have to show the pointer, and one on either side of
        // that span the body.
        for (const float r : { 8.6f, 12.8f, 17.0f })
            EXPECT_TRUE (coloursNear (render.at (x, size / 2.0f - r * d), pointer, 3)) << "pointer at " << r;
        for (const float r : { 5.5f, 20.0f })
            EXPECT_GT (kit_testing::Render::channelDistance (render.at (x, size / 2.0f - r * d), pointer), 40) << "body at " << r;
    });
}

TEST (KnobPainter, ADisabledKnobIsDrawnAtFortyFivePercentWithAGreyPointer)
{
    forEachKnob ([&] (float size, float scale) {
        Knob knob;
        knob.at (0.5);
        const auto enabled = knob.render (size, scale);
        // Disabling the parent reaches the slider, and the next render picks it up.
        knob.parent.setEnabled (false);
        const auto disabled = knob.render (size, scale);
        const KeepIfFailed keep (disabled, juce::String (size) + "-" + juce::String (scale));

        const float d = size / 60.0f;
        const auto pointer = disabled.at (size / 2.0f - 0.25f * d, size / 2.0f - 12.8f * d);
        // 0x73 is 115, which is 0.45 of 255.
        EXPECT_TRUE (coloursNear (pointer, juce::Colour (0xFF6D665Eu).withAlpha ((juce::uint8) 0x73), 3));

        const auto p = pointAt (size, 25.2f, angleOf (0.8125f)); // bare track past the value
        const auto track = underBody (trackColour, p, size, scale);
        EXPECT_TRUE (coloursNear (enabled.at (p.x, p.y), track, 3));
        // The track and the shadow over it together have the alpha of one 45 % layer. Fading each
        // of them on its own would let the alphas add up to more than 0x73.
        EXPECT_TRUE (coloursNear (disabled.at (p.x, p.y), track.withAlpha ((juce::uint8) 0x73), 3));
    });
}

TEST (KnobPainter, TheDisabledVaryArcIsAtHalfAlpha)
{
    forEachKnob ([&] (float size, float scale) {
        Knob knob;
        knob.at (0.5).set (rv::property::varyRange, 0.2);
        knob.parent.setEnabled (false);
        const auto render = knob.render (size, scale);
        const KeepIfFailed keep (render, juce::String (size) + "-" + juce::String (scale));
        // The range covers 0.3 to 0.7, so 0.4 is on the arc and clear of its rounded ends and of
        // the value.
        const auto p = pointAt (size, 29.2f, angleOf (0.4f));
        // The ring's halo (0.18) and the background (0.07) lie under the arc at 0.5, all in the layer at 0.45.
        const float layer = 1.0f - (1.0f - 0.07f) * (1.0f - 0.18f) * (1.0f - 0.5f);
        // The uncovered shares multiply: 0.93 * 0.82 * 0.5 = 0.381, so the layer covers 0.619, and
        // 0.45 of that is an alpha of about 71.
        EXPECT_NEAR (render.at (p.x, p.y).getAlpha(), 0.45f * layer * 255.0f, 4.0f);
    });
}

TEST (KnobPainter, TheFocusRingsOuterEdgeLiesAtThirtyUnits)
{
    forEachKnob ([&] (float size, float scale) {
        for (const bool focused : { false, true })
        {
            Knob knob;
            knob.at (0.5);
            // State 3 shows the knob as focused.
            if (focused)
                knob.set (rv::property::knobPreviewState, 3);
            const auto render = knob.render (size, scale);
            const KeepIfFailed keep (render, juce::String (size) + "-" + juce::String (scale) + (focused ? "-focused" : ""));
            const float d = size / 60.0f;
            for (const float angle : { 0.0f, 0.5f * pi, pi })
            {
                const auto ring = pointAt (size, 29.6f, angle);
                const auto outside = pointAt (size, 30.0f + 0.6f / scale / d, angle);
                const auto pixel = render.at (ring.x, ring.y);
                if (focused) // amber at 0.85, the circle's curve leaving a corner of the pixel
                    EXPECT_TRUE (coloursNear (pixel, juce::Colour (0xFFC9783Fu).withAlpha ((juce::uint8) 0xD9), 8)) << angle;
                else
                    EXPECT_EQ (pixel.getAlpha(), 0) << angle;
                EXPECT_EQ (render.at (outside.x, outside.y).getAlpha(), 0) << angle;
            }
        }
    });
}

TEST (KnobPainter, TinyKnobsDrawNothing)
{
    Knob knob;
    knob.at (0.5);
    // The limit goes by logical size and lies between 3.0 and 3.1: at scale 2 the knob of 3.0 has
    // six pixels across and still stays blank.
    EXPECT_EQ (knob.render (3.0f, 2.0f).ink().pixels, 0);
    EXPECT_GT (knob.render (3.1f, 2.0f).ink().pixels, 0);
}

TEST (KnobPainter, ScaleOneThenTwoAsksForBodiesOf60And120Pixels)
{
    // Has to come first, because the cache is shared by the whole process and earlier tests leave
    // sizes in it. It now holds one size of 400 or more, so the counts below start from 1.
    ASSERT_GT (kit_testing::emptyKnobBodyCache(), 0);
    Knob knob;
    knob.render (60.0f, 1.0f);
    EXPECT_EQ (rv::knobBodyCacheSize(), 2);
    // Asking for 60 directly tells which size the render added: had it been another one, this call
    // would raise the count to 3.
    rv::knobBodyImage (60);
    EXPECT_EQ (rv::knobBodyCacheSize(), 2) << "the body of 60 px was the one added";

    knob.render (60.0f, 2.0f);
    EXPECT_EQ (rv::knobBodyCacheSize(), 3);
    rv::knobBodyImage (120);
    EXPECT_EQ (rv::knobBodyCacheSize(), 3) << "the body of 120 px was the one added";

    knob.render (60.0f, 1.0f);
    // A knob of 120 at scale 1 needs the same 120 pixel body as one of 60 at scale 2.
    knob.render (120.0f, 1.0f);
    EXPECT_EQ (rv::knobBodyCacheSize(), 3) << "repaints reuse them";
}
} // namespace
