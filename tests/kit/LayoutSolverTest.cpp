// The layout solver on small descriptions: window size and slack, bands, stacks, rows, source
// bar, workspace, column grids, title bars and warnings, each against numbers worked out by hand.
#include "kit/Fonts.h"
#include "kit/layout/Solver.h"
#include "kit/layout/Tagging.h"
#include "kit/ComponentProperties.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
using namespace rv::layout;

// A kind outside the values used in the table, so a box can leave the kind unchecked. The accent
// has no such escape and is compared for each box.
constexpr int anyKind = INT_MIN;

// An expected cell, looked up by name through findCell; the order of cells in the result does not
// matter. Position and size are compared with near.
struct Box
{
    const char* name;
    float x, y, w, h;
    // Left at -1, the box demands that the cell has an accent of -1; it does not skip the check.
    int accent = -1;
    int kind = anyKind;
};

struct Frame
{
    const char* id;
    float x, y, w, h;
    // An empty list skips the comparison, so a frame that ought to hold no cells cannot be
    // expressed here. A filled list must match in order too.
    juce::StringArray cells = {};
    // An empty string differs from nullptr: it demands a frame whose dice cell is empty, as the
    // "quiet" grid does.
    const char* diceCell = nullptr; // nullptr: not checked
};

// An expected column head. Heads are compared by index, so a case has to list all of them from
// left to right.
struct Head
{
    const char* id;
    float x, y, w, h;
    int accent;
    bool roundHead;
};

// An expected label, compared by index like the heads. It has no height because the test demands
// 14 units of each label it compares.
struct Caption
{
    const char* text;
    float x, y, w;
};

/** A grid of one row. */
Section grid (const char* id, Row row, const char* headerView = "")
{
    return Section (id, {}, { std::move (row) }, headerView);
}

/** A grid of two rows. */
Section grid (const char* id, Row first, Row second, const char* headerView = "")
{
    return Section (id, {}, { std::move (first), std::move (second) }, headerView);
}

// Takes the section by value, so marking a copy leaves the caller's section as it was.
Section stretching (Section section)
{
    section.stretch = true;
    return section;
}

Spec specOf (std::vector<Section> sections)
{
    Spec spec;
    spec.sections = std::move (sections);
    return spec;
}

/** A 40-unit row holding one toggle of that id. */
Row toggleRow (const char* id, int density = 1)
{
    // The control is given as id, span and kind: one span of kind 2. The density sets the width of
    // a span; 1 gives 84 units and 2 gives 64, which is how the grids below get their widths.
    return { 3, { { id, 1, 2 } }, density };
}

