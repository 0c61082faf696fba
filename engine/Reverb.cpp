/*
 * Computes a stereo reverb in runs of at most maxRun samples. diffuse takes each channel through
 * its pre-delay and allpass chain into diffused, then network feeds both channels into the
 * modulated lines sample by sample and forms the output. prepare has to come first: it sizes the
 * rings and loads default parameters. processMix blends the result of process with the dry signal
 * and skips the work while the mix rests near zero.
 */
#include "engine/Reverb.h"

#include "engine/FloorToInt.h"

#include "engine/WetDry.h"

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

namespace vantrel
{
namespace
{
constexpr float twoPi = 6.28318530717958647692f;
constexpr float pi = 3.14159265358979323846f;

// v clamped to lo..hi; NaN gives lo.
inline float clampOrLow (float v, float lo, float hi) noexcept
{
    return v >= lo ? (v > hi ? hi : v) : lo;
}

inline float readLinear (const float* buf, int mask, float r) noexcept
{
    // r can be negative after the ring wraps. Rounding down and masking handle it: r = -0.25 gives
    // i = -1, so it reads between the last slot and slot 0 at fraction 0.75.
    const int i = floorToInt (r);
    const float a = buf[i & mask];
    return a + (buf[(i + 1) & mask] - a) * (r - (float) i);
}

inline float fastSine (float phase) noexcept
{
    // Reduce to [-pi, pi] (round to nearest without SSE4.1, two-part 2 pi), fold to [0, pi/2] by
    // sin(a) = sin(pi - a), then the odd Taylor polynomial to a^11.
    constexpr float roundMagic = 12582912.0f; // 1.5 x 2^23
    // A float this large has no bits left for a fraction, so adding and subtracting it rounds to
    // the nearest whole turn. Compiler options that reorder float arithmetic would cancel the two
    // steps.
    const float n = (phase * (1.0f / twoPi) + roundMagic) - roundMagic;
    // 6.28125 needs few mantissa bits, so its product with a small n is exact; the second constant
    // supplies the rest of 2 pi.
    const float x = (phase - n * 6.28125f) - n * 1.9353071795864769e-3f;
    const float ax = std::abs (x);
    const float a = std::min (ax, pi - ax);
    const float a2 = a * a;
    const float a4 = a2 * a2;
    // evaluated in pairs for a short dependency chain
    const float p01 = 1.6666666666666667e-1f - 8.3333333333333333e-3f * a2;
    const float p23 = 1.9841269841269841e-4f - 2.7557319223985893e-6f * a2;
    const float p4 = 2.5052108385441720e-8f;
    const float p = p01 + a4 * (p23 + a4 * p4);
    const float s = a - a * a2 * p;
    return std::copysign (s, x);
}

constexpr float lineTimesMs[Reverb::numLines] { 29.7f, 37.1f, 41.1f, 43.7f, 53.3f, 59.9f, 67.1f, 73.3f };
constexpr float initialPhases[Reverb::numLines] { 0.0f, 0.785f, 1.57f, 2.355f, 3.14f, 3.925f, 4.71f, 5.495f };
constexpr float allpassTimesMs[4] { 4.77f, 3.59f, 12.73f, 9.31f };
constexpr float channelFactors[2] { 1.0f, 1.071f };
} // namespace

float Reverb::sine (float phase) noexcept
{
    return fastSine (phase);
}

void Reverb::prepare (double rate)
{
    sampleRate = (float) rate;

    // Must hold the longest read: size 3 x 73.3 ms is about 0.220 s, within 0.225 s, and the
    // modulation adds up to 2 x 4 ms, within 0.02 s. Raising either limit in setParameters means
    // raising these too.
    const int lineSize = (int) (0.02 * rate) + (int) (0.225 * rate) + 68;
    for (auto& line : lines)
        line.prepare (lineSize);

    for (auto& ring : pre)
        ring.prepare (4 + (int) (0.8 * rate));

    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < 4; ++n)
        {
            auto& ap = allpass[c][n];
            // The right channel's allpasses are 7.1 % longer, so the two sides diffuse
            // differently: 4.77 ms at 48 kHz gives 228 and 245 samples. A length of 0 would keep
            // the span loop in diffuse from advancing.
            ap.length = std::max (1, (int) (channelFactors[c] * allpassTimesMs[n] * sampleRate / 1000.0f));
            ap.ring.prepare (ap.length + 6);
        }

    for (int j = 0; j < numLines; ++j)
    {
        modPhase[j] = initialPhases[j];
        // network reads modSine before it computes the next one, so the first sample needs it
        // filled here.
        modSine[j] = fastSine (modPhase[j]);
        dampState[j] = 0.0f;
    }
    lowCut[0].state = lowCut[1].state = 0.0f;

