#pragma once

#include "framework/SampleData.h"

#include <cmath>
#include <cstdint>

#include <emmintrin.h>

namespace vantrel
{
/** Where SampleData::readCubic reads a position in the zone [start, end) of at least 4 frames:
    the frame of its second tap counted from start, and the fraction past it. */
struct ZoneTap
{
    int index;
    float fraction;
};

inline ZoneTap zoneTap (double position, int start, int end) noexcept
{
    const double m = (double) (end - start);
    double a = position - (double) start;
    if (! (a >= 0.0 && a < m))
    {
        a = std::fmod (a, m);
        if (a < 0.0)
            a += m;
        if (! (a >= 0.0 && a < m))
            a = 0.0; // not a finite position, or rounding reached m
    }
    const int i = (int) a;
    return { i, (float) (a - (double) i) };
}

/** readCubic's value at a zone tap, with zone pointing at the zone's first frame of m: the taps
    wrapped at the zone's ends as readCubic wraps them. Audio thread. */
inline float readZoneTap (const float* zone, int m, int index, float fraction) noexcept
{
    const auto tap = ombrel::cubicTap ((double) index, m);
    return ombrel::catmullRom (zone[tap.i0], zone[tap.i1], zone[tap.i2], zone[tap.i3], fraction);
}

/** A zone tap whose four frames sit side by side inside a zone of m frames (no wrap). */
inline bool insideZone (int index, int m) noexcept
{
    return index > 0 && index < m - 2;
}

/** Four zone taps of one channel at once, one per lane, each inside the zone: lane j reads the
    four frames from data + index[j] - 1 on at fraction t[j], with catmullRom's arithmetic in
    the same order, so each lane equals readZoneTap. Audio thread. */
inline __m128 catmullRom4 (const float* data, const std::int32_t* index, __m128 t) noexcept
{
    __m128 x0 = _mm_loadu_ps (data + index[0] - 1);
    __m128 x1 = _mm_loadu_ps (data + index[1] - 1);
    __m128 x2 = _mm_loadu_ps (data + index[2] - 1);
    __m128 x3 = _mm_loadu_ps (data + index[3] - 1);
    _MM_TRANSPOSE4_PS (x0, x1, x2, x3); // now xn holds tap n of each lane

    const __m128 a = _mm_mul_ps (_mm_set1_ps (0.5f), _mm_sub_ps (x2, x0));
    const __m128 b = _mm_sub_ps (_mm_add_ps (_mm_sub_ps (x0, _mm_mul_ps (_mm_set1_ps (2.5f), x1)),
                                             _mm_mul_ps (_mm_set1_ps (2.0f), x2)),
                                 _mm_mul_ps (_mm_set1_ps (0.5f), x3));
    const __m128 c = _mm_add_ps (_mm_mul_ps (_mm_set1_ps (1.5f), _mm_sub_ps (x1, x2)),
                                 _mm_mul_ps (_mm_set1_ps (0.5f), _mm_sub_ps (x3, x0)));
    return _mm_add_ps (x1, _mm_mul_ps (t, _mm_add_ps (a, _mm_mul_ps (t, _mm_add_ps (b, _mm_mul_ps (t, c))))));
}
} // namespace vantrel
