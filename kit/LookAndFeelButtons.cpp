// The kit look-and-feel's button painters: raised pills, pressed and switched-on states, the
// square-edged segments of a choice row, the flat look on dark areas, chevrons and switches.
#include "kit/LookAndFeel.h"

#include "kit/ComponentProperties.h"
#include "kit/Fonts.h"
#include "kit/Palette.h"
#include "kit/ThemeHelpers.h"

namespace rv
{
namespace
{
using juce::Colour;

/** The button's outline: a rounded rectangle whose corners on connected sides stay square. */
struct ButtonShape
{
    // A lone button gets half its height as radius, which makes its ends fully round. A connected
    // one gets 0.3 of its height, capped at 6: a segment 16 pixels high has 4.8, while one of 24
    // would have 7.2 and is cut to 6.
    explicit ButtonShape (const juce::Button& button)
        : flags (button.getConnectedEdgeFlags()),
          connected (flags != 0),
          radius (connected ? juce::jmin (0.3f * (float) button.getHeight(), 6.0f) : 0.5f * (float) button.getHeight())
    {
    }

    // Takes the rectangle to outline, so face, border, shadows and focus ring share one corner
    // rule at different insets. The radius still comes from the full button height; JUCE limits it
    // to half the rectangle's sides.
    juce::Path operator() (juce::Rectangle<float> area) const
    {
        const bool left = flags & juce::Button::ConnectedOnLeft, right = flags & juce::Button::ConnectedOnRight;
        const bool top = flags & juce::Button::ConnectedOnTop, bottom = flags & juce::Button::ConnectedOnBottom;
        juce::Path path;
        // A corner is round only when neither of the two sides meeting in it is connected. A
        // segment connected on its right alone keeps round left corners; one connected on both
        // left and right has four square ones.
        path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), radius, radius, ! (left || top),
                                  ! (right || top), ! (left || bottom), ! (right || bottom));
        return path;
    }

    // Members are initialised in the order declared here: connected reads flags and radius reads
    // connected, so this order must stay.
    const int flags;
    const bool connected;
    const float radius;
};

// The two y values are positions in the component, not in the shape, so a fade can end partway
// down it. Beyond either end the colour stays that of the end.
void fillVertical (juce::Graphics& g, const juce::Path& shape, Colour top, float topY, Colour bottom, float bottomY)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, topY, bottom, 0.0f, bottomY, false));
    g.fillPath (shape);
}

void stroke (juce::Graphics& g, const juce::Path& shape, Colour colour, float width)
{
    g.setColour (colour);
    g.strokePath (shape, juce::PathStrokeType (width));
}

Colour scaled (Colour colour, float factor)
{
    return Colour::fromRGBA ((juce::uint8) ((float) colour.getRed() * factor), (juce::uint8) ((float) colour.getGreen() * factor),
                             (juce::uint8) ((float) colour.getBlue() * factor), colour.getAlpha());
}

} // namespace

