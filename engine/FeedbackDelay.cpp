#include "engine/FeedbackDelay.h"

#include "engine/FloorToInt.h"
#include "engine/Silence.h"
#include "engine/WetDry.h"

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

namespace vantrel
{
namespace
{
// Reads the echo `time` samples before the write index (single precision, linear interpolation),
// writes feedback x echo + x (also into written) and returns the echo.
inline float runLine (DelayLine& line, float time, float x, float feedback, float& written) noexcept
{
    float* const buf = line.buffer.data();
    const int mask = line.mask;
    const int w = line.writeIndex;
    const float r = (float) (w - 1) - time;
    const int i = floorToInt (r); // the delay is at most 6 s: |r| < 2^24
    const float a = buf[i & mask];
    const float echo = a + (buf[(i + 1) & mask] - a) * (r - (float) i);
    written = feedback * echo + x;
    buf[w] = written;
    line.writeIndex = (w + 1) & mask;
    return echo;
}
// runLine for four consecutive samples, one per lane, with the delay times t: the same
// arithmetic per lane. No read meets a write of the same four, the delay being at least 16.
inline __m128 runLine4 (DelayLine& line, __m128 t, __m128 x, __m128 feedback, __m128& written) noexcept
{
    float* const buf = line.buffer.data();
    const int mask = line.mask;
    const int w = line.writeIndex;
    const __m128 r = _mm_sub_ps (_mm_cvtepi32_ps (_mm_setr_epi32 (w - 1, w, w + 1, w + 2)), t);
    __m128i i = _mm_cvttps_epi32 (r);
    i = _mm_add_epi32 (i, _mm_castps_si128 (_mm_cmpgt_ps (_mm_cvtepi32_ps (i), r))); // floor: -1 where truncation went up
    const __m128 fraction = _mm_sub_ps (r, _mm_cvtepi32_ps (i));

    alignas (16) std::int32_t index[4];
    _mm_store_si128 ((__m128i*) index, i);
    const __m128 a = _mm_setr_ps (buf[index[0] & mask], buf[index[1] & mask], buf[index[2] & mask], buf[index[3] & mask]);
    const __m128 b = _mm_setr_ps (buf[(index[0] + 1) & mask], buf[(index[1] + 1) & mask], buf[(index[2] + 1) & mask],
                                  buf[(index[3] + 1) & mask]);
    const __m128 echo = _mm_add_ps (a, _mm_mul_ps (_mm_sub_ps (b, a), fraction));

    written = _mm_add_ps (_mm_mul_ps (feedback, echo), x);
    if (w + 3 <= mask)
    {
        _mm_storeu_ps (buf + w, written);
    }
    else
    {
        alignas (16) float v[4];
        _mm_store_ps (v, written);
        for (int j = 0; j < 4; ++j)
            buf[(w + j) & mask] = v[j];
    }
    line.writeIndex = (w + 4) & mask;
    return echo;
}
} // namespace

void FeedbackDelay::prepare (double sampleRate)
{
    const int size = (int) (6.0 * sampleRate) + 12;
    left.prepare (size);
    right.prepare (size);
    maximumTime = 6.0 * sampleRate - 8.0;
    time = target = 0.5 * sampleRate;
    zeroWrites = left.size();
    coefficient = 1.0 - std::exp (-1.0 / (0.08 * sampleRate));
}

void FeedbackDelay::setTarget (double samples) noexcept
{
    target = samples >= 16.0 ? std::min (samples, maximumTime) : 16.0;
}

void FeedbackDelay::process (float& l, float& r, float feedback, float mix) noexcept
{
    time += (target - time) * coefficient;
    const auto t = (float) time;
    float writtenL, writtenR;
    const float echoL = runLine (left, t, l, feedback, writtenL);
    const float echoR = runLine (right, t, r, feedback, writtenR);
    zeroWrites = isPositiveZero (writtenL) && isPositiveZero (writtenR) ? std::min (zeroWrites + 1, left.size()) : 0;
    const float wet = wetGain (mix);
    const float dry = dryGain (mix);
    l = wet * echoL + dry * l;
    r = wet * echoR + dry * r;
}

void FeedbackDelay::glideTime (int n) noexcept
{
    // Once a step leaves the time where it is, every later step does too.
    for (int k = 0; k < n; ++k)
    {
        const double next = time + (target - time) * coefficient;
        if (next == time)
            return;
        time = next;
    }
}

void FeedbackDelay::process (float* l, float* r, const float* feedback, const float* mix, int n) noexcept
{
    // Lines that hold only +0 fed +0: every echo reads 0, every write puts back the 0 that was
    // there and the output is 0 (the samples stay as they are). Only the time and the write
    // indices move on.
    if (zeroWrites >= left.size() && isSilent (l, n) && isSilent (r, n))
    {
        glideTime (n);
        left.writeIndex = (left.writeIndex + n) & left.mask;
        right.writeIndex = (right.writeIndex + n) & right.mask;
        return;
    }

    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        alignas (16) float t[4];
        for (int j = 0; j < 4; ++j)
        {
            time += (target - time) * coefficient;
            t[j] = (float) time;
        }
        const __m128 times = _mm_load_ps (t);
        const __m128 xl = _mm_loadu_ps (l + k);
        const __m128 xr = _mm_loadu_ps (r + k);
        const __m128 fb = _mm_loadu_ps (feedback + k);
        __m128 writtenL, writtenR;
        const __m128 echoL = runLine4 (left, times, xl, fb, writtenL);
        const __m128 echoR = runLine4 (right, times, xr, fb, writtenR);

        // wetGain and dryGain: min (a, 1) as a < 1 ? a : 1.
        const __m128 m = _mm_loadu_ps (mix + k);
        const __m128 one = _mm_set1_ps (1.0f);
        const __m128 two = _mm_set1_ps (2.0f);
        const __m128 wet = _mm_min_ps (_mm_mul_ps (two, m), one);
        const __m128 dry = _mm_min_ps (_mm_mul_ps (two, _mm_sub_ps (one, m)), one);
        _mm_storeu_ps (l + k, _mm_add_ps (_mm_mul_ps (wet, echoL), _mm_mul_ps (dry, xl)));
        _mm_storeu_ps (r + k, _mm_add_ps (_mm_mul_ps (wet, echoR), _mm_mul_ps (dry, xr)));

        // The zero-write count as four samples one by one would leave it.
        const __m128i bits = _mm_or_si128 (_mm_castps_si128 (writtenL), _mm_castps_si128 (writtenR));
        const int zero = _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpeq_epi32 (bits, _mm_setzero_si128())));
        if (zero == 0xF)
            zeroWrites = std::min (zeroWrites + 4, left.size());
        else
            zeroWrites = (zero & 8) == 0 ? 0 : (zero & 4) == 0 ? 1 : (zero & 2) == 0 ? 2 : 3;
    }
    for (; k < n; ++k)
        process (l[k], r[k], feedback[k], mix[k]);
}
} // namespace vantrel
