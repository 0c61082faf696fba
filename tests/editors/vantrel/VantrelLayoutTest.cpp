// The product's layout description, solved: its size, and every frame, cell and caption against
// numbers worked out by hand from the solver's rules.
#include "editors/vantrel/VantrelLayout.h"
#include "engine/VantrelProcessor.h"
#include "kit/layout/Solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{
// Holds an expected rectangle in layout units, with the name that goes with it: a frame's id, a
// cell's name or a caption's text. The tests solve the layout once through solved() and compare it
// entry by entry with tables of these through sameRect(), so the order of a table counts as much
// as its numbers.
struct Rect
{
    const char* name;
    float x, y, w, h;
};

::testing::AssertionResult sameRect (float x, float y, float w, float h, const Rect& expected)
{
    // The margin absorbs float rounding, above all in the cells whose edges fall on thirds of a
    // unit.
    const auto near = [] (float a, float b) { return std::abs (a - b) <= 0.01f; };
    if (near (x, expected.x) && near (y, expected.y) && near (w, expected.w) && near (h, expected.h))
        return ::testing::AssertionSuccess();
    // Gives both rectangles in full, so one failure tells which edge moved and by how much.
    return ::testing::AssertionFailure() << expected.name << " is (" << x << ", " << y << ", " << w << ", " << h << "), not ("
                                         << expected.x << ", " << expected.y << ", " << expected.w << ", " << expected.h << ")";
}

const rv::layout::Result& solved()
{
    // Solved on first use and then shared by the tests, which only read it.
    static const auto result = rv::layout::solve (vantrel::layoutSpec());
    return result;
}

TEST (VantrelLayout, SolvesTo952By776WithoutWarnings)
{
    const auto& result = solved();
    EXPECT_EQ (result.width, 952);
    EXPECT_EQ (result.height, 776);
    // The solver's warnings become the failure message, so a layout that does not fit explains
    // itself.
    EXPECT_TRUE (result.warnings.isEmpty()) << result.warnings.joinIntoString ("; ");
    EXPECT_EQ (result.frames.size(), 10u);
    // Nine cells for the source bar and its items, three for the workspace and 47 in the ten
    // frames, each frame's dice included.
    EXPECT_EQ (result.cells.size(), 59u);
    EXPECT_EQ (result.labels.size(), 7u);
    EXPECT_TRUE (result.columnHeads.empty());
}

TEST (VantrelLayout, EveryFrameWhereItBelongs)
{
    // Needed 772 units of height: the 4 of slack go to the workspace, so the gate band keeps its
    // measured 216; in the band of play and output only the output section widens, by 48.
    const Rect frames[] = {
        { "gate", 12, 268, 304, 216 },          { "lfo1", 324, 268, 304, 216 },    { "lfo2", 636, 268, 304, 216 },
        { "delay", 12, 492, 276, 126 },         { "reverb", 12, 626, 276, 112 },   { "live", 296, 492, 276, 126 },
        { "jump-section", 296, 626, 276, 112 }, { "filter", 580, 492, 360, 126 },  { "play", 580, 626, 216, 112 },
        { "output-section", 804, 626, 136, 112 },
    };
    const auto& result = solved();
    // An ASSERT, because the loop below uses the result's indices on the table and would read past
    // its end if there were more frames.
    ASSERT_EQ (result.frames.size(), std::size (frames));
    for (size_t i = 0; i < result.frames.size(); ++i)
    {
        const auto& frame = result.frames[i];
        EXPECT_EQ (frame.id, frames[i].name);
        EXPECT_TRUE (sameRect (frame.x, frame.y, frame.w, frame.h, frames[i]));
        // The name of the dice cell is derived from the frame's id, such as "gate$dice".
        EXPECT_EQ (frame.diceCell, frame.id + "$dice");
    }
    // The three escaped bytes are the UTF-8 form of the right arrow.
    EXPECT_EQ (result.frames[1].title, juce::String (juce::CharPointer_UTF8 ("LFO 1 \xe2\x86\x92 Cutoff")));
    EXPECT_EQ (result.frames[2].title, juce::String (juce::CharPointer_UTF8 ("LFO 2 \xe2\x86\x92 Amp")));
    EXPECT_EQ (result.frames[9].measuredHeight, 112.0f);
    // The list names the section's own cells in row order; the dice is not among them.
    EXPECT_EQ (result.frames[0].cells, juce::StringArray ({ "rate", "length", "attack", "release", "octchance", "octrange" }));
    // The scope in the section's header counts as a cell and comes first.
    EXPECT_EQ (result.frames[1].cells, juce::StringArray ({ "scope1", "l1rate", "l1depth", "l1shape", "l1sync", "l1div" }));
}

