#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <optional>
#include <vector>

// The description of an editor's sections: grids of rows and cells, bands of sections side by
// side and stacks of sections one under the other, in layout units (one unit is one pixel at
// scale 1). Plain values, used on the message thread.
namespace rv::layout
{
/** A cell of a row: a control, a view or a knob. Kinds 0 and 12 take the whole slot, 1 is a
    26-unit control (a combo box), every other kind a 24-unit control. */
struct Cell
{
    juce::String id;        // the cell's name in the result; a parameter control's parameter id
    int span = 1;           // width in density units
    int kind = 0;
    juce::String label;     // caption placed by the solver; empty for none
    bool knobAligned = false; // a control that is not a knob sits on the row's knob centre line
};

/** A row of cells. Kinds 0, 1 and 2 are the large, medium and small knob rows (104, 90 and 76
    high); kind 3 (40 high) shares its spare width by span; any other kind is a 40-unit row.
    Density 0 gives 112 units per span, 2 gives 64, any other value 84. */
struct Row
{
    int kind = 0;
    std::vector<Cell> cells;
    int density = 1;
};

/** An item of a title bar (a section's, from the right edge leftwards, or a column's). */
struct HeaderItem
{
    juce::String name;  // cell name
    juce::String text;  // in a section's title bar its width decides the item's width
    bool pill = false;  // the cell gets kind 9 instead of 3
    int size = 0;       // side of the square cell in a column's title row
};

/** A segmented choice in a section's title bar, left of the dice cell. */
struct HeaderChoice
{
    int tag = 0;        // not read by the layout
    juce::String name;  // cell name
    juce::StringArray choices;
    int value = 0;      // not read by the layout
};

/** One column of a column grid. */
struct Column
{
    juce::String id;    // name of the column's title cell and of its head
    juce::String text;  // painted on the head
    std::vector<Row> rows;
    int accent = -1;    // accent colour index of the column; negative: the column's index
    std::vector<HeaderItem> headerItems;
    bool roundHead = false;
};

/** A node of the section tree: a grid of rows (or of equal columns), or a band or stack of
    child sections. The solver writes the measured sizes. */
struct Section
{
    enum Kind : int
    {
        Grid,
        Band,
        Stack
    };

    Section() = default;

    /** A grid section with a dice cell, not stretching. */
    Section (juce::String sectionId, juce::String sectionTitle, std::initializer_list<Row> sectionRows,
             juce::String sectionHeaderView = {});

    /** Writes width, height (and columnWidth of a column grid) of this section and, first, of
        its children. */
    void measure();

    /** Whether this section or any section inside it stretches. */
    bool stretches() const;

    int kind = Grid;
    juce::String id;          // used in warnings, as the stem of the dice cell, by the section dice
    juce::String title;       // painted upper-cased in the title bar
    juce::String headerView;  // a 48-unit cell under the title bar; empty for none
    std::vector<Row> rows;
    std::vector<Column> columns; // when not empty the grid is laid out from them and rows is unused
    std::vector<HeaderItem> headerItems;
    std::vector<Section> children;
    bool stretch = false;     // in a band, a stretching child takes the band's spare width
    bool dice = true;         // a grid section gets a dice cell in its title bar
    float width = 0.0f, height = 0.0f; // measured
    float columnWidth = 0.0f; // measured: one column of a column grid
    std::optional<HeaderChoice> headerChoice;
};

/** Children side by side. */
Section band (std::initializer_list<Section> children);

/** Children one under the other. */
Section stack (std::initializer_list<Section> children);
} // namespace rv::layout
