#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A solved layout: the editor's design size and its named rectangles in layout units, window
// coordinates. Message thread.
namespace rv::layout
{
/** The area a grid section was given and the cells placed for it. */
struct SectionFrame
{
    juce::String id, title;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    float measuredHeight = 0.0f;
    juce::StringArray cells; // every cell placed for the section, in order, the dice cell excepted
    juce::String diceCell;   // empty when the section has no dice cell
};

struct CellRect
{
    juce::String name;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    int rowKind = 3; // the kind of the row the cell came from; 3 for cells the solver makes
    int kind = 0;
    int accent = -1; // accent colour index; only cells of column grids carry one
};

/** The head of a column of a column grid: the column's title cell, painted as a pill. */
struct ColumnHead
{
    juce::String id, text;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    int accent = 0; // resolved, never negative
    bool roundHead = false;
};

/** A caption the solver placed. */
struct LabelRect
{
    juce::String text;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 14.0f;
};

struct Result
{
    /** Sets the component's bounds to the cell of that name (the first one) at the scale, each
        edge rounded to the nearest pixel, ties to even; (0, 0, 0, 0) for a name not in cells.
        The cell's accent, when it has one, becomes the "arcColour" of the component when it is
        a slider, else of its first child slider. The bounds are the editor's coordinates: a
        component inside a container of its editor is placed relative to the container. */
    void place (juce::Component& component, const juce::String& cellName, float scale) const;

    int width = 0, height = 0; // design size in units, multiples of 8
    std::vector<SectionFrame> frames; // grid sections in placement order
    std::vector<CellRect> cells;
    juce::StringArray warnings;       // texts about a description that fits badly
    std::vector<ColumnHead> columnHeads;
    std::vector<LabelRect> labels;
};
} // namespace rv::layout
