/*
 * Draws the text under a knob in two forms: a caption that swaps its label for the value during
 * interaction, and a pill that shows the value permanently. Both read the slider's state and the
 * preview state afresh on each call and keep nothing between calls. A value passes through
 * ValueText::split, is measured in its two fonts so that number, gap and unit can be centred as
 * one, and then goes to drawSplitText, which places the parts from a left edge.
 */
#include "kit/KnobCaption.h"

#include "kit/Fonts.h"
#include "kit/KnobState.h"
#include "kit/PaintGuards.h"

#include <cmath>

namespace rv
{
namespace
{
const juce::Colour muted { 0xFFA09689u };
const juce::Colour disabledText { 0xFF6D665Eu };
const juce::Colour dragged { 0xFFB0602Cu };

/** Below 0.002 of its range a slider shows its number dimmed; a range or value that is not
    finite counts as the bottom. */
bool atBottom (juce::Slider& slider)
{
    // The test works on the slider's proportion rather than its value: on a linear range of 0 to
    // 1000 it holds for values below 2.
    const double proportion = slider.valueToProportionOfLength (slider.getValue());
    return ! std::isfinite (proportion) || proportion < 0.002;
}

/** The number and its unit drawn from x, vertically centred in the row; the unit's box moves
    down by half the difference of the two ascents, so the baselines come together. */
void drawSplitText (juce::Graphics& g, const ValueText& text, float x, juce::Rectangle<float> row, const juce::Font& numberFont,
                    const juce::Font& unitFont, float gap, juce::Colour numberColour, juce::Colour unitColour)
{
    // The caller has centred the text using this same width plus the gap, so x must be the left
    // edge of the whole text. The extra 1.0 in the boxes leaves room for rounding, since text that
    // does not fit is cut without an ellipsis.
    const float numberWidth = numberFont.getStringWidthFloat (text.number);
    g.setFont (numberFont);
    g.setColour (numberColour);
    g.drawText (text.number, juce::Rectangle<float> (x, row.getY(), numberWidth + 1.0f, row.getHeight()), juce::Justification::centredLeft, false);
    if (text.unit.isEmpty())
        return;

    const float unitX = x + numberWidth + gap;
    const float drop = (numberFont.getAscent() - unitFont.getAscent()) / 2.0f;
    g.setFont (unitFont);
    g.setColour (unitColour);
    g.drawText (text.unit, juce::Rectangle<float> (unitX, row.getY() + drop, unitFont.getStringWidthFloat (text.unit) + 1.0f, row.getHeight()),
                juce::Justification::centredLeft, false);
}
} // namespace

// The choice of blank matters when the number itself contains one: "1 200 ms" gives "1 200" and
// "ms" at the last blank, but "1" and "200 ms" at the first.
ValueText ValueText::split (const juce::String& text, bool atLastBlank)
{
    const int blank = atLastBlank ? text.lastIndexOfChar (' ') : text.indexOfChar (' ');
    // Covers both -1, no blank found, and 0, a leading blank that would leave the number empty.
    if (blank <= 0)
        return { text, {} };
    return { text.substring (0, blank), text.substring (blank + 1) };
}

void drawKnobCaption (juce::Graphics& g, juce::Rectangle<float> box, float scale, juce::Slider& slider,
                      const juce::String& label)
{
    if (! isPaintable (box) || ! isPaintableScale (scale))
        return;

    const float fontHeight = juce::jmax (11.0f * scale, 10.3f);
    // The box grows about its centre when it is too low for the font, so the text may reach past
    // the box it was given: at scale 1 the row is at least 13.2 high.
    box = box.withSizeKeepingCentre (box.getWidth(), juce::jmax (1.2f * fontHeight, box.getHeight()));

    const int preview = knobPreviewState (slider);
    // Preview state 1 acts like the pointer resting on the knob and 2 like a pressed button, so
    // either look can be shown without a mouse.
    if (slider.isMouseOverOrDragging() || preview == 1 || preview == 2)
    {
        const auto text = ValueText::split (slider.getTextFromValue (slider.getValue()), true);
        const auto numberFont = monoFont (fontHeight, true);
        const auto unitFont = makeFont (regularTypeface(), juce::jmax (11.0f * scale, 10.0f), juce::Font::plain);
        const float gap = text.unit.isEmpty() ? 0.0f : juce::jmax (2.0f * scale, 1.5f);
        const float unitWidth = text.unit.isEmpty() ? 0.0f : unitFont.getStringWidthFloat (text.unit);
        const float total = numberFont.getStringWidthFloat (text.number) + gap + unitWidth;

        // The bottom of the range wins over dragging here, so a knob dragged to its minimum shows
        // a muted number. The readout below ranks them the other way round.
        const auto numberColour = atBottom (slider) ? muted
                                  : (slider.isMouseButtonDown() || preview == 2) ? dragged
                                                                                 : juce::Colour (0xFFEBD9C3u);
        drawSplitText (g, text, box.getCentreX() - total / 2.0f, box, numberFont, unitFont, gap, numberColour, muted);
        return;
    }

    g.setFont (makeFont (regularTypeface(), fontHeight, juce::Font::plain));
    g.setColour (slider.isEnabled() ? juce::Colour (0xFFD0BFA6u).withAlpha (0.8f) : disabledText);
    g.drawText (label, box, juce::Justification::centred, false);
}

void drawKnobReadout (juce::Graphics& g, juce::Rectangle<float> box, float scale, juce::Slider& slider,
                      const juce::String& valueText)
{
    if (! isPaintable (box) || ! isPaintableScale (scale))
        return;

    const int preview = knobPreviewState (slider);
    const bool enabled = slider.isEnabled();
    // Both flags require an enabled slider, and active implies hot, so the colour choices below
    // can test active first and hot second.
    const bool active = enabled && (slider.isMouseButtonDown() || preview == 2);
    const bool hot = enabled && (active || slider.isMouseOverOrDragging() || preview == 1);

    const auto text = ValueText::split (valueText, false);
    const float numberHeight = juce::jmax (11.0f * scale, 10.0f);
    const auto numberFont = monoFont (numberHeight, true);
    const auto unitFont = makeFont (regularTypeface(), juce::jmax (10.5f * scale, 10.0f), juce::Font::plain);
    const float gap = text.unit.isEmpty() ? 0.0f : juce::jmax (2.5f * scale, 1.5f);
    const float textWidth = numberFont.getStringWidthFloat (text.number) + gap
                            + (text.unit.isEmpty() ? 0.0f : unitFont.getStringWidthFloat (text.unit));

    // At scale 1 in a box 100 wide, text 20 wide needs 38 and gets the least width, 44; text 40
    // wide gets 58; text 90 wide needs 108 and is held to 98.
    const float least = juce::jmin (box.getWidth(), 44.0f * scale);
    const float width = least > textWidth + 18.0f * scale ? least : juce::jmin (box.getWidth() - 2.0f * scale, textWidth + 18.0f * scale);
    const float height = juce::jmax (1.45f * numberHeight, box.getHeight());
    // The width is floored at zero because the subtraction above can go negative in a very narrow
    // box. A corner of half the height makes the ends full half circles.
    const auto pill = juce::Rectangle<float> (juce::jmax (width, 0.0f), height).withCentre (box.getCentre());
    const float corner = height / 2.0f, border = juce::jmax (0.75f * scale, 1.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (active ? 0xFF2A1D14u : 0xFF0C0D10u), 0.0f, pill.getY(),
                                             juce::Colour (active ? 0xFF1C1510u : 0xFF131418u), 0.0f, pill.getBottom(), false));
    g.fillRoundedRectangle (pill, corner);

