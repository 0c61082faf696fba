/*
 * Paints the button from its size alone: paintButton takes the largest centred square, draws the
 * pill if one is due, then sets the colour and has drawGlyph fill an inner box. drawGlyph never
 * sets a colour, so that order matters. Whether the button is on a dark area decides both the pill
 * and the glyph's colours.
 */
#include "kit/IconButton.h"

#include "kit/ComponentProperties.h"
#include "kit/Palette.h"

#include <cmath>

namespace rv
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

/** Draws the glyph in the box (l, m, o, o) with stroke width k in the current colour. */
void drawGlyph (juce::Graphics& g, IconButton::Icon icon, float l, float m, float o, float k)
{
    // F is half the box side, so an offset of 1 F from the centre reaches the edge and the shapes
    // scale with the box.
    const float F = o / 2.0f, cx = l + F, cy = m + F;
    const juce::PathStrokeType stroke (k, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path path;

    const auto disc = [&] (float x, float y, float diameter) {
        g.fillEllipse (x - diameter / 2.0f, y - diameter / 2.0f, diameter, diameter);
    };

    switch (icon)
    {
        case IconButton::undo:
        case IconButton::redo:
        {
            // JUCE measures arc angles clockwise from the top. Undo runs from the left over the
            // top to just past the right; d = -1 mirrors this for redo.
            const float d = icon == IconButton::undo ? 1.0f : -1.0f;
            path.addCentredArc (cx, cy + 0.15f * F, 0.75f * F, 0.75f * F, 0.0f, -d * pi / 2.0f, d * 0.55f * pi, true);
            g.strokePath (path, stroke);
            // The arrowhead sits at the arc's starting end, pointing down: on the left for undo,
            // on the right for redo.
            const float px = cx - d * 0.75f * F;
            juce::Path head;
            head.addTriangle (px - 0.32f * F, cy + 0.10f * F, px + 0.32f * F, cy + 0.10f * F, px, cy + 0.53f * F);
            g.fillPath (head);
            return;
        }
        case IconButton::up:
        case IconButton::down:
        case IconButton::left:
        case IconButton::right:
        {
            const float dx = icon == IconButton::left ? -1.0f : (icon == IconButton::right ? 1.0f : 0.0f);
            const float dy = icon == IconButton::up ? -1.0f : (icon == IconButton::down ? 1.0f : 0.0f);
            // (a, b) points along the arrow, and swapping its parts gives the sideways spread of
            // the arms. For right, a is 0.42 F and b is 0, so the line goes from (-0.21 F, -0.42
            // F) to the tip (0.21 F, 0) and back to (-0.21 F, 0.42 F), seen from the centre.
            const float a = 0.42f * F * dx, b = 0.42f * F * dy;
            path.startNewSubPath (cx - a / 2.0f - b, cy - b / 2.0f - a);
            path.lineTo (cx + a / 2.0f, cy + b / 2.0f);
            path.lineTo (cx - a / 2.0f + b, cy - b / 2.0f + a);
            g.strokePath (path, stroke);
            return;
        }
        case IconButton::save:
        {
            // The inset of 0.1 F on each side leaves space for the outline, whose stroke lies half
            // outside its path.
            const float S = o - 0.2f * F, x1 = l + 0.1f * F, y1 = m + 0.1f * F;
            path.addRoundedRectangle (x1, y1, S, S, 0.15f * F);
            g.strokePath (path, stroke);
            g.fillRect (juce::Rectangle<float> (x1 + 0.25f * S, y1, 0.5f * S, 0.3f * S));
            // 0.55 S plus 0.45 S puts the lower edge of this frame on the bottom of the outline.
            g.drawRect (juce::Rectangle<float> (x1 + 0.22f * S, y1 + 0.55f * S, 0.56f * S, 0.45f * S), 0.8f * k);
            return;
        }
        case IconButton::dice:
        {
            path.addRoundedRectangle (l + 0.08f * F, m + 0.08f * F, o - 0.16f * F, o - 0.16f * F, 0.28f * F);
            g.strokePath (path, stroke);
            // Below an F of about 7.3 the pips stop shrinking and stay 2.2 pixels wide, so they
            // remain visible.
            const float pip = juce::jmax (0.3f * F, 2.2f);
            disc (cx, cy, pip);
            disc (cx - 0.42f * F, cy - 0.42f * F, pip);
            disc (cx + 0.42f * F, cy + 0.42f * F, pip);
            return;
        }
        case IconButton::info:
        {
            path.addEllipse (l + 0.05f * F, m + 0.05f * F, o - 0.1f * F, o - 0.1f * F);
            g.strokePath (path, stroke);
            g.fillRect (juce::Rectangle<float> (cx - k / 2.0f, cy - 0.1f * F, k, 0.6f * F));
            disc (cx, cy - 0.4f * F, 1.4f * k);
            return;
        }
        case IconButton::power:
        {
            // The arc runs clockwise from about 40 to 320 degrees, leaving a gap of some 80
            // degrees at the top for the stem.
            path.addCentredArc (cx, cy + 0.08f * F, 0.78f * F, 0.78f * F, 0.0f, 0.22f * pi, 1.78f * pi, true);
            path.startNewSubPath (cx, cy - 0.95f * F);
            path.lineTo (cx, cy - 0.1f * F);
            g.strokePath (path, stroke);
            return;
        }
        case IconButton::folder:
        {
            path.startNewSubPath (l, m + 0.3f * F);
            path.lineTo (l + 0.7f * F, m + 0.3f * F);
            path.lineTo (l + 0.9f * F, m + 0.55f * F);
            path.lineTo (l + o, m + 0.55f * F);
            path.lineTo (l + o, m + o - 0.2f * F);
            path.lineTo (l, m + o - 0.2f * F);
            // Closing the path draws the folder's left side.
            path.closeSubPath();
            g.strokePath (path, stroke);
            return;
        }
        case IconButton::plus:
        case IconButton::close:
        {
            // The cross uses a smaller q because its arms are diagonal: 0.55 F each way makes an
            // arm about 0.78 F long, close to the 0.7 F of the plus.
            const float q = icon == IconButton::plus ? 0.7f * F : 0.55f * F;
            if (icon == IconButton::plus)
            {
                path.startNewSubPath (cx - q, cy);
                path.lineTo (cx + q, cy);
                path.startNewSubPath (cx, cy - q);
                path.lineTo (cx, cy + q);
            }
            else
            {
                path.startNewSubPath (cx - q, cy - q);
                path.lineTo (cx + q, cy + q);
                path.startNewSubPath (cx + q, cy - q);
                path.lineTo (cx - q, cy + q);
            }
            g.strokePath (path, stroke);
            return;
        }
    }
}
} // namespace

