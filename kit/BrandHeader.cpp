/*
 * Paints the header band into a juce::Graphics and keeps no state between calls. paintBrandHeader
 * lays down the background, the bottom line and the product name, then lets the width in design
 * units decide whether the tagline and the full brand mark are added. The mark is measured by
 * brandMarkWidth before drawBrandMark paints it, so both must use the same font and the same 3 h
 * share for the logo, or the name is cut.
 */
#include "kit/BrandHeader.h"

#include "kit/Fonts.h"
#include "kit/PaintGuards.h"
#include "kit/Palette.h"

namespace rv
{
namespace
{
juce::uint8 alphaByte (float alpha)
{
    return (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f);
}

/** Each of red, green and blue moved 37.5 % of the way to white, truncated. */
juce::Colour lighter (juce::Colour c)
{
    // Scales the distance from white: 0 becomes 95 (95.625 truncated) and 255 stays 255. The
    // result is opaque whatever alpha the input had.
    const auto towardsWhite = [] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) * 0.625f); };
    return juce::Colour (towardsWhite (c.getRed()), towardsWhite (c.getGreen()), towardsWhite (c.getBlue()));
}

// A width of 0 or less is normal here: drawBrandMark passes what remains after the logo's 3 h,
// which is negative in a very narrow area. The final false means glyphs that do not fit are
// dropped without an ellipsis.
void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    if (area.getWidth() > 0.0f)
        g.drawText (text, area, juce::Justification::centredLeft, false);
}
} // namespace