TEST (VantrelLayout, EveryCellWhereItBelongs)
{
    // The last row of an LFO section splits 280 units one to two, into 93 1/3 and 186 2/3. With 4
    // units off each side, "l1sync" runs from 340 for 85 1/3 and "l1div" from 433 1/3 for 178 2/3.
    constexpr float third = 1.0f / 3.0f;
    // The flexible cells can be checked by subtraction: the zone waveform gets 928 - 164 for the
    // square ring - 8 for the gap = 756, and the hint runs from 704 to 932, 8 short of the bar's
    // right edge, which makes 228.
    const Rect cells[] = {
        // The source bar: items from x 20 with gaps of 4; the flexible hint takes the rest.
        { "$source", 12, 48, 928, 40 },
        { "source-choice", 20, 56, 132, 24 }, { "load", 156, 56, 52, 24 }, { "prev", 212, 56, 24, 24 }, { "name", 240, 56, 200, 24 },
        { "next", 444, 56, 24, 24 }, { "clear", 472, 56, 24, 24 }, { "info", 500, 56, 200, 24 }, { "hint", 704, 56, 228, 24 },
        // The workspace, 160 + 4 of slack high; the step ring square, the zone waveform the rest.
        { "$work", 12, 96, 928, 164 }, { "zone-wave", 12, 96, 756, 164 }, { "steps", 776, 96, 164, 164 },
        // Gate: a large-knob row centred in 280 (28 each side), then a small-knob row (12 each side).
        { "rate", 56, 313, 104, 26 }, { "length", 164, 292, 112, 104 },
        { "attack", 36, 396, 64, 76 }, { "release", 100, 396, 64, 76 }, { "octchance", 164, 396, 64, 76 }, { "octrange", 232, 404, 56, 24 },
        { "gate$dice", 286, 271, 18, 18 },
        // LFO 1: its scope, then two rows sharing 16 units of slack, 8 each.
        { "scope1", 336, 292, 280, 48 },
        { "l1rate", 348, 344, 64, 76 }, { "l1depth", 412, 344, 64, 76 }, { "l1shape", 480, 351, 120, 26 },
        { "l1sync", 340, 436, 85 + third, 24 }, { "l1div", 433 + third, 442, 178 + 2 * third, 26 },
        { "lfo1$dice", 598, 271, 18, 18 },
        // LFO 2, 312 units to the right.
        { "scope2", 648, 292, 280, 48 },
        { "l2rate", 660, 344, 64, 76 }, { "l2depth", 724, 344, 64, 76 }, { "l2shape", 792, 351, 120, 26 },
        { "l2sync", 652, 436, 85 + third, 24 }, { "l2div", 745 + third, 442, 178 + 2 * third, 26 },
        { "lfo2$dice", 910, 271, 18, 18 },
        // Delay and reverb.
        { "dtime", 28, 530, 76, 26 }, { "dfb", 108, 516, 84, 90 }, { "dmix", 192, 516, 84, 90 }, { "delay$dice", 258, 495, 18, 18 },
        { "rsize", 54, 650, 64, 76 }, { "rdecay", 118, 650, 64, 76 }, { "rmix", 182, 650, 64, 76 }, { "reverb$dice", 258, 629, 18, 18 },
        // Zone and jump.
        { "pitch", 308, 516, 84, 90 }, { "history", 392, 516, 84, 90 }, { "mix", 476, 516, 84, 90 }, { "live$dice", 542, 495, 18, 18 },
        { "jump", 338, 650, 64, 76 }, { "reverse", 402, 650, 64, 76 }, { "xfade", 466, 650, 64, 76 }, { "jump-section$dice", 542, 629, 18, 18 },
        // Filter, play and output.
        { "cutoff", 592, 516, 84, 90 }, { "reso", 676, 516, 84, 90 }, { "fmode", 764, 549, 160, 24 }, { "filter$dice", 910, 495, 18, 18 },
        { "manual", 596, 676, 56, 24 }, { "keytrack", 660, 676, 56, 24 }, { "freerun", 724, 676, 56, 24 }, { "play$dice", 766, 629, 18, 18 },
        { "volume", 840, 650, 64, 76 }, { "output-section$dice", 910, 629, 18, 18 },
    };
    const auto& result = solved();
    ASSERT_EQ (result.cells.size(), std::size (cells));
    for (size_t i = 0; i < result.cells.size(); ++i)
    {
        const auto& cell = result.cells[i];
        // The order is part of the check: the source bar, the workspace, then each frame's cells
        // followed by its dice.
        EXPECT_EQ (cell.name, cells[i].name) << "in placement order";
        EXPECT_TRUE (sameRect (cell.x, cell.y, cell.w, cell.h, cells[i]));
        EXPECT_EQ (cell.accent, -1);
    }

    // A caption reaches 4 units past its control on both sides: "Rate" runs from 52 to 164 around
    // a box from 56 to 160. "Rate", "Time" and "Division" end where their control begins, while
    // "Range" and "Shape" stand below theirs.
    const Rect captions[] = {
        { "Rate", 52, 299, 112, 14 },       { "Range", 228, 436, 64, 14 },    { "Shape", 476, 384, 128, 14 },
        { "Division", 429 + third, 428, 186 + 2 * third, 14 },                { "Shape", 788, 384, 128, 14 },
        { "Division", 741 + third, 428, 186 + 2 * third, 14 },                { "Time", 24, 516, 84, 14 },
    };
    ASSERT_EQ (result.labels.size(), std::size (captions));
    for (size_t i = 0; i < result.labels.size(); ++i)
    {
        const auto& label = result.labels[i];
        EXPECT_EQ (label.text, captions[i].name);
        EXPECT_TRUE (sameRect (label.x, label.y, label.w, label.h, captions[i]));
    }
}

