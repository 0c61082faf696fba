/*
 * Turns the knob style behind a row kind or density into the sizes that measuring and placing
 * share.
 */
#include "kit/layout/RowMetrics.h"

#include "kit/KnobStyle.h"

namespace rv::layout
{
RowMetrics rowMetrics (int rowKind)
{
    const bool knobRow = rowKind >= 0 && rowKind <= 2;
    const auto knob = knobStyle (knobRow ? rowKind : 1);
    const float height = knobRow ? knob.cellHeight : 40.0f;
    // In a column grid only kind 2 gets another height, 60.
    return { height, rowKind == 2 ? 60.0f : height, knob.diameter, knob.knobTop, knob.labelTop };
}

int spanUnit (int density)
{
    return (int) knobStyle (density == 0 ? 0 : (density == 2 ? 2 : 1)).cellWidth;
}
} // namespace rv::layout
