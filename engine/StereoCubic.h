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

    const auto cubic = [t] (const float* data, int j0, int j1, int j2, int j3) noexcept {
        const float x0 = data[j0], x1 = data[j1], x2 = data[j2], x3 = data[j3];
        return x1 + t * (0.5f * (x2 - x0)
                         + t * ((x0 - 2.5f * x1 + 2.0f * x2 - 0.5f * x3)
                                + t * (1.5f * (x1 - x2) + 0.5f * (x3 - x0))));
    };

    left = cubic (sample.buffer.getReadPointer (0) + start, i0, i1, i2, i3);
    right = cubic (sample.buffer.getReadPointer (1) + start, i0, i1, i2, i3);
}
} // namespace vantrel
