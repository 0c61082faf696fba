/*
 * Paints a solved layout in two layers: section panels with titles and column dividers, then
 * column heads and captions. Positions in the result are in layout units, and each painter
 * multiplies them by the scale to get pixels. paintResult() runs both layers in that order; they
 * can also be called separately, for instance to paint something between them. Which section a
 * head or cell belongs to is not looked up by id but worked out from where its centre lies.
 */
#include "kit/layout/PaintResult.h"

#include "kit/Fonts.h"
#include "kit/PaintGuards.h"
#include "kit/PaintHelpers.h"
#include "kit/Palette.h"

#include <algorithm>
#include <cmath>

namespace rv::layout
{
namespace
{
const juce::Colour titleColour { 0xFFCBB89Fu };

juce::Rectangle<float> units (float x, float y, float w, float h)
{
    return { x, y, w, h };
}

// The left and top edges count as inside, the right and bottom ones do not, so a centre on the
// edge shared by two adjoining frames belongs to just one of them.
bool containsCentre (const SectionFrame& frame, float x, float y, float w, float h)
{
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    return cx >= frame.x && cx < frame.x + frame.w && cy >= frame.y && cy < frame.y + frame.h;
}

void paintTitle (juce::Graphics& g, const SectionFrame& frame, float scale)
{
    // Leaves 12 units free on either side, and 22 more on the right for the dice button if there
    // is one.
    float boxWidth = std::max (frame.w - 24.0f, 0.0f);
    if (frame.diceCell.isNotEmpty())
        boxWidth = std::max (boxWidth - 22.0f, 0.0f);
    const auto box = units (frame.x + 12.0f, frame.y, boxWidth, 24.0f) * scale;

    const auto text = frame.title.toUpperCase();
    auto font = paintLabelFont (11.5f * scale);
    const float width = font.getStringWidthFloat (text);
    // Shrinks a title that is too wide in proportion, but not below 9 units: at scale 1, a text
    // 120 wide in a box of 100 gets size 100 * 11.5 / 120, about 9.6. The check for an empty box
    // keeps the font as it is when there is no room at all.
    if (width > box.getWidth() && box.getWidth() > 0.0f)
        font = paintLabelFont (std::max (box.getWidth() * 11.5f * scale / width, 9.0f * scale));

    g.setColour (titleColour);
    g.setFont (font);
    g.drawText (text, box, juce::Justification::centredLeft, false);
}

/** The head's rectangle grown by every cell of its accent whose centre lies in the frame; the
    accent is that of the first head with this rectangle. */
juce::Rectangle<float> columnExtent (const Result& result, const SectionFrame& frame, const ColumnHead& head)
{
    auto extent = units (head.x, head.y, head.w, head.h);
    // Heads may share one rectangle; taking the accent of the first makes them all give the same
    // extent.
    const auto first = std::find_if (result.columnHeads.begin(), result.columnHeads.end(), [&] (const ColumnHead& other) {
        return units (other.x, other.y, other.w, other.h) == extent;
    });
    const int accent = first != result.columnHeads.end() ? first->accent : head.accent;
    // Cells are matched by accent and position, so a cell of the same accent in another section
    // does not widen the column.
    for (const auto& cell : result.cells)
        if (cell.accent == accent && containsCentre (frame, cell.x, cell.y, cell.w, cell.h))
            extent = extent.getUnion (units (cell.x, cell.y, cell.w, cell.h));
    return extent;
}

void paintDividers (juce::Graphics& g, const Result& result, const SectionFrame& frame, float scale)
{
    // These pointers refer into the result and are used only within this call.
    std::vector<const ColumnHead*> heads;
    for (const auto& head : result.columnHeads)
        if (containsCentre (frame, head.x, head.y, head.w, head.h))
            heads.push_back (&head);
    // Neighbours in this order are the candidates for a divider; heads with equal left edges keep
    // the order of the result.
    std::stable_sort (heads.begin(), heads.end(), [] (const ColumnHead* a, const ColumnHead* b) { return a->x < b->x; });

    const float width = std::max (0.75f * scale, 1.0f);
    for (size_t i = 1; i < heads.size(); ++i)
    {
        const auto& previous = *heads[i - 1];
        const auto& next = *heads[i];
        // Heads more than one unit apart in height are on different rows and get no divider
        // between them.
        if (std::abs (previous.y - next.y) > 1.0f)
            continue;

        const auto left = columnExtent (result, frame, previous), right = columnExtent (result, frame, next);
        // The divider goes midway between the columns: with one ending at 100 and the next
        // starting at 120, at 110. If their extents touch or overlap, the middle of the gap
        // between the two heads is used instead.
        const float x = right.getX() > left.getRight() ? (left.getRight() + right.getX()) * 0.5f
                                                       : (previous.x + previous.w + next.x) * 0.5f;
        // Rounded to a whole pixel after scaling, so the lines sit alike for every divider.
        const float X = std::round (x * scale);
        // Runs from 14 units below the head to 22 above the frame's bottom. In a frame too short
        // for that the divider is left out; the negated test also catches values that are not
        // numbers.
        const float top = (next.y + next.h) * scale + 14.0f * scale;
        const float bottom = (frame.y + frame.h - 22.0f) * scale;
        if (! (bottom > top))
            continue;
        // A dark line half a unit to the left and a faint light one half a unit to the right look
        // like a groove. At scale 1 both are one pixel wide and lie side by side.
        g.setColour (palette::outline.withAlpha ((juce::uint8) 0x80));
        g.fillRect (juce::Rectangle<float> (X - 0.5f * scale, top, width, bottom - top));
        g.setColour (palette::white.withAlpha ((juce::uint8) 0x0f));
        g.fillRect (juce::Rectangle<float> (X + 0.5f * scale, top, width, bottom - top));
    }
}
} // namespace

void paintResult (const Result& result, juce::Graphics& g, float scale, const HeadPredicate& isHeadActive)
{
    paintSections (result, g, scale);
    paintHeadsAndCaptions (result, g, scale, isHeadActive);
}

void paintSections (const Result& result, juce::Graphics& g, float scale)
{
    if (! isPaintableScale (scale))
        return;

    for (const auto& frame : result.frames)
    {
        paintPanel (g, units (frame.x, frame.y, frame.w, frame.h) * scale, {}, scale);
        paintTitle (g, frame, scale);
    }

    // A second pass, so that no panel is painted over the dividers of an earlier frame.
    for (const auto& frame : result.frames)
        paintDividers (g, result, frame, scale);
}

void paintHeadsAndCaptions (const Result& result, juce::Graphics& g, float scale, const HeadPredicate& isHeadActive)
{
    if (! isPaintableScale (scale))
        return;

    const auto headFont = makeFont (mediumTypeface(), 12.0f * scale, juce::Font::bold);
    for (const auto& head : result.columnHeads)
    {
        // Without a predicate every head is painted as active.
        const bool active = isHeadActive == nullptr || isHeadActive (head.id);
        paintPill (g, units (head.x, head.y, head.w, head.h) * scale, (head.roundHead ? 8.0f : 5.0f) * scale,
                   accentColour (head.accent), active, head.text, headFont, scale);
    }

    g.setColour (palette::textSoft);
    g.setFont (makeFont (regularTypeface(), 12.0f * scale, juce::Font::plain));
    for (const auto& label : result.labels)
        g.drawText (label.text, units (label.x, label.y, label.w, label.h) * scale, juce::Justification::centred, false);
}
} // namespace rv::layout