TEST (VantrelLayout, EachParameterHasOneCellOrAView)
{
    // Every grid cell but the two scopes is a parameter of the engine, each once; the source
    // choice shows "source" and the zone waveform "start" and "end".
    vantrel::VantrelProcessor processor;
    // Counts how often each cell name occurs, so that a parameter placed twice is noticed as well
    // as one left out.
    std::map<juce::String, int> cells;
    for (const auto& frame : solved().frames)
        for (const auto& cell : frame.cells)
            if (cell != "scope1" && cell != "scope2")
                ++cells[cell];
    for (auto* parameter : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();
        const bool elsewhere = id == "source" || id == "start" || id == "end";
        // Indexing the map adds an entry of 0 for a parameter without a cell, which is the right
        // count for the three shown elsewhere.
        EXPECT_EQ (cells[id], elsewhere ? 0 : 1) << id;
        // Removes what has been matched, so the names left after the loop are cells that belong to
        // no parameter.
        cells.erase (id);
    }
    for (const auto& [id, count] : cells)
        ADD_FAILURE() << "cell " << id << " names no parameter";
}

TEST (VantrelLayout, SourceItemsAndLfoSections)
{
    const auto items = vantrel::sourceItems();
    // The fields of a source item that are compared one by one below. The colour is -1 for each
    // item and so is not in the table.
    struct Item
    {
        const char* name;
        const char* text;
        int kind;
        float width;
        int minWidth;
        juce::StringArray choices;
    };
    // The hint's width of 0 marks it as the flexible item: the solved bar gives it 228. It is also
    // the only one with a minimum width of 120 in place of 60.
    const Item expected[] = {
        { "source-choice", "Source", 5, 132, 60, { "Sample", "Live" } }, { "load", "Load", 3, 52, 60, {} },
        { "prev", "<", 8, 24, 60, {} },    { "name", "Sample", 10, 200, 60, {} }, { "next", ">", 8, 24, 60, {} },
        { "clear", "close", 13, 24, 60, {} }, { "info", "", 4, 200, 60, {} },     { "hint", "", 4, 0, 120, {} },
    };
    ASSERT_EQ (items.size(), std::size (expected));
    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (items[i].name, expected[i].name);
        EXPECT_EQ (items[i].text, expected[i].text);
        EXPECT_EQ (items[i].kind, expected[i].kind);
        EXPECT_EQ (items[i].width, expected[i].width);
        EXPECT_EQ (items[i].minWidth, expected[i].minWidth);
        EXPECT_EQ (items[i].choices, expected[i].choices);
        EXPECT_EQ (items[i].colour, -1);
    }

    // Both sections come from one function and must differ in nothing but the number in their
    // names.
    for (const int n : { 1, 2 })
    {
        const auto section = vantrel::lfoSection (n);
        const auto l = "l" + juce::String (n);
        EXPECT_EQ (section.id, "lfo" + juce::String (n));
        // The scope is the section's header view and not a cell of a row, so it is missing from
        // the ids gathered below.
        EXPECT_EQ (section.headerView, "scope" + juce::String (n));
        EXPECT_TRUE (section.dice);
        EXPECT_FALSE (section.stretch);
        ASSERT_EQ (section.rows.size(), 2u);
        // Strings the cells of both rows together, so the order is checked but not where the first
        // row ends.
        juce::StringArray ids;
        for (const auto& row : section.rows)
            for (const auto& cell : row.cells)
                ids.add (cell.id);
        const juce::StringArray expectedIds { l + "rate", l + "depth", l + "shape", l + "sync", l + "div" };
        EXPECT_EQ (ids, expectedIds);
    }
}
} // namespace