/** The width of a title-bar text as the solver measures it: one line of Archivo Regular 10.5. */
float textWidth (const juce::String& text)
{
    // The range 0, -1 takes in all glyphs, and the last argument counts blanks as well, so a text
    // such as "WIDE TEXT" is measured whole. The result depends on the font, so title-bar widths
    // are computed and not written down.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (rv::regularTypeface()).withHeight (10.5f), text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

// One row of the table: a description to solve and whatever is expected of the result. Zero sizes
// and empty lists of cells, frames, heads and captions check nothing, so a case states only the
// numbers it is about.
struct SolveCase
{
    const char* what;
    // Held as a function so that solving happens inside the test loop, under the trace that names
    // the case. It returns a Result and not a Spec, which lets some cases call placeRow directly.
    std::function<Result()> solved;
    int width = 0, height = 0; // 0: not checked
    std::vector<Box> cells = {};
    std::vector<Frame> frames = {};
    std::vector<Head> heads = {};
    std::vector<Caption> captions = {};
    juce::StringArray absent = {};
    // Compared for each case, even when empty: a case that lists no warnings demands that there
    // are none.
    juce::StringArray warnings = {};
};

std::vector<SolveCase> solveCases()
{
    std::vector<SolveCase> table;

    // The sum is 222, which rounds up to 28 steps of 8, or 224. The height goes from 86 to the
    // next multiple of 8, which is 88.
    table.push_back ({ "an empty description: 8 x ceil (max (24, 120 + 54 + 8 + 40) / 8) wide, 86 + slack 2 high",
                       [] { return solve ({}); }, 224, 88 });

    // The workspace is as wide as the window less 12 on either side, 224 - 24 = 200, and starts at
    // y 48.
    table.push_back ({ "a needed height that is a multiple of 8 leaves no slack",
                       [] {
                           Spec spec;
                           spec.workspaceHeight = 10; // 86 + 10 + 8 = 104
                           return solve (spec);
                       },
                       224, 104, { { "$work", 12, 48, 200, 10, -1, 4 } } });

    // The needed height is 86 + 11 + 8 = 105, which rounds up to 112. The 7 units over go to the
    // workspace, 11 + 7 = 18.
    table.push_back ({ "one unit more gives 7 units of slack to the workspace",
                       [] {
                           Spec spec;
                           spec.workspaceHeight = 11;
                           return solve (spec);
                       },
                       224, 112, { { "$work", 12, 48, 200, 18 } } });

    // The slack is 2, so each of s1's two rows grows from 40 to 41. The first row starts at 48 +
    // 24 = 72 and centres its 24-unit toggle at 72 + 8.5 = 80.5; the second starts at 113. s2
    // keeps its 76 units and moves down to 48 + 118 + 8 = 174.
    table.push_back ({ "without a workspace the first section takes the slack, shared by its rows",
                       [] { return solve (specOf ({ grid ("s1", toggleRow ("t1"), toggleRow ("t2")), grid ("s2", toggleRow ("t3")) })); },
                       224, 288, // 8 + 116 + 76 + 86 = 286
                       { { "t1", 28, 80.5f, 168, 24 }, { "t2", 28, 121.5f, 168, 24 }, { "t3", 28, 206, 168, 24 } },
                       { { "s1", 12, 48, 200, 118 }, { "s2", 12, 174, 200, 76 } } });

    // Three grids 136, 108 and 88 wide in a band 348 wide with 352 to fill.
    const auto three = [] (bool stretchLast) {
        // The widths come from one slot plus 24 of padding: 112, 84 and 64 for densities 0, 1 and
        // 2. With two gaps of 8 they add up to 348.
        auto g1 = grid ("g1", { 0, { { "k1", 1, 0 } }, 0 });
        auto g2 = grid ("g2", { 1, { { "k2", 1, 0 } }, 1 });
        auto g3 = grid ("g3", { 2, { { "k3", 1, 0 } }, 2 });
        if (stretchLast)
            return specOf ({ band ({ g1, band ({ g2, stretching (g3) }) }) });
        return specOf ({ band ({ g1, g2, g3 }) });
    };
    // Of the 4 spare units g1 gets 4 x 136 / 332 = 1.64, rounded to 2, and g2 gets 1.30, rounded
    // to 1. The last child takes the remaining 1, so that rounding never leaves the band short of
    // its right edge or past it.
    table.push_back ({ "a band shares its spare width by width, rounded, the last child taking the rest",
                       [=] { return solve (three (false)); }, 376, 232,
                       {},
                       { { "g1", 12, 48, 138, 146 }, { "g2", 158, 48, 109, 146 }, { "g3", 275, 48, 89, 146 } } });
    // The inner band carries no stretch flag itself; it counts as stretching because g3 inside it
    // does. All 4 units therefore pass g1 and g2 by and end in g3, 88 + 4 = 92.
    table.push_back ({ "one stretching grandchild makes its branch the only taker",
                       [=] { return solve (three (true)); }, 376, 232,
                       {},
                       { { "g1", 12, 48, 136, 146 }, { "g2", 156, 48, 108, 146 }, { "g3", 272, 48, 92, 146 } } });

    // The three grids need 3 x 76 + 2 x 8 = 244 of the 254 units set by the taller neighbour. An
    // even share of 10 is 3.33, rounded to 3 for the first two, and the last takes what is left,
    // 4.
    table.push_back ({ "a stack of three with 10 units to spare hands out 3, 3 and 4",
                       [] {
                           // The neighbour's height is 36 of frame, 48 of header view, a 90-unit
                           // row and two 40-unit rows, 254 in all.
                           auto tall = Section ("tall", {}, { { 1, { { "k", 1, 0 } }, 1 }, toggleRow ("t1"), toggleRow ("t2") }, "view");
                           auto spec = specOf ({ band ({ stack ({ grid ("a", toggleRow ("ta", 2)), grid ("b", toggleRow ("tb", 2)),
                                                                  grid ("c", toggleRow ("tc", 2)) }),
                                                         tall }) });
                           // With 4 units the total is already a multiple of 8, so no slack blurs
                           // the heights shared out in the stack.
                           spec.workspaceHeight = 4; // takes the slack: 254 + 86 + 4 + 8 = 352
                           return solve (spec);
                       },
                       232, 352, {},
                       { { "a", 12, 60, 90, 79 }, { "b", 12, 147, 90, 79 }, { "c", 12, 234, 90, 80 }, { "tall", 110, 60, 110, 254 } } });

    // Three spans of 64 take 192 of the 280 units and leave 88. The toggle gets a third, 64 +
    // 29.33 = 93.33, and the combo two thirds, 128 + 58.67 = 186.67. A cell is 8 narrower than its
    // slot, 4 on either side, which gives 85.333 and 178.667.
    table.push_back ({ "a kind-3 row shares its spare width by span: slots 93.33 and 186.67 of 280",
                       [] {
                           auto spec = specOf ({ grid ("g", { 3, { { "toggle", 1, 2 }, { "combo", 2, 1 } }, 2 }) });
                           spec.sourceWidth = 304; // a source bar of that width makes the window 328 wide
                           return solve (spec);
                       },
                       328, 216,
                       { { "$source", 12, 48, 304, 40 }, { "toggle", 28, 131, 85.333f, 24 }, { "combo", 121.333f, 130, 178.667f, 26 } } });

    // Two slots of 112 need 224 units where 200 are given. Half of the excess, 12, hangs over at
    // either end, so the row starts at 100 - 12 = 88. Clamping the start to x would break this
    // case.
    table.push_back ({ "a row wider than its width is still centred, starting left of x",
                       [] {
                           Result result;
                           placeRow (result, { 0, { { "k1", 1, 0 }, { "k2", 1, 0 } }, 0 }, 100, 10, 200, false, -1);
                           return result;
                       },
                       0, 0, { { "k1", 88, 10, 112, 104 }, { "k2", 200, 10, 112, 104 } } });

    // The combo is 26 high from 107, so its middle is at 120, which is 20 below the top of the
    // row. The caption follows at 140.
    table.push_back ({ "a knob-aligned combo in a small-knob row sits on the knob centre line, its caption below",
                       [] {
                           Result result;
                           placeRow (result, { 2, { { "c", 1, 1, "Shape", true } }, 2 }, 0, 100, 64, false, -1);
                           return result;
                       },
                       0, 0, { { "c", 4, 107, 56, 26 } }, {}, {}, { { "Shape", 0, 140, 64 } } });

    // A caption of 14 and a combo of 26 fill the 40 units exactly: 50 to 64 for the text and 64 to
    // 90 for the control. A change to either height makes them overlap or leaves a gap.
    table.push_back ({ "a labelled combo in a 40-unit row sits at the bottom, its caption at the top",
                       [] {
                           Result result;
                           placeRow (result, { 3, { { "c", 1, 1, "Division" } }, 1 }, 0, 50, 84, false, -1);
                           return result;
                       },
                       0, 0, { { "c", 4, 64, 76, 26 } }, {}, {}, { { "Division", 0, 50, 84 } } });

    // The caption covers 8 to 22 and the toggle starts right at 22. This is the large-knob
    // counterpart of the small-knob case, where the caption goes below the control.
    table.push_back ({ "a knob-aligned toggle in a large-knob row with a caption above it",
                       [] {
                           Result result;
                           placeRow (result, { 0, { { "t", 1, 2, "On", true } }, 0 }, 0, 0, 112, false, -1);
                           return result;
                       },
                       0, 0, { { "t", 4, 22, 104, 24 } }, {}, {}, { { "On", 0, 8, 112 } } });

    // The bar is 656 wide; without 8 of padding at either end, 4 gaps of 4 and the 120 units of
    // fixed items, 504 remain. The two flexible items get 252 each, although "flex" asked for at
    // least 500: that number only widened the window.
    table.push_back ({ "source items: a spacer takes its width without a cell, a badge is 16 high at y 60, "
                       "widths of 0 and below are flexible and minWidth counts only in the estimate",
                       [] {
                           Spec spec;
                           spec.sourceItems = { { "a", "A", 3, 50.0f },      { "sp", {}, 11, 30.0f },         { "badge", {}, 7, 40.0f },
                                                { "flex", {}, 4, 0.0f, 500 }, { "neg", {}, 4, -5.0f } };
                           return solve (spec); // 16 + 16 + 50 + 30 + 40 + 500 = 652
                       },
                       680, 136,
                       { { "$source", 12, 48, 656, 40, -1, 4 }, { "a", 20, 56, 50, 24, -1, 3 }, { "badge", 108, 60, 40, 16, -1, 7 },
                         { "flex", 152, 56, 252, 24, -1, 4 }, { "neg", 408, 56, 252, 24 } },
                       {}, {}, {}, { "sp" } });

    // With 4 units of slack the workspace is 164 high, so the square item is 164 wide. The
    // flexible one gets 448 - 164 - 100 - 2 x 8 = 168. Split items keep their own cell and add
    // numbered ones with gaps of 4: (164 - 8) / 3 = 52 and (164 - 4) / 2 = 80. A count of one adds
    // no numbered cell.
    table.push_back ({ "workspace: a square item, a fixed one split in three, a flexible one in two 80 units high at y and y + 84",
                       [] {
                           auto spec = specOf ({ grid ("g", { 1, { { "k1", 1, 0 }, { "k2", 1, 0 }, { "k3", 1, 0 }, { "k4", 1, 0 }, { "k5", 1, 0 } }, 1 }) });
                           spec.workspaceHeight = 160; // 126 + 86 + 168 = 380: slack 4
                           spec.workspaceItems = { { 0, "sq", 0.0f, true }, { 1, "fix", 100.0f, false, 3 }, { 2, "flex", 0.0f, false, 2 } };
                           return solve (spec);
                       },
                       472, 384,
                       { { "$work", 12, 48, 448, 164 }, { "sq", 12, 48, 164, 164 }, { "fix", 184, 48, 100, 164 }, { "fix/0", 184, 48, 100, 52 },
                         { "fix/1", 184, 104, 100, 52 }, { "fix/2", 184, 160, 100, 52 }, { "flex", 292, 48, 168, 164 },
                         { "flex/0", 292, 48, 168, 80 }, { "flex/1", 292, 132, 168, 80 } },
                       { { "g", 12, 220, 448, 126 } }, {}, {}, { "sq/0", "flex/2" } });

    table.push_back ({ "a grid with rows and columns is laid out from its columns: title cells, heads, square items, compact rows",
                       [] {
                           // The section's own row is there to be passed over: once columns exist,
                           // "ignored" must not turn up among the cells.
                           Section section ("grid", {}, { { 0, { { "ignored", 1, 0 } }, 0 } });
                           // The second column has fewer rows than the first and another accent.
                           // Its square item of 12 units narrows the title cell from 80 to 80 - 12
                           // - 2 = 66, and its accent 4 reaches k2 but not the title cell, which
                           // stays at -1.
                           section.columns = { { "c1", "ONE", { { 2, { { "k1", 1, 0 } }, 2 }, { 3, { { "ct", 1, 2 } }, 2 } } },
                                               { "c2", "TWO", { { 2, { { "k2", 1, 0 } }, 2 } }, 4, { { "hi", {}, false, 12 } }, true } };
                           // The small-knob row counts 60 units here, against 76 in a grid without
                           // columns. With 3 units of slack it is 63 high from y 92, so k1 starts
                           // at 93.5. The next row starts at 155 and is 43 high, so the toggle
                           // sits at 155 + 9.5 = 164.5.
                           return solve (specOf ({ section }));
                       },
                       224, 248, // 36 + 20 + 60 + 40 (the first column's rows) + 86 = 242: 6 of slack, 3 per row
                       { { "c1", 28, 74, 80, 16, -1, 7 }, { "k1", 36, 93.5f, 64, 60, 0, 0 }, { "ct", 28, 164.5f, 80, 24, 0, 2 },
                         { "c2", 116, 74, 66, 16, -1, 7 }, { "hi", 184, 76, 12, 12, -1, 3 }, { "k2", 124, 93.5f, 64, 60, 4, 0 },
                         { "grid$dice", 182, 51, 18, 18, -1, 3 } },
                       { { "grid", 12, 48, 200, 162, { "c1", "k1", "ct", "c2", "hi", "k2" }, "grid$dice" } },
                       { { "c1", 28, 74, 80, 16, 0, false }, { "c2", 116, 74, 66, 16, 4, true } },
                       {}, { "ignored" } });

    // Items are placed from the right starting with the last one declared, so i2 ends up to the
    // right of i1. The frame lists its cells in the order they were placed, not by position, and
    // names the dice separately.
    table.push_back ({ "a header view, then the dice, a header choice and the title-bar items from the right",
                       [] {
                           Section section ("h", "Head", { toggleRow ("t") }, "scope");
                           section.headerItems = { { "i1", "AB" }, { "i2", "WIDE TEXT", true } };
                           section.headerChoice = HeaderChoice { 0, "hc", { "X", "YY" }, 0 };
                           return solve (specOf ({ section }));
                       },
                       224, 216,
                       [] {
                           // Each option is its text plus 24, with a floor of 16. The whole choice
                           // ends at 178, 4 units before the dice at 182.
                           const float choice = std::max (textWidth ("X") + 24.0f, 16.0f) + std::max (textWidth ("YY") + 24.0f, 16.0f);
                           const float w2 = textWidth ("WIDE TEXT") + 14.0f, w1 = textWidth ("AB") + 14.0f;
                           // The items go on from the left edge of the choice, with 3 units
                           // between neighbours and 14 added to each text.
                           const float right = 178.0f - choice - 3.0f;
                           return std::vector<Box> { { "scope", 24, 72, 176, 48, -1, 4 },
                                                     { "t", 28, 131, 168, 24 },
                                                     { "h$dice", 182, 51, 18, 18, -1, 3 },
                                                     { "hc", 178 - choice, 51, choice, 20, -1, 9 },
                                                     { "i2", right - w2, 51, w2, 20, -1, 9 },
                                                     { "i1", right - w2 - 3 - w1, 51, w1, 20, -1, 3 } };
                       }(),
                       { { "h", 12, 48, 200, 130, { "scope", "t", "hc", "i2", "i1" }, "h$dice" } } });

    // Both toggles take a slot, but only "a" can be listed by name. Checking the frame for an
    // empty dice cell and the result for the lack of "quiet$dice" covers both places where the
    // dice would show.
    table.push_back ({ "a grid without dice has no dice cell, and its unnamed cells are left out of its frame",
                       [] {
                           Section section ("quiet", {}, { { 3, { { "a", 1, 2 }, { "", 1, 2 } }, 1 } });
                           section.dice = false;
                           return solve (specOf ({ section }));
                       },
                       224, 168, {}, { { "quiet", 12, 48, 200, 82, { "a" }, "" } }, {}, {}, { "quiet$dice" } });

    // The title is upper-cased before it is measured, so "ix" counts as two capitals. Accented
    // capitals fall under other characters: 3 x 0.66 + 2 x 0.30 + 2 x 0.54 = 3.66.
    table.push_back ({ "the title estimate: capitals and digits 0.66, blanks and colons 0.30, other characters 0.54",
                       [] {
                           Spec spec;
                           // The bytes are wrapped as UTF-8 explicitly, because a plain char
                           // pointer given to juce::String is meant for ASCII only.
                           spec.title = juce::String (juce::CharPointer_UTF8 ("Mix: \xc3\xa9\xe2\x86\x92")); // MIX: É→ sums to 3.66
                           spec.wideHeaderLeft = spec.wideHeaderRight = true;
                           return solve (spec); // 198 + 97.39 + 8 + 8 + 190
                       },
                       504, 88 });
    // The sum is 273.39, which rounds up to 280. Only the space at either side of the title
    // differs from the wide header.
    table.push_back ({ "the same title with the narrow header",
                       [] {
                           Spec spec;
                           spec.title = juce::String (juce::CharPointer_UTF8 ("Mix: \xc3\xa9\xe2\x86\x92"));
                           return solve (spec); // 120 + 97.39 + 8 + 8 + 40
                       },
                       280, 88 });

    // Warnings.
    table.push_back ({ "a band child more than 48 units shorter than its band, given all that height",
                       [] {
                           // main needs 36 + 104 + 76 = 216 and fx only 36 + 76 = 112, a
                           // difference of 104. The two warnings come from separate checks: one
                           // compares the children of a band, the other looks at the spare height
                           // a grid was given.
                           return solve (specOf ({ band ({ grid ("main", { 0, { { "a", 1, 0 } }, 0 }, { 2, { { "b", 1, 0 } }, 2 }),
                                                           grid ("fx", { 2, { { "c", 1, 0 } }, 2 }) }) }));
                       },
                       0, 0, {}, {}, {}, {}, {}, { "Unbalanced band: fx 112 of 216", "fx: vertical slack >48" } });
    table.push_back ({ "48 units shorter: no warning",
                       [] {
                           // The header view brings main to 36 + 48 + 76 = 160, exactly 48 more
                           // than fx's 112, so this holds the limit at "more than 48". The
                           // workspace height matters: any slack would push the difference past
                           // the limit.
                           auto spec = specOf ({ band ({ grid ("main", { 2, { { "a", 1, 0 } }, 2 }, "view"), grid ("fx", { 2, { { "c", 1, 0 } }, 2 }) }) });
                           spec.workspaceHeight = 10; // no slack: 160 + 86 + 18 = 264
                           return solve (spec);
                       },
                       0, 264, {}, { { "main", 12, 66, 96, 160 }, { "fx", 116, 66, 96, 160 } } });
    table.push_back ({ "bands inside bands are not checked, but a grid with too much height still is",
                       [] {
                           // The second row has no controls but must still count its height.
                           // Without it the grid would need only 140 units, and gate with its 112
                           // would stay within the limit.
                           const auto tall = [] (const char* id) { return grid (id, { 0, { { juce::String (id) + "k", 1, 0 } }, 0 }, { 2, {}, 2 }); };
                           return solve (specOf ({ band ({ tall ("t1"), band ({ grid ("gate", { 2, { { "g", 1, 0 } }, 2 }), tall ("t2") }) }) }));
                       },
                       0, 0, {}, {}, {}, {}, {}, { "gate: vertical slack >48" } });
    // The square item is as wide as the workspace is high, at least 300 units, while a window of
    // 224 leaves only 200. The window does not grow to fit it; the solver warns instead.
    table.push_back ({ "a workspace whose fixed parts are wider than the window",
                       [] {
                           Spec spec;
                           spec.workspaceHeight = 300;
                           spec.workspaceItems = { { 0, "sq", 0.0f, true } };
                           return solve (spec);
                       },
                       224, 0, {}, {}, {}, {}, {}, { "Workspace narrower than its fixed parts" } });
    return table;
}

::testing::AssertionResult near (float actual, float expected)
{
    // The tolerance covers expected values written to three decimals, such as 85.333. A NaN fails
    // as well, because any comparison with it is false.
    if (std::abs (actual - expected) <= 0.01f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// Returns the first cell of that name, so a later duplicate goes unnoticed. The pointer refers
// into the result and is valid only while that result lives.
const CellRect* findCell (const Result& result, const juce::String& name)
{
    for (const auto& cell : result.cells)
        if (cell.name == name)
            return &cell;
    return nullptr;
}

TEST (LayoutSolver, SolvesEachDescriptionToTheNumbersWorkedOutByHand)
{
    for (const auto& c : solveCases())
    {
        // The trace puts the case's description into each failure message; without it a failed
        // number could not be told from those of the other cases.
        SCOPED_TRACE (c.what);
        const auto result = c.solved();
        if (c.width != 0)
        {
            EXPECT_EQ (result.width, c.width);
        }
        if (c.height != 0)
        {
            EXPECT_EQ (result.height, c.height);
        }
        EXPECT_EQ (result.warnings, c.warnings);

        for (const auto& box : c.cells)
        {
            SCOPED_TRACE (box.name);
            const auto* cell = findCell (result, box.name);
            // Stops before the pointer is used. ASSERT returns from the whole test, so after a
            // missing cell the later cases of the table do not run.
            ASSERT_NE (cell, nullptr);
            EXPECT_TRUE (near (cell->x, box.x)) << "x";
            EXPECT_TRUE (near (cell->y, box.y)) << "y";
            EXPECT_TRUE (near (cell->w, box.w)) << "w";
            EXPECT_TRUE (near (cell->h, box.h)) << "h";
            EXPECT_EQ (cell->accent, box.accent);
            if (box.kind != anyKind)
            {
                EXPECT_EQ (cell->kind, box.kind);
            }
        }
        for (const auto& name : c.absent)
            EXPECT_EQ (findCell (result, name), nullptr) << name;

        for (const auto& expected : c.frames)
        {
            SCOPED_TRACE (expected.id);
            const auto frame = std::find_if (result.frames.begin(), result.frames.end(),
                                             [&] (const SectionFrame& f) { return f.id == expected.id; });
            ASSERT_NE (frame, result.frames.end());
            EXPECT_TRUE (near (frame->x, expected.x)) << "x";
            EXPECT_TRUE (near (frame->y, expected.y)) << "y";
            EXPECT_TRUE (near (frame->w, expected.w)) << "w";
            EXPECT_TRUE (near (frame->h, expected.h)) << "h";
            if (! expected.cells.isEmpty())
            {
                EXPECT_EQ (frame->cells, expected.cells);
            }
            if (expected.diceCell != nullptr)
            {
                EXPECT_EQ (frame->diceCell, expected.diceCell);
            }
        }

        if (! c.heads.empty())
        {
            // The sizes must agree before the loop indexes both lists side by side. This also
            // catches a head too many, which a search by name would miss.
            ASSERT_EQ (result.columnHeads.size(), c.heads.size());
            for (size_t i = 0; i < c.heads.size(); ++i)
            {
                const auto& head = result.columnHeads[i];
                const auto& expected = c.heads[i];
                EXPECT_EQ (head.id, expected.id);
                EXPECT_TRUE (near (head.x, expected.x) && near (head.y, expected.y) && near (head.w, expected.w) && near (head.h, expected.h))
                    << expected.id;
                EXPECT_EQ (head.accent, expected.accent);
                EXPECT_EQ (head.roundHead, expected.roundHead);
            }
        }

        if (! c.captions.empty())
        {
            ASSERT_EQ (result.labels.size(), c.captions.size());
            for (size_t i = 0; i < c.captions.size(); ++i)
            {
                const auto& label = result.labels[i];
                EXPECT_EQ (label.text, c.captions[i].text);
                EXPECT_TRUE (near (label.x, c.captions[i].x) && near (label.y, c.captions[i].y) && near (label.w, c.captions[i].w))
                    << label.text << " at " << label.x << ", " << label.y << ", " << label.w;
                // Checked here once for all captions, since the table has no column for it.
                EXPECT_EQ (label.h, 14.0f);
            }
        }
    }
}

TEST (LayoutDescription, BuildersAndTagsSetWhatTheyPromise)
{
    const Section grid ("id", "Title", {});
    EXPECT_TRUE (grid.dice);
    EXPECT_FALSE (grid.stretch);
    EXPECT_EQ (grid.kind, Section::Grid);
    // The groups hold a grid but take neither its id nor its title.
    for (const auto& group : { band ({ grid }), stack ({ grid }) })
    {
        EXPECT_TRUE (group.id.isEmpty());
        EXPECT_TRUE (group.title.isEmpty());
        EXPECT_TRUE (group.dice);
        EXPECT_EQ (group.children.size(), 1u);
    }
    EXPECT_EQ (band ({}).kind, Section::Band);
    EXPECT_EQ (stack ({}).kind, Section::Stack);

    juce::Component component;
    // A reference to the component's live property set, so the checks below see the effect of each
    // later tag without fetching it again.
    const auto& properties = component.getProperties();
    tagParameter (component, "cutoff", {});
    EXPECT_EQ (properties[rv::property::layoutCell].toString(), "cutoff") << "the parameter's own cell";
    // Tagging the same component anew must swap the single id for the list and not keep both; the
    // later tagParameter call checks the opposite change.
    tagParameterView (component, { "start", "end" }, "zone");
    EXPECT_FALSE (properties.contains (rv::property::parameterID));
    // getArray gives nullptr for a value that is no array, and the next check dereferences it.
    ASSERT_NE (properties[rv::property::parameterIDs].getArray(), nullptr);
    EXPECT_EQ (*properties[rv::property::parameterIDs].getArray(), juce::Array<juce::var> ({ "start", "end" }));
    EXPECT_EQ (properties[rv::property::layoutCell].toString(), "zone");
    tagParameter (component, "reso", "filter-cell");
    EXPECT_FALSE (properties.contains (rv::property::parameterIDs));
    EXPECT_EQ (properties[rv::property::parameterID].toString(), "reso");
    EXPECT_EQ (properties[rv::property::layoutCell].toString(), "filter-cell");
    // A property that was never set reads as a void var, which converts to false, so this passes
    // whether it is missing or set to false.
    EXPECT_FALSE ((bool) properties[rv::property::secondaryView]);
}

//==============================================================================
// Descriptions that make no sense still give a layout: numbers, never NaN, and no crash.

bool finite (const Result& result)
{
    // isfinite turns down infinities as well as NaN. The first bad number ends the search.
    for (const auto& c : result.cells)
        if (! (std::isfinite (c.x) && std::isfinite (c.y) && std::isfinite (c.w) && std::isfinite (c.h)))
            return false;
    for (const auto& f : result.frames)
        if (! (std::isfinite (f.x) && std::isfinite (f.y) && std::isfinite (f.w) && std::isfinite (f.h)))
            return false;
    for (const auto& l : result.labels)
        if (! (std::isfinite (l.x) && std::isfinite (l.y) && std::isfinite (l.w)))
            return false;
    return true;
}

TEST (LayoutSolver, BandsOfZeroWidthAndRowsOfZeroSpansShareNothing)
{
    // Two stretching band children that measure 0 wide take the band's spare width: the first
    // gets a share of 0, not 0/0, and the last the rest. A stretching row whose spans sum to 0
    // has no spare width to share either.
    const auto result = solve (specOf ({ band ({ stretching (band ({})), stretching (band ({})), grid ("after", toggleRow ("t", 2)) }),
                                         grid ("g", { 3, { { "a", 1, 2 }, { "b", -1, 2 } }, 2 }) }));
    ASSERT_TRUE (finite (result));
    const auto* t = findCell (result, "t");
    const auto* a = findCell (result, "a");
    ASSERT_NE (t, nullptr);
    ASSERT_NE (a, nullptr);
    // The band is 200 wide and needs 88 for the last grid and 16 for two gaps, which leaves 96.
    // The grid starts at 12 + 0 + 8 + 96 + 8 = 124, and its toggle 12 + 4 further in.
    EXPECT_TRUE (near (t->x, 140)) << "after 0 + 96 of spare and two gaps";
    EXPECT_TRUE (near (a->x, 28));
    // A slot of 64 less 4 on either side. Dividing the spare width by the span sum of 1 - 1 = 0
    // would have spoilt this number.
    EXPECT_TRUE (near (a->w, 56)) << "one span, no share";
}

TEST (LayoutSolver, DescriptionsThatMakeNoSenseStillGiveALayout)
{
    // The lambda that uses these captures them by value, so it stays valid wherever the function
    // is called.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Description
    {
        const char* what;
        std::function<Spec()> spec;
    };
    const Description descriptions[] = {
        { "zero spans and densities", [] { return specOf ({ grid ("g", { 0, { { "a", 0, 0 }, { "b", 0, 1 } }, 0 }, { 3, { { "c", 0, 2 } }, 0 }) }); } },
        { "empty rows and grids", [] { return specOf ({ grid ("g", { 3, {}, 1 }), Section ("e", {}, {}), stack ({}) }); } },
        { "spans that overflow an int", [] { return specOf ({ grid ("g", { 3, { { "a", INT_MAX, 0 }, { "b", INT_MAX, 1 } }, 0 }) }); } },
        { "1,000 nested bands", [] {
              Section section = grid ("inner", toggleRow ("t"));
              // Each pass wraps the section so far in one more band, so the depth grows to 1,000
              // and any recursion in the solver has to go that deep. The temporary string behind
              // the id lives until the whole statement ends, long enough for grid to use it.
              for (int i = 0; i < 1000; ++i)
                  section = band ({ section, grid (("g" + juce::String (i)).toRawUTF8(), toggleRow ("x")) });
              return specOf ({ section });
          } },
        { "workspace counts of 10,000 and below 0", [] {
              Spec spec;
              spec.workspaceHeight = 164;
              spec.workspaceItems = { { 0, "many", 0.0f, false, 10000 }, { 0, "none", 10.0f, false, -3 } };
              return spec;
          } },
        { "duplicate and empty names", [] { return specOf ({ grid ("", { 3, { { "", 1, 2 }, { "", 1, 2 } }, 1 }), grid ("", toggleRow ("")) }); } },
        { "item widths that are not numbers are flexible", [=] {
              Spec spec;
              spec.sourceItems = { { "n", {}, 3, nan, 40 }, { "i", {}, 3, inf, 40 }, { "m", {}, 3, -inf, 40 } };
              spec.workspaceHeight = 100;
              spec.workspaceItems = { { 0, "n", nan }, { 0, "i", inf }, { 0, "m", -inf, false, 2 } };
              return spec;
          } },
        { "huge minimum widths and negative heights", [] {
              // The two minimum widths sit at the ends of the int range, so adding padding or gaps
              // to them in int arithmetic would overflow.
              Spec spec;
              spec.sourceItems = { { "a", {}, 3, 0.0f, INT_MAX }, { "b", {}, 3, 0.0f, INT_MIN } };
              spec.workspaceHeight = -500;
              return spec;
          } },
    };
    for (const auto& c : descriptions)
    {
        SCOPED_TRACE (c.what);
        const auto result = solve (c.spec());
        EXPECT_TRUE (finite (result));
        // Only the width is held to a sign. The remainder check on the height accepts negative
        // multiples of 8 as well.
        EXPECT_GE (result.width, 0);
        EXPECT_EQ (result.width % 8, 0);
        EXPECT_EQ (result.height % 8, 0);
    }

    Spec spec;
    spec.workspaceHeight = 164;
    spec.workspaceItems = { { 0, "many", 0.0f, false, 10000 } };
    const auto result = solve (spec);
    // The 2 are the workspace and the item itself; the rest are its numbered cells. The gaps
    // alone, 9,999 x 4 units, exceed the height many times over, so dividing what is left would
    // give negative heights unless they stop at 0.
    EXPECT_EQ (result.cells.size(), 2u + 10000u);
    for (const auto& cell : result.cells)
        EXPECT_GE (cell.h, 0.0f) << cell.name << ": too many cells for the height are 0 high";
}
} // namespace