    setParameters (1.0f, 3.0f, 8000.0f, 0.3f, 0.7f, 20.0f, 0.0f);
}

void Reverb::setParameters (float size, float decaySeconds, float dampingHz, float modulation, float diffusion,
                            float lowCutHz, float preDelayMs) noexcept
{
    const float sr = sampleRate;
    const float s = clampOrLow (size, 0.1f, 3.0f);
    // The comparison also turns a NaN into the 0.05 s minimum.
    const float t = (decaySeconds > 0.05f ? decaySeconds : 0.05f) * sr;

    for (int j = 0; j < numLines; ++j)
    {
        delay[j] = s * lineTimesMs[j] * sr / 1000.0f;
        // Each line loses 60 dB over the decay time, whatever its length: a delay of 4800 samples
        // with t = 144000 gives 10^-0.1 = 0.794 per pass, and 30 passes make 0.001.
        gain[j] = std::pow (10.0f, -3.0f * delay[j] / t);
    }

    const float fd = dampingHz > 1.0f ? dampingHz : 1.0f;
    const float damping = 1.0f - std::exp (-twoPi * std::min (fd, 0.49f * sr) / sr);
    for (auto& c : dampCoefficient)
        c = damping;

    // modRate uses mod without a clamp, so a NaN has to go here or it would stay in modPhase.
    const float mod = std::isnan (modulation) ? 0.0f : modulation;
    modRate = (mod * 0.6f + 0.15f) * twoPi / sr;
    modDepth = clampOrLow (mod, 0.0f, 1.0f) * 0.004f * sr;

    const float apGain = clampOrLow (diffusion, 0.0f, 1.0f) * 0.72f;
    for (auto& channel : allpass)
        for (auto& ap : channel)
            ap.gain = apGain;

    const float fl = lowCutHz > 1.0f ? lowCutHz : 1.0f;
    lowCut[0].coefficient = lowCut[1].coefficient = 1.0f - std::exp (-twoPi * std::min (fl, 0.49f * sr) / sr);

    preDelay = clampOrLow (preDelayMs, 0.0f, 500.0f) * sr / 1000.0f;
}

void Reverb::process (float inL, float inR, float& outL, float& outR) noexcept
{
    process (&inL, &inR, &outL, &outR, 1);
}

void Reverb::process (const float* inL, const float* inR, float* outL, float* outR, int n) noexcept
{
    for (int done = 0; done < n;)
    {
        const int run = std::min (n - done, maxRun);
        // network needs both channels of a sample, so both chains finish the run first. maxRun is
        // the size of their buffers.
        diffuse (0, inL + done, run);
        diffuse (1, inR + done, run);
        for (int k = 0; k < run; ++k)
            network (diffused[0][k], diffused[1][k], outL[done + k], outR[done + k]);
        done += run;
    }
}

void Reverb::diffuse (int c, const float* in, int n) noexcept
{
    float* const x = diffused[c];

    auto& ring = pre[c];
    for (int k = 0; k < n; ++k)
    {
        ring.buffer[(size_t) ring.writeIndex] = in[k];
        ring.writeIndex = (ring.writeIndex + 1) & ring.mask;
        // The read follows the write, so a pre-delay of 0 returns the sample just stored.
        x[k] = readLinear (ring.buffer.data(), ring.mask, (float) (ring.writeIndex - 1) - preDelay);
    }

    // Each allpass over the run, in spans no longer than the allpass: every read of a span comes
    // from before it, so four samples at a time run in SSE2 lanes with the same arithmetic
    // (where neither their reads nor their writes wrap).
    for (auto& ap : allpass[c])
    {
        float* const buf = ap.ring.buffer.data();
        const int mask = ap.ring.mask;
        const int length = ap.length;
        const float g = ap.gain;
        const __m128 gv = _mm_set1_ps (g);
        int w = ap.ring.writeIndex;
        for (int k = 0; k < n;)
        {
            const int end = k + std::min (n - k, length);
            for (; k + 4 <= end; k += 4)
            {
                const int r = (w - length) & mask;
                // A four-sample load or store cannot wrap. With mask 255, r = 254 would run past
                // the end, so the scalar loop finishes this span and the next span tries the lanes
                // again.
                if (r + 3 > mask || w + 3 > mask)
                    break;
                const __m128 d = _mm_loadu_ps (buf + r);
                const __m128 v = _mm_sub_ps (_mm_loadu_ps (x + k), _mm_mul_ps (gv, d));
                _mm_storeu_ps (buf + w, v);
                _mm_storeu_ps (x + k, _mm_add_ps (d, _mm_mul_ps (gv, v)));
                w = (w + 4) & mask;
            }
            for (; k < end; ++k)
            {
                const float d = buf[(w - length) & mask];
                // The ring stores v, not the input, which makes this an allpass; with g = 0 it is
                // a plain delay of length samples.
                const float v = x[k] - g * d;
                buf[w] = v;
                w = (w + 1) & mask;
                x[k] = d + g * v;
            }
        }
        ap.ring.writeIndex = w;
    }
}