IconButton::IconButton (const juce::String& name, Icon iconToShow) : juce::Button (name), icon (iconToShow)
{
}

void IconButton::paintButton (juce::Graphics& g, bool highlighted, bool pressed)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float e = juce::jmin (w, h);
    if (e <= 0.0f)
        return;

    // A 40 by 24 button gives e = 24, x0 = 8 and y0 = 0; the glyph box then starts at l = 13.28
    // and is 13.44 wide, centred because 0.22 + 0.56 + 0.22 is 1.
    const float x0 = w / 2.0f - e / 2.0f, y0 = h / 2.0f - e / 2.0f;
    float l = x0 + 0.22f * e, m = y0 + 0.22f * e, o = 0.56f * e;
    if (pressed)
        m += 0.5f; // the glyph sinks by half a pixel; the pill stays

    const bool dark = isOnDark (this);
    if (! dark && e > 20.5f && (bool) getProperties().getWithDefault (property::iconPill, true))
    {
        // Two pixels less than the square leave room for the shadow, which is one pixel lower than
        // the pill and ends on the square's bottom edge.
        const float t = juce::jmax (e - 2.0f, 0.0f);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x52));
        g.fillEllipse (x0 + 1.0f, y0 + 2.0f, t, t);

        // Raised, the pill goes from lighter at the top to darker at the bottom; pressed, it is
        // darker overall and the direction turns round, so it looks hollow.
        const auto top = juce::Colour (pressed ? 0xFF141519u : 0xFF2A2B31u);
        const auto bottom = juce::Colour (pressed ? 0xFF1D1E22u : 0xFF1A1B20u);
        g.setGradientFill (juce::ColourGradient (top, 0.0f, y0 + 1.0f, bottom, 0.0f, y0 + 1.0f + t, false));
        g.fillEllipse (x0 + 1.0f, y0 + 1.0f, t, t);

        // The rim is inset by half a pixel on each side, which keeps its one-pixel stroke inside
        // the pill.
        const float rim = juce::jmax (t - 1.0f, 0.0f);
        g.setColour (highlighted ? palette::outlineHot : palette::outline);
        g.drawEllipse (x0 + 1.5f, y0 + 1.5f, rim, rim, 1.0f);

        // Moving the corner by 0.05 e and taking 0.1 e off the side keeps the glyph centred on the
        // pill; at e = 24 it shrinks from 13.44 to 11.04.
        l += 0.05f * e;
        m += 0.05f * e;
        o = juce::jmax (o - 0.1f * e, 0.0f);
    }

    // Disabled is tested before lit in both palettes, so a disabled button that is toggled on
    // still looks dim. Setting the colour here also replaces the pill's gradient as the fill.
    const bool disabled = ! isEnabled();
    const bool lit = getToggleState() || highlighted;
    if (dark)
        g.setColour (disabled ? palette::textDim.withAlpha ((juce::uint8) 0x66) : (lit ? palette::white : palette::text));
    else
        g.setColour (disabled ? palette::textDisabled.withAlpha ((juce::uint8) 0x80) : (lit ? palette::text : palette::textSoft));

    // The stroke follows the whole square, not the reduced glyph box: 1.8 pixels at e = 24, and
    // 1.2 from e = 16 down.
    drawGlyph (g, icon, l, m, o, juce::jmax (0.075f * e, 1.2f));
}
} // namespace rv
