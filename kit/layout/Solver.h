#pragma once

#include "kit/layout/Result.h"
#include "kit/layout/Spec.h"

// The layout solver: measures every section bottom-up, fixes the window's design size (multiples
// of 8 units) and places everything top-down, handing out spare room as it goes. It never fails:
// a description that fits badly still gives a layout, with warning texts in the result. Single
// precision throughout, rounding to the nearest integer with ties to even. Message thread (the
// widths of title-bar texts are measured with the kit's Archivo Regular).
namespace rv::layout
{
/** The solved layout of the description, which is consumed. */
Result solve (Spec spec);

/** Appends what the measured section makes in the area to the result: frames, cells, column
    heads and captions. */
void placeSection (Result& result, const Section& section, float x, float y, float w, float h);

/** Appends the row's cells and captions at (x, y) in the width; compact rows are those of a
    column grid; cells carry the accent. */
void placeRow (Result& result, const Row& row, float x, float y, float width, bool compact, int accent);
} // namespace rv::layout
