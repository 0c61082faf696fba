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

    const int i = (int) a;
    const float t = (float) (a - (double) i);

    const int i1 = i;
    const int i0 = i1 == 0 ? m - 1 : i1 - 1;
    const int i2 = i1 + 1 == m ? 0 : i1 + 1;
    const int i3 = i2 + 1 == m ? 0 : i2 + 1;

    const auto* l = sample.buffer.getReadPointer (0) + start;
    const auto* r = sample.buffer.getReadPointer (1) + start;
    left = ombrel::catmullRom (l[i0], l[i1], l[i2], l[i3], t);
    right = ombrel::catmullRom (r[i0], r[i1], r[i2], r[i3], t);
}
} // namespace vantrel
