/*
 * Builds each surface from translucent layers painted back to front: shadow, body gradient,
 * sheens, then border lines, so the order of the calls is part of the look. Sheens and shades are
 * plain rectangles, cut to the rounded corners by a clip that lasts for one block. Borders come
 * after those blocks, because some of them reach outside the area. Nothing is kept between calls,
 * but the colour and font set last stay on the graphics context. A panel's title goes through
 * drawFittedText, which takes its font from paintLabelFont.
 */
#include "kit/PaintHelpers.h"

#include "kit/Fonts.h"
#include "kit/PaintGuards.h"
#include "kit/Palette.h"

namespace rv
{
namespace
{
// Takes the bytes in the order alpha, red, green, blue, so 0xE01D1C1F is a dark grey at 224 of 255
// opacity.
juce::Colour argb (juce::uint32 value)
{
    return juce::Colour (value);
}

/** A vertical gradient from top to bottom of the colours. */
void fillVertical (juce::Graphics& g, juce::Rectangle<float> band, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, band.getY(), bottom, 0.0f, band.getBottom(), false));
    g.fillRect (band);
}

/** A line width never thinner than one device pixel. */
float hairline (juce::Graphics& g, float s)
{
    // The context's scale turns one device pixel into drawing units. With s at 1, a scale of 1
    // gives a width of 1, and a scale of 2 gives 0.75, since half a unit would already be enough.
    // The inner limit also rules out a division by zero.
    return juce::jmax (0.75f * s, 1.0f / juce::jmax (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f));
}

juce::Path roundedOutline (juce::Rectangle<float> area, float corner)
{
    juce::Path outline;
    outline.addRoundedRectangle (area, corner);
    return outline;
}
} // namespace

juce::Font paintLabelFont (float size)
{
    // JUCE takes the extra spacing as a share of the font's height, so it shrinks with the font
    // and text width stays nearly proportional to size. drawFittedText relies on that when it
    // scales by width.
    return displayFont (0.86f * size, 3).withExtraKerningFactor (0.24f);
}

void drawFittedText (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text, float s,
                     juce::Justification justification)
{
    if (! isPaintable (box) || ! isPaintableScale (s) || text.isEmpty())
        return;

    const auto upper = text.toUpperCase();
    auto font = paintLabelFont (11.5f * s);
    // Measured in upper case, as drawn, because capitals are usually wider than the letters passed
    // in.
    const float width = font.getStringWidthFloat (upper);
    // With s at 1 and a text 120 wide, a box of 100 gives a size of 9.58. A box of 60 would give
    // 5.75, so the floor of 9 applies and the text ends in an ellipsis. The width is above the
    // box's positive width here, so it cannot be 0.
    if (width > box.getWidth())
        font = paintLabelFont (juce::jmax (box.getWidth() * 11.5f * s / width, 9.0f * s));

    g.setColour (argb (0xFFA09689));
    g.setFont (font);
    g.drawText (upper, box, justification, true);
}