void Reverb::network (float aL, float aR, float& outL, float& outR) noexcept
{
    const float a[2] { aL, aR };

    // Network read positions. The eight lines share one size and advance together, so line 0's
    // write index stands for all of them.
    const int w = lines[0].writeIndex;
    const int mask = lines[0].mask;
    const float wf = (float) (w - 1);
    const float rate = modRate;
    const float depth = modDepth;

    alignas (32) float frac[numLines];
    alignas (32) int index0[numLines];
    alignas (32) int index1[numLines];
    for (int j = 0; j < numLines; ++j)
    {
        const float m = modSine[j];
        const float p = modPhase[j] + (1.0f + 0.137f * (float) j) * rate;
        modPhase[j] = p > twoPi ? p - twoPi : p;
        // m + 1 runs from 0 to 2, so modulation only adds to the base delay.
        const float r = wf - ((m + 1.0f) * depth + delay[j]);
        const int i = floorToInt (r);
        index0[j] = i & mask;
        index1[j] = (i + 1) & mask;
        frac[j] = r - (float) i;
    }

    alignas (32) float y[numLines];
    for (int j = 0; j < numLines; ++j)
    {
        const float* const buf = lines[j].buffer.data();
        const float lo = buf[index0[j]];
        y[j] = lo + (buf[index1[j]] - lo) * frac[j];
    }

    alignas (32) float o[numLines];
    for (int j = 0; j < numLines; ++j)
    {
        dampState[j] += (y[j] - dampState[j]) * dampCoefficient[j];
        o[j] = dampState[j] * gain[j];
    }

    // A quarter of the sum is 2/8, which makes o[j] - e a reflection that keeps the energy: a lone
    // 1 becomes 0.75 in its own line and -0.25 in the other seven, and 0.5625 + 7 x 0.0625 = 1.
    // The decay comes from gain and damping alone.
    const float e = 0.25f * (o[0] + o[1] + o[2] + o[3] + o[4] + o[5] + o[6] + o[7]);
    const float inject[2] { 0.4f * a[0], 0.4f * a[1] };
    for (int j = 0; j < numLines; ++j)
    {
        // Even lines take the left input and odd ones the right, matching the output sums below.
        lines[j].buffer[(size_t) w] = o[j] - e + inject[j & 1];
        lines[j].writeIndex = (w + 1) & mask;
    }

    const float l = 0.6f * (o[0] + o[2] - o[4] + o[6]);
    const float r = 0.6f * (o[1] - o[3] + o[5] + o[7]);
    // The one-pole follows the lows; subtracting its state leaves the rest.
    lowCut[0].state += (l - lowCut[0].state) * lowCut[0].coefficient;
    lowCut[1].state += (r - lowCut[1].state) * lowCut[1].coefficient;
    outL = l - lowCut[0].state;
    outR = r - lowCut[1].state;

    // The next sample's modulation, one sine per line, computed now so that its reads need not
    // wait for it.
    for (int j = 0; j < numLines; ++j)
        modSine[j] = fastSine (modPhase[j]);
}

void Reverb::processMix (float& yL, float& yR, float mix, bool mixMoving) noexcept
{
    processMix (&yL, &yR, &mix, mixMoving ? 1 : 0, 1);
}

void Reverb::processMix (float* yL, float* yR, const float* mix, int moving, int n) noexcept
{
    // The mix ramp moves on the first `moving` samples and rests at mix[n - 1] after them, so
    // the reverb runs on the samples before `run` and on none after.
    for (int done = 0; done < n;)
    {
        const int count = std::min (n - done, maxRun);
        // With the mix at or below 0.0001 at the end, only the moving samples are run: moving =
        // 100 and count = 256 give 100. In the next block moving - done is -156, which the clamp
        // turns into 0.
        const int run = mix[done + count - 1] > 0.0001f ? count : std::clamp (moving - done, 0, count);
        if (run == 0)
            return;
        // The output goes to wet because yL and yR still hold the dry signal for the blend.
        process (yL + done, yR + done, wet[0], wet[1], run);
        for (int k = 0; k < run; ++k)
        {
            const float m = mix[done + k];
            const float w = wetGain (m);
            const float d = dryGain (m);
            yL[done + k] = w * wet[0][k] + d * yL[done + k];
            yR[done + k] = w * wet[1][k] + d * yR[done + k];
        }
        done += count;
    }
}
} // namespace vantrel