void drawBrandLogo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    if (! isPaintable (area))
        return;

    const float x = area.getX(), y = area.getY(), h = area.getHeight();
    // An area narrower than 2.3 h squeezes the waves sideways but leaves their height alone; a
    // wider one leaves its right part empty.
    const float W = juce::jmin (area.getWidth(), 2.3f * h);
    // The floor of 0.7 keeps the strokes of small logos from fading out: at h = 10 the proportion
    // alone would give 0.45.
    const float b = juce::jmax (0.045f * h, 0.7f);
    const auto light = lighter (colour);

    for (int i = 0; i < 9; ++i)
    {
        // t runs from -0.5 to 0.5 with 0 at the fifth stroke. R falls from 1 there to 0.3 on the
        // outermost strokes, which makes them thinner and fainter, and u spreads the strokes by up
        // to 0.17 h either way.
        const float t = (float) i * 0.125f - 0.5f;
        const float u = t * 0.34f * h;
        const float R = 1.0f - 1.4f * std::abs (t);

        juce::Path stroke;
        // The factor of u changes sign between the points the curve passes through (0.2, 0.6,
        // -0.6, 0.6, -0.2), so a stroke above the centre one at one crest lies below it at the
        // next and the bundle twists.
        stroke.startNewSubPath (x, y + 0.70f * h + 0.2f * u);
        stroke.cubicTo (x + 0.10f * W, y + 0.42f * h + 0.8f * u, x + 0.18f * W, y + 0.10f * h + u, x + 0.30f * W, y + 0.14f * h + 0.6f * u);
        stroke.cubicTo (x + 0.42f * W, y + 0.18f * h - 0.4f * u, x + 0.44f * W, y + 0.86f * h - u, x + 0.56f * W, y + 0.80f * h - 0.6f * u);
        stroke.cubicTo (x + 0.66f * W, y + 0.76f * h + 0.4f * u, x + 0.72f * W, y + 0.12f * h + u, x + 0.84f * W, y + 0.20f * h + 0.6f * u);
        stroke.cubicTo (x + 0.92f * W, y + 0.26f * h, x + 0.96f * W, y + 0.52f * h - 0.4f * u, x + W, y + 0.62f * h - 0.2f * u);

        // withAlpha replaces the alpha, so that of the colour passed in has no effect. The ends go
        // from 0.30 on the outer strokes to 0.65 at the centre, the middle from 0.545 to 1.
        const auto ends = colour.withAlpha (alphaByte (0.15f + 0.5f * R));
        const auto middle = light.withAlpha (alphaByte (0.35f + 0.65f * R));
        juce::ColourGradient fill (ends, x, 0.0f, ends, x + W, 0.0f, false);
        fill.addColour (0.25, middle);
        fill.addColour (0.8, middle);
        g.setGradientFill (fill);
        g.strokePath (stroke, juce::PathStrokeType (b * (0.6f + 0.6f * R), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

juce::Font brandMarkFont (float height)
{
    return displayFont (0.74f * height, 0).withExtraKerningFactor (0.34f);
}

float brandMarkWidth (float height)
{
    if (! isPaintableScale (height))
        return 0.0f;
    // The logo is 2.3 h wide, so the 3 h leave a gap of 0.7 h before the name.
    return brandMarkFont (height).getStringWidthFloat (brand::makerName) + 3.0f * height;
}

float drawBrandMark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, juce::Justification justification)
{
    if (! isPaintable (area))
        return 0.0f;

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto font = brandMarkFont (h);
    // Capped at the area: with h = 10 and a name 120 wide, an area of 200 uses 150, while one of
    // 100 uses it all and leaves 70 for the name.
    const float used = juce::jmin (3.0f * h + font.getStringWidthFloat (brand::makerName), w);

    float x0 = x;
    if (justification.testFlags (juce::Justification::right))
        x0 = x + w - used;
    else if (justification.testFlags (juce::Justification::horizontallyCentred))
        x0 = x + w / 2.0f - used / 2.0f;

    // The box starts 0.1 h above the area and ends at its bottom edge, so the logo reaches
    // slightly outside the area. Its width does not depend on used, which is why a narrow area
    // never shrinks it.
    drawBrandLogo (g, { x0, y - 0.1f * h, 2.3f * h, 1.1f * h }, palette::logo);
    g.setColour (colour);
    g.setFont (font);
    drawLine (g, brand::makerName, { x0 + 3.0f * h, y, used - 3.0f * h, h });
    return used;
}

void paintBrandHeader (juce::Graphics& g, juce::Rectangle<float> area, float s, float compact)
{
    if (! isPaintable (area) || ! isPaintableScale (s))
        return;

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8) 0xA8), 0.0f, y,
                                             juce::Colours::black.withAlpha ((juce::uint8) 0x75), 0.0f, y + h, false));
    g.fillRect (area);

    // At least one pixel thick, so the line does not fade at small scales; the tagline's divider
    // uses the same thickness.
    const float t = juce::jmax (0.75f * s, 1.0f);
    juce::ColourGradient line (palette::amberLight.withAlpha ((juce::uint8) 0), x, 0.0f,
                               palette::amberLight.withAlpha ((juce::uint8) 0), x + w, 0.0f, false);
    line.addColour (0.18, palette::amberLight.withAlpha ((juce::uint8) 0x4C));
    line.addColour (0.82, palette::amberLight.withAlpha ((juce::uint8) 0x1F));
    g.setGradientFill (line);
    g.fillRect (juce::Rectangle<float> (x, y + h - t, w, t));

    // Half the band's height limits the name when the band is low for its scale: at s = 1 a height
    // of 30 gives 15, and from 34 on it stays 17.
    const auto nameFont = displayFont (juce::jmin (h / 2.0f, 17.0f * s), 0).withExtraKerningFactor (0.3f);
    const auto name = juce::String (brand::productName).toUpperCase();
    const float nw = nameFont.getStringWidthFloat (name);
    g.setColour (palette::text);
    g.setFont (nameFont);
    // The 4 extra pixels give slack beyond the measured width, since drawLine drops glyphs that do
    // not fit.
    drawLine (g, name, { x + 14.0f * s, y, nw + 4.0f, h });

    if (compact > 0.0f)
        return;

    // Thresholds compare design units, so the layout does not change with the scale: 1350 pixels
    // at s = 1.5 are 900 and still show the tagline.
    const float designWidth = w / juce::jmax (s, 0.01f);
    if (designWidth >= 900.0f)
    {
        const auto taglineFont = displayFont (10.0f * s, 1).withExtraKerningFactor (0.26f);
        const auto tagline = juce::String (brand::tagline).toUpperCase();
        // The tagline starts 14 units after the name, and the divider stands in the middle of that
        // gap.
        const float tx = x + 14.0f * s + nw + 14.0f * s;
        g.setColour (palette::amberLight.withAlpha ((juce::uint8) 0x40));
        g.fillRect (juce::Rectangle<float> (tx - 7.0f * s, y + h / 2.0f - 6.0f * s, t, 12.0f * s));
        g.setColour (palette::textDim);
        g.setFont (taglineFont);
        drawLine (g, tagline, { tx, y, taglineFont.getStringWidthFloat (tagline) + 4.0f, h });
    }

    if (designWidth >= 680.0f)
    {
        // The width is measured at the very height drawn, so the mark fills its box and the name
        // is not cut.
        const float bh = juce::jmin (0.42f * h, 12.5f * s);
        const float mw = brandMarkWidth (bh);
        drawBrandMark (g, { x + w - 12.0f * s - mw, y + h / 2.0f - bh / 2.0f, mw, bh },
                       palette::text.withAlpha ((juce::uint8) 0xD1), juce::Justification::centredRight);
    }
    else
    {
        // 32.2 is 2.3 times 14, the full width of a logo of this height.
        drawBrandLogo (g, { x + w - 12.0f * s - 32.2f * s, y + h / 2.0f - 7.0f * s, 32.2f * s, 14.0f * s }, palette::logo);
    }
}
} // namespace rv