// Picks one of five looks, the first match winning: flat on dark areas, switched on but disabled,
// switched on or pressed, raised, and the sunken well of a connected segment. JUCE's colour
// argument is ignored. The disabled case comes before the switched-on one, so a switched-on button
// that reaches the bright face is enabled.
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool down)
{
    const ButtonShape shape (button);
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    const bool on = button.getToggleState(), enabled = button.isEnabled(), dark = isOnDark (&button);
    const bool lit = ! on && (bool) button.getProperties().getWithDefault (property::lit, false);
    const float a = enabled ? 1.0f : 0.45f;
    const float w1 = juce::jmax (w - 1.0f, 0.0f), h1 = juce::jmax (h - 1.0f, 0.0f);
    // A lone button leaves one more pixel free at the bottom, where its shadow or light lower edge
    // shows. At a height of 24 its body is 22 high, against 23 for a connected segment.
    const float hh = shape.connected ? h1 : juce::jmax (h1 - 1.0f, 0.0f);
    const juce::Rectangle<float> body (0.5f, 0.5f, w1, hh);
    const auto inner = [&] (float d) {
        return juce::Rectangle<float> (d, d, juce::jmax (w1 - 2.0f * (d - 0.5f), 0.0f), juce::jmax (hh - 2.0f * (d - 0.5f), 0.0f));
    };
    // Only a colour set on this very button replaces the amber; the check does not look at parents
    // or at the look-and-feel.
    const auto onColour = button.isColourSpecified (juce::TextButton::buttonOnColourId)
                              ? button.findColour (juce::TextButton::buttonOnColourId)
                              : palette::amber;

    if (dark)
    {
        auto colour = on ? onColour : palette::raised;
        // Pressed wins over hovered, because a button held down is usually under the mouse as
        // well.
        colour = down ? colour.darker (0.15f) : highlighted ? colour.brighter (0.12f) : colour;
        g.setColour (colour.withMultipliedAlpha (a));
        g.fillPath (shape (body));
        stroke (g, shape (inner (1.0f)), juce::Colours::white.withAlpha (0.08f * a), 1.0f);
        // The flat look is complete here, so none of the layers below, the focus ring included, is
        // added to it.
        return;
    }

    if (on && ! enabled)
    {
        // A segment fills its whole bounds so that no gap opens towards its neighbours; a lone
        // button keeps to its body.
        const auto area = shape.connected ? juce::Rectangle<float> (w, h) : body;
        g.setColour (palette::well.interpolatedWith (onColour, 0.1f));
        g.fillPath (shape (area));
        stroke (g, shape (area.reduced (0.75f)), onColour.withAlpha ((juce::uint8) 0x73), 1.0f);
    }
    else if (on || (down && ! shape.connected))
    {
        const Colour top = on ? Colour (highlighted ? 0xFFEFC497u : 0xFFE5B484u) : Colour (0xFF15161Au);
        const Colour bottom = on ? Colour (0xFF96552Du) : Colour (0xFF1C1D22u);
        if (! shape.connected)
        {
            // The same outline one pixel lower leaves a faint light edge below the face once the
            // face covers the rest. A segment's body has no free pixel for it.
            g.setColour (juce::Colours::white.withAlpha (0.07f * a));
            g.fillPath (shape ({ 0.5f, 1.5f, w1, hh }));
        }
        const auto outline = shape (body);
        fillVertical (g, outline, top.withMultipliedAlpha (a), 0.5f, bottom.withMultipliedAlpha (a), hh + 0.5f);
        {
            // The gloss and shade are plain rectangles, so the clip cuts them to the rounded ends.
            // This scope must close before the border is stroked, or the clip would trim the
            // border too.
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (outline);
            if (on)
            {
                g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.22f * a), 0.0f, 0.5f,
                                                         juce::Colours::white.withAlpha (0.0f), 0.0f, 0.5f + hh / 2.0f, false));
                g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, w1, hh / 2.0f));
                g.setColour (Colour (0xFFF3C08Eu).withAlpha (0.8f * a));
                g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, w1, 1.0f));
            }
            else
            {
                // A shade that fades out over the top 4 pixels makes the pressed face look sunken.
                g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.22f * a), 0.0f, 0.5f,
                                                         juce::Colours::black.withAlpha (0.0f), 0.0f, 4.5f, false));
                g.fillRect (juce::Rectangle<float> (0.5f, 0.5f, w1, 4.0f));
            }
        }
        stroke (g, shape (inner (1.0f)), (on ? scaled (Colour (0xFFB0602Cu), 0.8f) : palette::outlineHot).withMultipliedAlpha (0.8f * a), 1.0f);
    }
    else if (! shape.connected)
    {
        // Two copies of the outline, the fainter one further down and right, build a soft shadow.
        // They must come before the face, which hides all but their lower right rim.
        g.setColour (juce::Colours::black.withAlpha (0.22f * a));
        g.fillPath (shape ({ 1.1f, 2.3f, w1, hh }));
        g.setColour (juce::Colours::black.withAlpha (0.38f * a));
        g.fillPath (shape ({ 0.8f, 1.4f, w1, hh }));

        auto top = Colour (0xFF2A2B31u), bottom = Colour (0xFF1C1D22u);
        if (lit)
        {
            top = top.interpolatedWith (palette::amberLight, 0.3f);
            bottom = bottom.interpolatedWith (palette::amber, 0.3f);
        }
        if (highlighted)
        {
            top = top.brighter (0.03f);
            bottom = bottom.brighter (0.03f);
        }
        fillVertical (g, shape (body), top.withMultipliedAlpha (a), 0.5f, bottom.withMultipliedAlpha (a), hh + 0.5f);
        stroke (g, shape (inner (1.0f)), highlighted ? palette::outlineHot.withAlpha (0.7f * a) : Colour (0xFF3A3A3Du).withMultipliedAlpha (a), 1.0f);

        // The clip starts where the border's inner edge ends, at 1.5, so the sheen does not
        // lighten the border. The sheen is gone at 0.45 of the body's height: for a body 22 high
        // it runs from 0.5 to 10.4.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (shape (inner (1.5f)));
        fillVertical (g, shape (body), juce::Colours::white.withAlpha (0.1f * a), 0.5f, juce::Colours::white.withAlpha (0.0f), 0.45f * hh + 0.5f);
    }
    else
    {
        // Connected segments that are off come here even while held down, so hovering and the lit
        // tint are the only changes to their fill.
        auto well = lit ? palette::well.interpolatedWith (palette::amber, 0.25f) : palette::well;
        if (highlighted)
            well = well.brighter (0.04f);
        g.setColour (well.withMultipliedAlpha (a));
        // The two values are a width and a height at the origin, so the well covers the full
        // bounds and adjoining segments meet without a gap.
        g.fillPath (shape ({ w, h }));
        stroke (g, shape ({ 0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f) }), palette::outline.withMultipliedAlpha (a), 1.0f);

        juce::Graphics::ScopedSaveState saved (g);
        const juce::Rectangle<float> inside (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f));
        g.reduceClipRegion (inside.getSmallestIntegerContainer());
        // The inner shade is 0.3 of the height deep but at most 5 pixels: 3.6 at a height of 12,
        // and 5 at 24.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.34f * a), 0.0f, 1.0f, juce::Colours::black.withAlpha (0.0f),
                                                 0.0f, 1.0f + juce::jmin (0.3f * h, 5.0f), false));
        g.fillRect (inside);
    }

    // Drawn last so that no layer covers it, and with h1 rather than hh, so on a lone button it
    // also takes in the strip left for the shadow.
    if (button.hasKeyboardFocus (false))
        stroke (g, shape ({ 0.5f, 0.5f, w1, h1 }), palette::amber, 1.2f);
}

