#pragma once

namespace rv
{
/** The geometry of a knob role in layout units (one unit is one pixel at scale 1). */
struct KnobStyle
{
    float diameter;      // side of the square knob area
    float cellWidth;     // the knob control's scale is its width / cellWidth
    float cellHeight;
    float knobTop;       // top of the knob area; the area is centred horizontally
    float labelTop;      // the caption box, full cell width
    float labelHeight;
    float readoutTop;    // the value readout box, full cell width
    float readoutHeight;
};

/** The row of a role: 0 large, 1 medium, 2 small; any other role gets the large row. Any thread. */
KnobStyle knobStyle (int role);
} // namespace rv
