/*
 * Paints a whole knob from a KnobState: the ticks, track, value arc, variation and modulation
 * rings, body, pointer and focus ring. paintKnob fits the knob into the shorter side of the bounds
 * and turns that into a Dial whose unit d is 1/60 of the side; the painters below take their sizes
 * from d and their angles from the Dial, so they scale together. They run from back to front, each
 * covering parts of the one before, and arcs go through strokeArc or strokeArcBetween. No state is
 * kept between calls.
 */
#include "kit/KnobPainter.h"

#include "kit/KnobBody.h"
#include "kit/KnobStyle.h"
#include "kit/PaintGuards.h"
#include "kit/Palette.h"
#include "kit/ThemeHelpers.h"

#include <cmath>

namespace rv
{
namespace
{
const juce::Colour cream { 0xFFF3E7D8u };
const juce::Colour sage { 0xFF8FB88Du };
const juce::Colour grey { 0xFF6D665Eu };

float clamp01 (float x)
{
    return juce::jlimit (0.0f, 1.0f, x);
}

/** The knob's geometry: centre, unit and sweep. */
struct Dial
{
    juce::Point<float> centre;
    float d, startAngle, endAngle;

    // Position 0 gives the start angle and 1 the end angle. Nothing is clamped, so callers that
    // add an offset clamp the position first or pass the result to clampAngle.
    float angleAt (float position) const { return startAngle + (endAngle - startAngle) * position; }

    // Angles are in radians clockwise from the top, as in juce::Path::addCentredArc: 0 points up
    // and half pi points right. Since y grows downwards, the cosine is subtracted.
    juce::Point<float> at (float angle, float radius) const
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    // Ordering the two ends first lets this work for a sweep in either direction; jlimit needs its
    // lower limit first.
    float clampAngle (float angle) const
    {
        return juce::jlimit (juce::jmin (startAngle, endAngle), juce::jmax (startAngle, endAngle), angle);
    }

    void dot (juce::Graphics& g, float angle, float radius, float diameter, juce::Colour colour) const
    {
        const auto c = at (angle, radius);
        g.setColour (colour);
        g.fillEllipse (c.x - diameter / 2.0f, c.y - diameter / 2.0f, diameter, diameter);
    }