// Draws a chevron for a text of exactly "<" or ">", otherwise the prettified text on one line.
// Pressing moves either down by one pixel.
void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool down)
{
    const bool on = button.getToggleState(), enabled = button.isEnabled(), dark = isOnDark (&button);
    const bool connected = button.getConnectedEdgeFlags() != 0;
    const float w = (float) button.getWidth(), h = (float) button.getHeight();

    const auto ownColour = on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;
    // The dark brown is meant for the bright switched-on face alone; dark areas and buttons that
    // are off get the light text colour.
    Colour colour = button.isColourSpecified (ownColour) ? button.findColour (ownColour)
                    : dark || ! on                        ? palette::text
                                                          : Colour (0xFF1C130Cu);
    // A switched-on button loses its bright face when disabled, so the muted colour replaces the
    // dark brown, and a text colour of the button's own as well.
    if (! enabled)
        colour = on && ! dark ? palette::textMuted : colour.withMultipliedAlpha (0.5f);
    g.setColour (colour);

    const auto text = button.getButtonText();
    if (text == "<" || text == ">")
    {
        const float cx = w / 2.0f, cy = h / 2.0f + (down ? 1.0f : 0.0f);
        // The sign d mirrors the chevron: at -1 its tip lies left of the centre. For a 24 by 24
        // button q is 3.84, so it is 3.84 wide and 7.68 high, with the line at its minimum of 1.4.
        const float q = 0.16f * juce::jmin (w, h), d = text == "<" ? -1.0f : 1.0f;
        juce::Path chevron;
        chevron.startNewSubPath (cx - d * q / 2.0f, cy - q);
        chevron.lineTo (cx + d * q / 2.0f, cy);
        chevron.lineTo (cx - d * q / 2.0f, cy + q);
        g.strokePath (chevron, juce::PathStrokeType (juce::jmax (0.32f * q, 1.4f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return;
    }

    const int height = button.getHeight(), width = button.getWidth();
    const bool compact = button.getProperties().getWithDefault (property::compactChoice, false);
    // At a height of 24 a compact choice has margins of 2 and other buttons 8. Compact text is
    // also never squeezed, while other text may narrow to 0.8 of its width.
    const int margin = compact ? juce::jmax (1, juce::roundToInt ((float) height / 12.0f)) : juce::jmin (height / 2, 8);
    int textHeight = juce::jmax (height - 2, 0);
    // Matches the raised body, which is one pixel shorter. At a height of 24 the text box runs
    // from 1 to 22 and shares its centre, 11.5, with the body.
    if (! connected && ! dark)
        textHeight = juce::jmax (textHeight - 1, 0);

    g.setFont (getTextButtonFont (button, height));
    g.drawFittedText (prettifyName (text), margin, 1 + (down ? 1 : 0), juce::jmax (width - 2 * margin, 0), textHeight,
                      juce::Justification::centred, 1, compact ? 1.0f : 0.8f);
}

void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    const bool on = button.getToggleState(), hasText = button.getButtonText().isNotEmpty();
    // The switch is 0.62 of the height, held between 8 and 14: a height of 10 gives 8, 20 gives
    // 12.4 and 24 gives 14. Its width of 1.8 times that shrinks when the button is too narrow.
    const float th = juce::jlimit (8.0f, 16.0f, juce::jmin (0.62f * h, 14.0f));
    const float tw = juce::jmin (1.8f * th, w - 2.0f), r = th / 2.0f;
    const float y0 = h / 2.0f - r, x0 = hasText ? 2.0f : w / 2.0f - tw / 2.0f;
    const auto onColour = button.isColourSpecified (juce::ToggleButton::tickColourId) ? button.findColour (juce::ToggleButton::tickColourId)
                                                                                    : palette::amber;
    const float a = button.isEnabled() ? 1.0f : 0.45f;

    g.setColour ((on ? onColour : palette::outlineSoft).withMultipliedAlpha (a));
    g.fillRoundedRectangle (x0, y0, tw, th, r);
    const auto outline = on ? onColour.darker (0.35f) : highlighted ? palette::outlineHot : Colour (0xFF3E3D3Cu);
    g.setColour (outline.withMultipliedAlpha (a));
    g.drawRoundedRectangle (x0 + 0.5f, y0 + 0.5f, juce::jmax (tw - 1.0f, 0.0f), juce::jmax (th - 1.0f, 0.0f), r, 1.0f);

    const float kd = th - 3.0f;
    // The thumb's centre lies one end radius in from the side it rests on, which leaves a rim of
    // 1.5 pixels around it.
    const auto thumb = juce::Rectangle<float> (kd, kd).withCentre ({ on ? x0 + tw - r : x0 + r, y0 + r });
    g.setColour (juce::Colours::black.withAlpha (0.8f * a));
    g.fillEllipse (thumb.translated (0.0f, 0.8f));
    g.setGradientFill (juce::ColourGradient (Colour (0xFF2B2C31u).withMultipliedAlpha (a), 0.0f, thumb.getY(),
                                             Colour (0xFF111215u).withMultipliedAlpha (a), 0.0f, thumb.getBottom(), false));
    g.fillEllipse (thumb);

    if (button.hasKeyboardFocus (false))
    {
        g.setColour (palette::amber);
        g.drawRoundedRectangle (x0 - 2.0f, y0 - 2.0f, tw + 4.0f, th + 4.0f, r + 2.0f, 1.0f);
    }

    if (! hasText)
        return;
    g.setColour (button.findColour (juce::ToggleButton::textColourId).withMultipliedAlpha (a));
    // The text stays at 12.5 around a height of 22 and grows in proportion above that, so a height
    // of 44 gives 25. Low buttons use 0.62 of their height, but at least 9.
    g.setFont (regularFont (juce::jlimit (9.0f, 30.0f, juce::jmin (0.62f * h, juce::jmax (h / 22.0f, 1.0f) * 12.5f))));
    g.drawFittedText (button.getButtonText(), juce::roundToInt (tw + 9.0f), 0, juce::roundToInt (juce::jmax (w - tw - 9.0f, 0.0f)),
                      juce::roundToInt (h), juce::Justification::centredLeft, 1, 0.8f);
}

void LookAndFeel::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    // The 36 covers the switch and the gap that drawToggleButton puts before the text, 25.2 + 9 at
    // full switch size, with nearly 2 pixels to spare. The text is measured at 12.5; the height is
    // left as it is.
    button.setSize (juce::roundToInt (regularFont (12.5f).getStringWidthFloat (button.getButtonText())) + 36, button.getHeight());
}
} // namespace rv
