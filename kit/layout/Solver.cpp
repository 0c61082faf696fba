/*
 * Solves a description in two passes. solve() first measures the sections and derives the window
 * size from the widest part and the sum of the heights, then walks down the window and places
 * source bar, workspace and sections. placeSection() recurses through bands and stacks until it
 * reaches grids, which place their rows through placeRow(). Everything is appended to one Result,
 * so the order of placing is the order of its cells. At each level the spare room is the area
 * given minus the measured size, which is why measuring has to come first.
 */
#include "kit/layout/Solver.h"

#include "kit/Fonts.h"
#include "kit/layout/RowMetrics.h"

#include <algorithm>
#include <cmath>

namespace rv::layout
{
namespace
{
constexpr int maxSubCells = 10000; // per workspace item

float roundHalfEven (float value)
{
    return std::nearbyint (value);
}

/** A whole number of units as an int; 0 for what is not finite, huge values held in range. */
int toInt (float value)
{
    return std::isfinite (value) ? (int) juce::jlimit (-1.0e9f, 1.0e9f, value) : 0;
}

bool isFixed (float width)
{
    // Zero, negative, infinite and NaN widths all make an item flexible.
    return std::isfinite (width) && width > 0.0f;
}

float gaps (size_t n, float gap)
{
    return n > 1 ? gap * (float) (n - 1) : 0.0f;
}

/** The width of a title-bar text in one line of Archivo Regular 10.5, spaces included. */
float headerTextWidth (const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (makeFont (regularTypeface(), 10.5f, juce::Font::plain), text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

/** What the header needs for the title: an estimate per character of the upper-cased title. */
float titleWidth (const juce::String& title)
{
    const juce::String narrow (" il.,:;'|!");
    const auto upper = title.toUpperCase();
    float sum = 0.0f;
    for (auto p = upper.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            sum += 0.66f;
        else if (narrow.containsChar (c))
            sum += 0.30f;
        else
            sum += 0.54f;
    }
    // The sum is in parts of the font size: "AB" gives 1.32 * 13 * 1.08 + 46, about 64.5 units.
    return sum * 13.0f * 1.08f + 12.0f + 6.0f + 28.0f;
}

void addCell (Result& result, const juce::String& name, float x, float y, float w, float h, int rowKind, int kind,
              int accent = -1)
{
    result.cells.push_back ({ name, x, y, w, h, rowKind, kind, accent });
}

// Hands the spare width out in proportion to the measured widths, among the stretching children if
// there are some, else among all. Children 100 and 300 wide in a width of 448 have 40 to spare and
// become 110 and 330, with 8 between them.
void placeBand (Result& result, const Section& band, float x, float y, float w, float h)
{
    const bool someStretch = std::any_of (band.children.begin(), band.children.end(),
                                          [] (const Section& child) { return child.stretches(); });
    const auto takesPart = [&] (const Section& child) { return ! someStretch || child.stretches(); };

    float total = 0.0f;
    size_t last = band.children.size();
    for (size_t i = 0; i < band.children.size(); ++i)
    {
        if (takesPart (band.children[i]))
        {
            total += band.children[i].width;
            last = i;
        }
    }

    const float spare = w - band.width;
    float handedOut = 0.0f;
    for (size_t i = 0; i < band.children.size(); ++i)
    {
        const auto& child = band.children[i];
        float share = 0.0f;
        // The last child taking part gets the remainder, so rounding loses nothing and the band
        // ends flush. It also gets everything when the widths sum to 0.
        if (i == last)
            share = spare - handedOut;
        else if (takesPart (child) && total != 0.0f)
            share = roundHalfEven (spare * child.width / total);
        handedOut += share;
        placeSection (result, child, x, y, child.width + share, h);
        x += share + child.width + 8.0f;
    }
}

// Every child gets an equal share of the spare height, whether it stretches or not. The last takes
// the remainder: 10 units over three children go out as 3, 3 and 4.
void placeStack (Result& result, const Section& stack, float x, float y, float w, float h)
{
    const float spare = h - stack.height;
    const auto n = stack.children.size();
    float handedOut = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        const auto& child = stack.children[i];
        const float share = i + 1 == n ? spare - handedOut : std::floor (spare / (float) n + 0.5f);
        handedOut += share;
        placeSection (result, child, x, y, w, child.height + share);
        y += share + child.height + 8.0f;
    }
}

void placeColumns (Result& result, const Section& grid, float x, float top, float w, float d)
{
    // The columns split the given width evenly, so spare width reaches all of them alike; the
    // measured columnWidth is not used here.
    const float cw = (w - 24.0f) / (float) grid.columns.size();
    for (size_t j = 0; j < grid.columns.size(); ++j)
    {
        const auto& column = grid.columns[j];
        const float cx = (float) j * cw + x + 12.0f;
        const int accent = column.accent < 0 ? (int) j : column.accent;
        float hw = 0.0f;
        for (const auto& item : column.headerItems)
            hw += (float) item.size + 2.0f;

        // In a column 100 wide with one item of size 16 the title cell is 74 wide. The item then
        // starts 80 units in and ends at 96, which leaves the same 4 units free on the right as on
        // the left.
        const float titleCellWidth = cw - 8.0f - hw;
        addCell (result, column.id, cx + 4.0f, top + 2.0f, titleCellWidth, 16.0f, 3, 7);
        result.columnHeads.push_back ({ column.id, column.text, cx + 4.0f, top + 2.0f, titleCellWidth, 16.0f, accent, column.roundHead });

        float itemX = (cx + 4.0f) + titleCellWidth + 2.0f;
        for (const auto& item : column.headerItems)
        {
            const auto size = (float) item.size;
            addCell (result, item.name, itemX, top + (20.0f - size) * 0.5f, size, size, 3, 3);
            itemX += size + 2.0f;
        }

        float rowY = top + 20.0f;
        for (const auto& row : column.rows)
        {
            // Half of the row's extra height goes above it and half below.
            placeRow (result, row, cx, rowY + d * 0.5f, cw, true, accent);
            rowY += rowMetrics (row.kind).compactHeight + d;
        }
    }
}

// Fills the bar from the right: right is the edge still free, and each part moves it left by its
// own width and a gap. The dice cell therefore comes first, then the choice, then the items.
void placeTitleBar (Result& result, SectionFrame& frame, const Section& grid)
{
    float right = frame.x + frame.w - 12.0f;
    const float top = frame.y + 3.0f;
    if (grid.dice)
    {
        frame.diceCell = grid.id + "$dice";
        addCell (result, frame.diceCell, right - 18.0f, top, 18.0f, 18.0f, 3, 3);
        right -= 18.0f + 4.0f;
    }
    if (const auto& choice = grid.headerChoice)
    {
        float width = 0.0f;
        for (const auto& text : choice->choices)
            width += std::max (headerTextWidth (text) + 24.0f, 16.0f);
        right -= width;
        addCell (result, choice->name, right, top, width, 20.0f, 3, 9);
        right -= 3.0f;
    }
    // Walking backwards puts the last item rightmost, so the items stand in list order from left
    // to right.
    for (auto item = grid.headerItems.rbegin(); item != grid.headerItems.rend(); ++item)
    {
        const float width = headerTextWidth (item->text) + 14.0f;
        right -= width;
        addCell (result, item->name, right, top, width, 20.0f, 3, item->pill ? 9 : 3);
        right -= 3.0f;
    }
}

void placeGrid (Result& result, const Section& grid, float x, float y, float w, float h)
{
    SectionFrame frame { grid.id, grid.title, x, y, w, h, grid.height, {}, {} };
    // Marks where this grid's cells begin, so that their names can be collected once all are
    // placed.
    const auto firstCell = result.cells.size();

    const float diff = h - grid.height;
    if (diff > 48.01f)
        result.warnings.add (grid.id + ": vertical slack >" + "48");

    const auto& sharingRows = grid.columns.empty() ? grid.rows : grid.columns.front().rows;
    // The extra height per row. With 20 to spare and two rows each gets 10. Too little height
    // gives 0, and the rows keep their natural heights. In a column grid the first column's row
    // count decides for all columns.
    const float d = sharingRows.empty() ? 0.0f : std::max (diff, 0.0f) / (float) sharingRows.size();

    float top = y + 24.0f;
    if (grid.headerView.isNotEmpty())
    {
        addCell (result, grid.headerView, x + 12.0f, y + 24.0f, w - 24.0f, 48.0f, 3, 4);
        top += 48.0f;
    }

    if (grid.columns.empty())
    {
        for (const auto& row : grid.rows)
        {
            placeRow (result, row, x + 12.0f, top + d * 0.5f, w - 24.0f, false, -1);
            top += rowMetrics (row.kind).height + d;
        }
    }
    else
    {
        placeColumns (result, grid, x, top, w, d);
    }

    // Has to come before the names are collected: it adds the title-bar cells and sets diceCell,
    // which the loop compares with.
    placeTitleBar (result, frame, grid);

    for (auto i = firstCell; i < result.cells.size(); ++i)
        if (result.cells[i].name != frame.diceCell)
            frame.cells.add (result.cells[i].name);
    result.frames.push_back (std::move (frame));
}
} // namespace

// Places the cells from left to right, each in a slot of its span times the unit. Kind 3 widens
// the slots instead of centring the row: spans 1 and 2 at density 1 need 252, so a width of 300
// leaves 48, and the slots become 84 + 16 and 168 + 32.
void placeRow (Result& result, const Row& row, float x, float y, float width, bool compact, int accent)
{
    const auto unit = (std::int64_t) spanUnit (row.density);
    const auto spans = spanSum (row);
    const float spare = width - (float) (unit * spans);
    // Centres the other rows; a row wider than its area sticks out equally on both sides.
    if (row.kind != 3)
        x += spare * 0.5f;

    const auto metrics = rowMetrics (row.kind);
    const float rh = compact ? metrics.compactHeight : metrics.height;

    for (const auto& cell : row.cells)
    {
        // A row whose spans sum to 0 has no share of its spare width to give.
        const float extra = row.kind == 3 && spans != 0 ? (float) cell.span * spare / (float) spans : 0.0f;
        const float sw = (float) ((std::int64_t) cell.span * unit) + extra;

        float left = x, top = y, w = sw, h = rh;
        if (cell.kind != 0 && cell.kind != 12)
        {
            h = cell.kind == 1 ? 26.0f : 24.0f;
            w = sw - 8.0f;
            // Controls sit 4 units in from both sides of the slot. The last term is 0 unless the
            // slot is narrower than 8.
            left = x + 4.0f + (std::max (w, 0.0f) - w) * 0.5f;
            top = y + (rh - h) * 0.5f;
        }

        // Puts the control's middle at the height of the knobs' centre, whatever its own height.
        if (cell.knobAligned && cell.kind != 0)
            top = metrics.knobTop + y + metrics.knobDiameter * 0.5f - h * 0.5f;

        if (cell.label.isNotEmpty())
        {
            // Moves the control to the bottom of the row to make room for the caption: in a
            // 40-unit row a 24-unit control starts at 16 and its caption at 2.
            if (! cell.knobAligned)
                top = rh + y - h;
            float captionTop = top - 14.0f;
            // A caption that would start above the row goes to the knobs' caption line instead.
            if (cell.knobAligned && y > captionTop)
                captionTop = y + metrics.captionTop;
            // The caption spans the whole slot, not just the inset control.
            result.labels.push_back ({ cell.label, x, captionTop, sw, 14.0f });
        }

        addCell (result, cell.id, left, top, w, h, row.kind, cell.kind, accent);
        x += sw;
    }
}

// Bands and stacks come back here for each child. Any other kind counts as a grid, just as in
// Section::measure().
void placeSection (Result& result, const Section& section, float x, float y, float w, float h)
{
    if (section.kind == Section::Band)
        placeBand (result, section, x, y, w, h);
    else if (section.kind == Section::Stack)
        placeStack (result, section, x, y, w, h);
    else
        placeGrid (result, section, x, y, w, h);
}

Result solve (Spec spec)
{
    Result result;

    if (! spec.sourceItems.empty())
    {
        // 8 units of padding at each end and 4 between items. A fixed item of 100 and a flexible
        // one with minimum 60 need 16 + 4 + 160 = 180.
        float sum = 16.0f + gaps (spec.sourceItems.size(), 4.0f);
        for (const auto& item : spec.sourceItems)
            sum += isFixed (item.width) ? item.width : (float) item.minWidth;
        spec.sourceWidth = toInt (std::ceil (sum));
    }

    float widest = 0.0f, heights = 0.0f;
    for (auto& section : spec.sections)
    {
        // Writes the sizes into this function's own copy of the description, which the placing
        // below reads.
        section.measure();
        widest = std::max (widest, section.width);
        heights += section.height;
        // Only bands at the top level are checked, against their direct children.
        if (section.kind == Section::Band)
            for (const auto& child : section.children)
                if (section.height - child.height > 48.0f)
                    result.warnings.add ("Unbalanced band: " + child.id + " " + juce::String ((double) child.height) + " of "
                                         + juce::String ((double) section.height));
    }

    const float header = (spec.wideHeaderLeft ? 198.0f : 120.0f) + (titleWidth (spec.title) + 8.0f) + 8.0f
                         + (spec.wideHeaderRight ? 190.0f : 40.0f);
    // The widest of source bar, header and sections wins, rounded up to a multiple of 8: sections
    // 500 wide need 524 and give 528.
    const float W = 8.0f * std::ceil (0.125f * std::max ({ (float) spec.sourceWidth + 24.0f, header, widest + 24.0f }));

    // The 86 units are the 48 above the first part and 38 left below the last section. The cast to
    // int before subtracting lets an empty list count as no gaps.
    const float H0 = 8.0f * (float) std::max ((int) spec.sections.size() - 1, 0) + (heights + 86.0f)
                     + (spec.sourceWidth != 0 ? 48.0f : 0.0f)
                     + (spec.workspaceHeight != 0 ? (float) spec.workspaceHeight + 8.0f : 0.0f);
    const float H = 8.0f * std::ceil (0.125f * H0);
    // What rounding up added, from 0 to less than 8 units. It goes to the workspace, or without
    // one to the first section.
    const float slack = H - H0;
    result.width = toInt (W);
    result.height = toInt (H);

    float nextY = 48.0f;
    if (spec.sourceWidth != 0)
    {
        addCell (result, "$source", 12.0f, 48.0f, W - 24.0f, 40.0f, 3, 4);
        float fixed = gaps (spec.sourceItems.size(), 4.0f);
        int flexible = 0;
        for (const auto& item : spec.sourceItems)
        {
            if (isFixed (item.width))
                fixed += item.width;
            else
                ++flexible;
        }
        // The maximum avoids a division by zero when all items are fixed.
        const float share = (W - 24.0f - 16.0f - fixed) / (float) std::max (flexible, 1);
        float x = 20.0f;
        for (const auto& item : spec.sourceItems)
        {
            const float width = isFixed (item.width) ? item.width : share;
            // Kind 11 gets no cell but still takes up its width, so it acts as a space between its
            // neighbours.
            if (item.kind != 11)
            {
                const float h = item.kind == 7 ? 16.0f : 24.0f;
                // Centred in the 40-unit bar: a 24-unit item starts at 48 + 8 = 56.
                addCell (result, item.name, x, (40.0f - h) * 0.5f + 48.0f, width, h, 3, item.kind);
            }
            x += width + 4.0f;
        }
        nextY = 96.0f;
    }

    if (spec.workspaceHeight != 0)
    {
        const float wh = (float) spec.workspaceHeight + slack;
        addCell (result, "$work", 12.0f, nextY, W - 24.0f, wh, 3, 4);
        float fixed = gaps (spec.workspaceItems.size(), 8.0f);
        int flexible = 0;
        for (const auto& item : spec.workspaceItems)
        {
            // square takes precedence over a fixed width, here and where the width is chosen
            // below; both must agree or the shares no longer fill the strip.
            if (item.square)
                fixed += wh;
            else if (isFixed (item.width))
                fixed += item.width;
            else
                ++flexible;
        }
        const float share = (W - 24.0f - fixed) / (float) std::max (flexible, 1);
        float x = 12.0f;
        for (const auto& item : spec.workspaceItems)
        {
            const float width = item.square ? wh : (isFixed (item.width) ? item.width : share);
            addCell (result, item.name, x, nextY, width, wh, 3, 4);
            // The stacked cells come on top of the item's own cell, 4 units apart: four of them in
            // a height of 100 are 22 high each.
            const int count = std::min (item.count, maxSubCells);
            if (count >= 1)
            {
                // Too many cells for the height stack up 0 high rather than upside down.
                const float h = std::max ((wh - (4.0f * (float) count - 4.0f)) / (float) count, 0.0f);
                for (int i = 0; i < count; ++i)
                    addCell (result, item.name + "/" + juce::String (i), x, nextY + (float) i * (h + 4.0f), width, h, 3, 4);
            }
            x += width + 8.0f;
        }
        // fixed includes the gaps. The cells are placed all the same.
        if (fixed > W - 24.0f)
            result.warnings.add ("Workspace narrower than its fixed parts");
        nextY += wh + 8.0f;
    }

    for (size_t i = 0; i < spec.sections.size(); ++i)
    {
        const auto& section = spec.sections[i];
        // Taking the slack here keeps the 38 units below the last section.
        const float h = section.height + (i == 0 && spec.workspaceHeight == 0 ? slack : 0.0f);
        placeSection (result, section, 12.0f, nextY, W - 24.0f, h);
        nextY += h + 8.0f;
    }
    return result;
}
} // namespace rv::layout