void paintPill (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, juce::Colour colour, bool active,
                const juce::String& text, const juce::Font& font, float s)
{
    // The radius needs its own check for finite values, as the rectangle guard does not see it; a
    // negative one is then taken as 0.
    if (! isPaintable (area) || ! isPaintableScale (s) || ! std::isfinite (cornerRadius))
        return;

    const float r = juce::jmax (cornerRadius, 0.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
    g.fillRoundedRectangle (area.translated (0.0f, s), r);

    // The tint fades to 0.4 of its strength at the bottom: from 0.3 to 0.12 when active, from 0.06
    // to 0.024 otherwise.
    const float a = active ? 0.3f : 0.06f;
    g.setGradientFill (juce::ColourGradient (withOpacity (colour, a), 0.0f, area.getY(), withOpacity (colour, 0.4f * a), 0.0f,
                                             area.getBottom(), false));
    g.fillRoundedRectangle (area, r);

    const auto inner = area.reduced (juce::jmin (0.5f, area.getWidth() / 2.0f), juce::jmin (0.5f, area.getHeight() / 2.0f));
    g.setColour (withOpacity (colour, active ? 0.8f : 0.24f));
    g.drawRoundedRectangle (inner, r, juce::jmax (0.9f * s, 1.0f));

    if (active)
    {
        // The highlight covers only the straight part of the top edge: 40 wide with a radius of
        // 10, it runs from 10 to 30. With no straight part it is left out.
        if (area.getWidth() > 2.0f * r)
        {
            g.setColour (colour.brighter (0.4f).withAlpha ((juce::uint8) 0xD9));
            g.fillRect (juce::Rectangle<float> (area.getX() + r, area.getY() + 0.5f, area.getWidth() - 2.0f * r, juce::jmax (s, 1.0f)));
        }

        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (roundedOutline (area, r));
        fillVertical (g, area.withHeight (area.getHeight() / 2.0f), juce::Colours::white.withAlpha ((juce::uint8) 0x1A),
                      juce::Colours::white.withAlpha ((juce::uint8) 0));
    }

    g.setColour (active ? colour.brighter (0.35f) : argb (0xFF6D665E));
    g.setFont (font);
    g.drawText (text, area, juce::Justification::centred, false);
}

void paintPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, float s)
{
    if (! isPaintable (area) || ! isPaintableScale (s))
        return;

    const float c = 9.0f * s;
    for (int i = 0; i < 4; ++i)
    {
        // Four growing, fainter copies make a soft shadow: opacity falls from 0.3 to 0.105 while
        // the offset rises from 1.5 s to 5.1 s. The last reaches 9.1 s below the area, so the
        // caller's clip needs room there. Adding the growth to the corner keeps the curves
        // parallel.
        const float grow = (float) (i + 1) * s;
        g.setColour (withOpacity (juce::Colours::black, 0.3f - 0.065f * (float) i));
        g.fillRoundedRectangle (area.expanded (grow).translated (0.0f, (1.5f + 1.2f * (float) i) * s), c + grow);
    }

    g.setGradientFill (juce::ColourGradient (argb (0xE01D1C1F), 0.0f, area.getY(), argb (0xF0151417), 0.0f,
                                             area.getBottom(), false));
    g.fillRoundedRectangle (area, c);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (roundedOutline (area, c));
        // The sheen is as deep as the title row below, which starts at 2 s and is 24 s high.
        fillVertical (g, area.withHeight (26.0f * s), juce::Colours::white.withAlpha ((juce::uint8) 0x0B),
                      juce::Colours::white.withAlpha ((juce::uint8) 0));
    }

    const float b = hairline (g, s);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x11));
    // Inset by half its width, the border lies wholly inside the area.
    g.drawRoundedRectangle (area.reduced (b / 2.0f), c, b);

    const float left = area.getX() + c, right = area.getRight() - c;
    if (right > left)
    {
        const auto accent = argb (0xFFE6A56E);
        juce::ColourGradient line (accent.withAlpha ((juce::uint8) 0), left, 0.0f, accent.withAlpha ((juce::uint8) 0), right, 0.0f, false);
        // The line starts and ends at zero opacity and is strongest at 0.3 of its length, so it
        // glows towards the left. Between 9 and 209, the stops fall at 69 and 149.
        line.addColour (0.3, accent.withAlpha ((juce::uint8) 0x33));
        line.addColour (0.7, accent.withAlpha ((juce::uint8) 0x14));
        g.setGradientFill (line);
        g.fillRect (juce::Rectangle<float> (left, area.getY(), right - left, b));
    }

    // In a panel no wider than 20 s the title box has no width left, and drawFittedText then draws
    // nothing.
    if (title.isNotEmpty())
        drawFittedText (g, { area.getX() + 10.0f * s, area.getY() + 2.0f * s, area.getWidth() - 20.0f * s, 24.0f * s }, title, s,
                        juce::Justification::centredLeft);
}

void paintScopeBackground (juce::Graphics& g, juce::Rectangle<float> area, float s)
{
    if (! isPaintable (area) || ! isPaintableScale (s))
        return;

    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float r = 8.0f * s;
    const auto outline = roundedOutline (area, r);
    const auto transparentBlack = juce::Colours::black.withAlpha ((juce::uint8) 0);
    const auto transparentWhite = juce::Colours::white.withAlpha ((juce::uint8) 0);

    g.setGradientFill (juce::ColourGradient (argb (0xFF0D1013), 0.0f, y, argb (0xFF101215), 0.0f, y + h, false));
    g.fillPath (outline);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (outline);
        fillVertical (g, area.withHeight (10.0f * s), juce::Colours::black.withAlpha ((juce::uint8) 0xA6), transparentBlack);
        if (w > 2.0f * r)
        {
            g.setColour (argb (0xFFE6A56E).withAlpha ((juce::uint8) 0x21));
            g.fillRect (juce::Rectangle<float> (x + r, y + 3.0f * s, w - 2.0f * r, juce::jmax (0.75f * s, 1.0f)));
        }
    }

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (outline);
        // Each side shade takes a fifth of the width, at most 18 s, so the two never meet: with s
        // at 1, a width of 60 gives 12 and one of 300 gives 18.
        const float v = juce::jmin (0.2f * w, 18.0f * s);
        const auto edge = juce::Colours::black.withAlpha ((juce::uint8) 0x73);
        g.setGradientFill (juce::ColourGradient (edge, x, 0.0f, transparentBlack, x + v, 0.0f, false));
        g.fillRect (juce::Rectangle<float> (x, y, v, h));
        g.setGradientFill (juce::ColourGradient (edge, x + w, 0.0f, transparentBlack, x + w - v, 0.0f, false));
        g.fillRect (juce::Rectangle<float> (x + w - v, y, v, h));
        fillVertical (g, area.withHeight (0.34f * h), juce::Colours::white.withAlpha ((juce::uint8) 0x09), transparentWhite);
    }

    const float b = hairline (g, s);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xCC));
    // This dark ring lies mostly outside the area and the amber one just inside it, drawn second
    // so that it stays on top where they overlap.
    g.drawRoundedRectangle (area.expanded (b / 2.0f), r + b / 2.0f, 1.5f * b);
    g.setColour (argb (0xFFE6A56E).withAlpha ((juce::uint8) 0x1F));
    g.drawRoundedRectangle (area.reduced (b / 2.0f), r, b);
    if (w > 2.0f * r)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x12));
        // The reflection covers the strip from b to 2 b below the area, so it shows only if the
        // caller's clip extends that far.
        g.drawLine (x + r, y + h + 1.5f * b, x + w - r, y + h + 1.5f * b, b);
    }
}
} // namespace rv
