#pragma once

#include "kit/layout/Section.h"

#include <cstdint>

// The numbers of a row kind and a density that the solver sizes and aligns cells by: the knob
// styles of the large, medium and small knob rows. Any thread.
namespace rv::layout
{
struct RowMetrics
{
    float height;        // row height
    float compactHeight; // row height in a column grid
    float knobDiameter;  // of the row's knobs, for the knob centre line
    float knobTop;
    float captionTop;    // the knobs' caption line
};

/** Kinds 0, 1 and 2 are the large, medium and small knob rows; every other kind is a 40-unit
    row aligned like a medium knob. */
RowMetrics rowMetrics (int rowKind);

/** Width of one span unit: 112 for density 0, 64 for 2, 84 for any other value. */
int spanUnit (int density);

/** The sum of the row's spans, in 64 bits so that no span overflows it. */
inline std::int64_t spanSum (const Row& row)
{
    std::int64_t sum = 0;
    for (const auto& cell : row.cells)
        sum += cell.span;
    return sum;
}

/** The row's natural width: its span unit times its spans, an integer. */
inline float rowWidth (const Row& row)
{
    return (float) ((std::int64_t) spanUnit (row.density) * spanSum (row));
}
} // namespace rv::layout