    // The drop shifts the line straight down whatever its angle, which is how the pointer's shadow
    // falls below the pointer instead of along it.
    void radialLine (juce::Graphics& g, float angle, float from, float to, const juce::PathStrokeType& stroke,
                     float drop = 0.0f) const
    {
        juce::Path line;
        line.startNewSubPath (at (angle, from).translated (0.0f, drop));
        line.lineTo (at (angle, to).translated (0.0f, drop));
        g.strokePath (line, stroke);
    }
};

void paintTicksAndShadows (juce::Graphics& g, const Dial& dial, const KnobState& state, float hairline)
{
    const float d = dial.d;
    const float defaultAngle = dial.angleAt (state.defaultPosition);

    g.setColour (state.hot ? juce::Colour (0xFFA09689u) : withOpacity (grey, 0.7f));
    const juce::PathStrokeType tick (juce::jmax (d, hairline), juce::PathStrokeType::curved, juce::PathStrokeType::butt);
    for (const float angle : { dial.startAngle, dial.endAngle })
        if (std::abs (angle - defaultAngle) >= 0.05f)
            dial.radialLine (g, angle, 27.0f * d, 28.0f * d, tick);

    const float t = juce::jmax (2.3f * d, 1.8f);
    const juce::Colour amberLight (0xFFE6A56Eu);
    // Adding t / 2 to the radius pins the dot's inner edge at 26.4 d, the outer edge of the track,
    // even when the minimum of 1.8 makes the dot larger than 2.3 d.
    dial.dot (g, defaultAngle, 26.4f * d + t / 2.0f, t, state.atDefault ? amberLight.interpolatedWith (cream, 0.5f) : withOpacity (amberLight, 0.45f));

    const auto& c = dial.centre;
    g.setGradientFill (juce::ColourGradient (withOpacity (juce::Colours::black, 0.2f), 0.0f, c.y - 23.4f * d,
                                             withOpacity (juce::Colours::black, 0.55f), 0.0f, c.y + 23.4f * d, false));
    g.fillEllipse (c.x - 23.4f * d, c.y - 23.4f * d, 46.8f * d, 46.8f * d);

    // The drop shadow sits off centre, down and to the right, and keeps most of its darkness up to
    // 80 % of its radius before fading to nothing at the edge.
    const auto shadowCentre = c.translated (0.9f * d, 2.2f * d);
    juce::ColourGradient under (withOpacity (juce::Colours::black, 0.85f), shadowCentre.x, shadowCentre.y, withOpacity (juce::Colours::black, 0.0f),
                                shadowCentre.x + 25.2f * d, shadowCentre.y, true);
    under.addColour (0.8, withOpacity (juce::Colours::black, 0.6f));
    g.setGradientFill (under);
    g.fillEllipse (shadowCentre.x - 25.2f * d, shadowCentre.y - 25.2f * d, 50.4f * d, 50.4f * d);

    juce::Path rim;
    rim.addCentredArc (c.x, c.y, 23.4f * d, 23.4f * d, 0.0f, -2.2f, 0.6f, true);
    g.setColour (withOpacity (juce::Colours::white, 0.05f));
    g.strokePath (rim, juce::PathStrokeType (juce::jmax (0.7f * d, 0.6f), juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void paintTrack (juce::Graphics& g, const Dial& dial)
{
    const float d = dial.d;
    struct Ring
    {
        float radius, width;
        juce::Colour colour;
    };
    // The order matters because the rings overlap. The dark bed spans 23.46 d to 26.94 d, the grey
    // groove covers 24 d to 26.4 d of it, and the last ring darkens the groove's inner edge from
    // 24 d to 24.96 d.
    const Ring rings[] = {
        { 25.2f * d, 3.48f * d, withOpacity (juce::Colours::black, 0.55f) },
        { 27.072f * d, juce::jmax (0.6f * d, 0.6f), withOpacity (juce::Colours::white, 0.06f) },
        { 25.2f * d, 2.4f * d, juce::Colour (0xFF363840u) },
        { 24.48f * d, 0.96f * d, withOpacity (juce::Colours::black, 0.16f) },
    };
    for (const auto& ring : rings)
        strokeArc (g, dial.centre, ring.radius, ring.width, dial.startAngle, dial.endAngle, ring.colour);
}

void paintValueArc (juce::Graphics& g, const Dial& dial, const KnobState& state, int role)
{
    // The arc starts at the origin position rather than the start angle, so a knob sitting on its
    // origin, within 0.002 of the travel, shows no arc and no end dot.
    if (std::abs (state.position - state.originPosition) <= 0.002f)
        return;

    const bool large = role != 1 && role != 2;
    // Bypass overrides a colour set in the state, and that overrides the role's default. The
    // brightening below applies to whichever was chosen, grey included.
    juce::Colour colour = state.bypassed           ? grey
                          : state.arcColour        ? *state.arcColour
                          : large                  ? juce::Colour (0xFFD4874Bu)
                                                   : withOpacity (juce::Colour (0xFFC6A57Au), 0.85f);
    if (state.active)
        colour = colour.brighter (0.15f);
    else if (state.hot)
        colour = colour.brighter (0.08f);

    const float d = dial.d, radius = 25.2f * d, width = 2.4f * d;
    const float from = dial.angleAt (state.originPosition), to = dial.angleAt (state.position);
    if (! state.bypassed)
        for (int i = 0; i < 5; ++i)
            strokeArcBetween (g, dial.centre, radius, width, from, to, withOpacity (colour, large ? 0.06f : 0.03f), 1.2f + 0.25f * (float) i);

    strokeArcBetween (g, dial.centre, radius, width, from, to, colour, 0.85f);
    // Lightens the last 35 % of the arc next to the current position. It also works below the
    // origin: from 0.5 to 0.2 the light part runs from 0.305 to 0.2.
    strokeArcBetween (g, dial.centre, radius, width, to - 0.35f * (to - from), to, colour.interpolatedWith (cream, 0.25f).withAlpha (0.6f), 0.85f);
    dial.dot (g, to, radius, 2.4f * d, colour.interpolatedWith (cream, 0.6f));
}

void paintVaryRange (juce::Graphics& g, const Dial& dial, const KnobState& state)
{
    // Written as a negated comparison so that a NaN range returns as well.
    if (! (state.varyRange > 0.0005f))
        return;

    const float d = dial.d, radius = 29.2f * d, width = juce::jmax (1.6f * d, 1.2f);
    strokeArc (g, dial.centre, radius, width, dial.startAngle, dial.endAngle, withOpacity (juce::Colours::white, 0.07f));

    // The ends are clamped separately, so the band shortens at a limit instead of moving: position
    // 0.9 with range 0.2 covers 0.7 to 1.0. The dot below is clamped the same way.
    const float low = dial.angleAt (clamp01 (state.position - state.varyRange));
    const float high = dial.angleAt (clamp01 (state.position + state.varyRange));
    strokeArcBetween (g, dial.centre, radius, width, low, high, withOpacity (sage, 0.18f), 2.2f);
    strokeArcBetween (g, dial.centre, radius, width, low, high, withOpacity (sage, state.enabled ? 1.0f : 0.5f), 1.0f);
    dial.dot (g, dial.angleAt (clamp01 (state.position + state.varyLive * state.varyRange)), radius, 3.0f * d, sage.brighter (0.6f));
}

void paintModulation (juce::Graphics& g, const Dial& dial, const KnobState& state, float side)
{
    if (! state.modulation)
        return;

    const auto& modulation = *state.modulation;
    const float d = dial.d, sweep = dial.endAngle - dial.startAngle;
    const float v = dial.angleAt (state.position);
    // Depth is a signed share of the whole sweep, and the far end stops at the dial's limits.
    float from = v, to = dial.clampAngle (v + modulation.depth * sweep);
    float width = 1.6f * d, radius = 29.2f * d;
    if (modulation.readable)
    {
        width = juce::jmax (2.6f * d, 2.0f);
        // Half the side less half the width keeps the stroke's outer edge inside the knob's
        // square, also when the 2.0 minimum makes the stroke thicker.
        radius = juce::jmin (side / 2.0f - width / 2.0f, 29.0f * d);
        // The shortest readable arc is 0.13962634 radians, 8°, or the whole sweep if that is
        // smaller. A length of practically zero is not widened, so no modulation does not look
        // like some.
        const float length = std::abs (to - from), shortest = juce::jmin (0.13962634f, std::abs (sweep));
        if (length < shortest && length > 0.00001f)
        {
            const float low = juce::jmin (dial.startAngle, dial.endAngle), high = juce::jmax (dial.startAngle, dial.endAngle);
            // The arc widens about its middle and is then pushed back inside the dial. With limits
            // of -2.4 and 2.4, an arc from 2.36 to 2.40 would start at about 2.310; it is moved to
            // 2.260 so that it ends at 2.4.
            const float widenedStart = (from + to) / 2.0f - shortest / 2.0f;
            from = widenedStart < low ? low : juce::jmin (high - shortest, widenedStart);
            to = from + shortest;
        }
    }
    strokeArcBetween (g, dial.centre, radius, width, from, to, modulation.colour, 1.0f);
    // The dot is worked out from v rather than from the ends above, so widening the arc does not
    // shift it.
    dial.dot (g, dial.clampAngle (v + modulation.value * modulation.depth * sweep), radius, 2.4f * d, cream);
}

void paintPointerAndFocus (juce::Graphics& g, const Dial& dial, const KnobState& state, float hairline)
{
    const float d = dial.d, v = dial.angleAt (state.position);
    g.setColour (withOpacity (juce::Colours::black, 0.7f));
    // The shadow goes first and is wider than the pointer, so a dark edge stays visible around it.
    dial.radialLine (g, v, 8.0f * d, 17.6f * d,
                     juce::PathStrokeType (juce::jmax (3.0f * d, 1.6f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded), 0.7f * d);
    g.setColour (state.enabled ? juce::Colour (0xFFECCFA6u) : grey);
    dial.radialLine (g, v, 8.0f * d, 17.6f * d,
                     juce::PathStrokeType (juce::jmax (2.0f * d, 1.2f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    if (state.focused)
    {
        // Subtracting half the stroke puts the focus ring's outer edge exactly at 30 d, the edge
        // of the knob's square.
        const float f = juce::jmax (d, hairline), r = 30.0f * d - f / 2.0f;
        g.setColour (withOpacity (juce::Colour (0xFFC9783Fu), 0.85f));
        g.drawEllipse (dial.centre.x - r, dial.centre.y - r, 2.0f * r, 2.0f * r, f);
    }
}
} // namespace

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float width, float fromAngle, float toAngle,
                juce::Colour colour)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

void strokeArcBetween (juce::Graphics& g, juce::Point<float> centre, float radius, float baseWidth, float a, float b,
                       juce::Colour colour, float widthFactor)
{
    // Arcs shorter than 0.001 radians are skipped; the remaining ones are put in ascending order,
    // so callers may pass the ends either way round.
    if (std::abs (a - b) < 0.001f)
        return;
    strokeArc (g, centre, radius, baseWidth * widthFactor, juce::jmin (a, b), juce::jmax (a, b), colour);
}

void paintKnob (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state, int role)
{
    const float side = juce::jmin (bounds.getWidth(), bounds.getHeight());
    const Dial dial { bounds.getCentre(), side / 60.0f, state.startAngle, state.endAngle };
    // A unit of 0.05 or less means a side of 3 or less, too small to draw.
    if (! isPaintable (bounds) || dial.d <= 0.05f || ! std::isfinite (dial.startAngle) || ! std::isfinite (dial.endAngle))
        return;

    const float hairline = snapToPixel (g, side / knobStyle (role).diameter);

    juce::Graphics::ScopedSaveState saved (g);
    // A disabled knob is drawn into one layer that is blended at 0.45 as a whole; fading each
    // shape by itself would let the lower ones show through. The clip confines the layer to the
    // knob's bounds, and each begin needs the matching end below, so no return may come between
    // them.
    if (! state.enabled)
    {
        g.reduceClipRegion (bounds.getSmallestIntegerContainer());
        g.beginTransparencyLayer (0.45f);
    }

    paintTicksAndShadows (g, dial, state, hairline);
    paintTrack (g, dial);
    paintValueArc (g, dial, state, role);
    paintVaryRange (g, dial, state);
    paintModulation (g, dial, state, side);
    // The body comes after the track and rings because its shadow falls across the track's inner
    // edge, and before the pointer, which it would otherwise cover.
    paintKnobBody (g, dial.centre, dial.d, state.hot && state.enabled);
    paintPointerAndFocus (g, dial, state, hairline);

    if (! state.enabled)
        g.endTransparencyLayer();
}
} // namespace rv
