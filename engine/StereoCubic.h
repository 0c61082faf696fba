#pragma once

#include "framework/SampleData.h"

namespace vantrel
{
/** Both channels of SampleData::readCubic in one pass: the same arithmetic and the same results,
    with the index work done once. A position outside [start, end) takes readCubic's own path.
    Audio thread; no allocation. */
inline void readCubicStereo (const ombrel::SampleData& sample, double position, int start, int end,
                             float& left, float& right) noexcept
{
    const int m = end - start;
    const double a = position - (double) start;

    if (m < 4 || ! (a >= 0.0 && a < (double) m))
    {
        left = sample.readCubic (0, position, start, end);
        right = sample.readCubic (1, position, start, end);
        return;
    }

    const auto tap = ombrel::cubicTap (a, m);
    const auto* l = sample.buffer.getReadPointer (0) + start;
    const auto* r = sample.buffer.getReadPointer (1) + start;
    left = ombrel::catmullRom (l[tap.i0], l[tap.i1], l[tap.i2], l[tap.i3], tap.t);
    right = ombrel::catmullRom (r[tap.i0], r[tap.i1], r[tap.i2], r[tap.i3], tap.t);
}
} // namespace vantrel