    {
        // The shade is a plain rectangle along the top, so the clip rounds it to the pill. The
        // clip has to end with this block, because the line drawn next lies just below the pill's
        // bottom edge and would be cut away.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path outline;
        outline.addRoundedRectangle (pill, corner);
        g.reduceClipRegion (outline);
        const auto shade = pill.withHeight (3.0f * scale);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8) 0x72), 0.0f, shade.getY(),
                                                 juce::Colours::black.withAlpha ((juce::uint8) 0), 0.0f, shade.getBottom(), false));
        g.fillRect (shade);
    }

    // The line spans the straight part between the rounded ends, which has no length unless the
    // pill is wider than it is high.
    if (pill.getWidth() > height)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
        const float y = pill.getBottom() + border / 2.0f;
        g.drawLine (pill.getX() + corner, y, pill.getRight() - corner, y, border);
    }

    g.setColour (active ? juce::Colour (0xFFC9783Fu)
                 : hot  ? juce::Colour (0xFF6A5D50u).withAlpha ((juce::uint8) 0xBF)
                        : juce::Colour (0xFF2D2E33u));
    // Moved in by half its width, so the whole stroke stays inside the pill.
    g.drawRoundedRectangle (pill.reduced (border / 2.0f), corner, border);

    // Disabled comes first, then dragging, then the bottom of the range, so a dragged number keeps
    // its colour even at the minimum.
    const auto numberColour = ! enabled        ? disabledText
                              : active         ? dragged
                              : atBottom (slider) ? muted
                                                  : juce::Colour (0xFFF3E7D8u);
    drawSplitText (g, text, pill.getCentreX() - textWidth / 2.0f, pill, numberFont, unitFont, gap, numberColour,
                   enabled ? muted : disabledText);
}
} // namespace rv
