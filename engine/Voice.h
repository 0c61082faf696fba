#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

#include <emmintrin.h>

namespace vantrel
{
/** The equal-power weight of a fade position: 1 from 1 up, else sin (gain x pi/2) as an odd
    polynomial of degree 9 (minimax on [0, 1]: error 3.4e-9 in exact arithmetic, within 1.8e-7
    of sinf in single precision). The lanes of equalPowerWeight4 give the same values. */
namespace equalPower
{
constexpr float c1 = 1.5707962900223709f, c3 = -0.6459633598659001f, c5 = 0.07968848054037213f,
                c7 = -0.004672227923299868f, c9 = 0.00015082056456927598f;
} // namespace equalPower

inline float equalPowerWeight (float gain) noexcept
{
    using namespace equalPower;
    const float x2 = gain * gain;
    return gain >= 1.0f ? 1.0f : gain * (c1 + x2 * (c3 + x2 * (c5 + x2 * (c7 + x2 * c9))));
}

inline __m128 equalPowerWeight4 (__m128 gain) noexcept
{
    using namespace equalPower;
    const __m128 x2 = _mm_mul_ps (gain, gain);
    __m128 p = _mm_add_ps (_mm_set1_ps (c7), _mm_mul_ps (x2, _mm_set1_ps (c9)));
    p = _mm_add_ps (_mm_set1_ps (c5), _mm_mul_ps (x2, p));
    p = _mm_add_ps (_mm_set1_ps (c3), _mm_mul_ps (x2, p));
    p = _mm_mul_ps (gain, _mm_add_ps (_mm_set1_ps (c1), _mm_mul_ps (x2, p)));
    const __m128 full = _mm_cmpge_ps (gain, _mm_set1_ps (1.0f));
    return _mm_or_ps (_mm_and_ps (full, _mm_set1_ps (1.0f)), _mm_andnot_ps (full, p));
}

/** One playhead of a voice. */
struct Head
{
    double position = 0.0; ///< sample voice: frame in the sample; live voice: delay behind the newest input
    double rate = 1.0; ///< read advance per output sample; negative plays backwards
    float gain = 0.0f; ///< fade position 0..1; the audible weight is weight()
    float targetGain = 0.0f; ///< 1 while fading in or playing, 0 while fading out
    bool active = false;

    /** The equal-power weight of the fade position. */
    float weight() const noexcept { return equalPowerWeight (gain); }

    /** Moves gain one step towards its target; a head that fades out to 0 stops. */
    void advanceFade (float step) noexcept
    {
        if (targetGain > gain)
        {
            gain = juce::jmin (gain + step, targetGain);
        }
        else if (targetGain < gain)
        {
            gain = juce::jmax (gain - step, targetGain);
            if (gain <= 0.0f)
                active = false;
        }
    }
};

/** Four crossfading playheads and the one that follows the voice. Audio thread. */
struct HeadSet
{
    static constexpr int numHeads = 4;

    std::array<Head, numHeads> heads {};
    int current = -1;

    /** Hard start: head 0 alone, at full gain. */
    void startAt (double position, double rate) noexcept;
    /** Fades every playing head out and a fresh one in at position. */
    void crossfadeTo (double position, double rate) noexcept;
    /** Moves every active head's gain one step towards its target; faded-out heads stop.
        Once per sample per voice, so it lives here to be inlined. */
    void advanceFades (float step) noexcept
    {
        for (auto& h : heads)
            if (h.active)
                h.advanceFade (step);
    }
    /** Every head off, no current head. */
    void clear() noexcept;

    bool anyActive() const noexcept
    {
        for (const auto& h : heads)
            if (h.active)
                return true;
        return false;
    }

    /** The largest position of an active head, 0 with none. */
    double maxPosition() const noexcept
    {
        double m = 0.0;
        for (const auto& h : heads)
            if (h.active && h.position > m)
                m = h.position;
        return m;
    }

    /** The head that follows the voice when it is playing, else null. */
    Head* currentActive() noexcept
    {
        return current >= 0 && current < numHeads && heads[(size_t) current].active ? &heads[(size_t) current] : nullptr;
    }

    const Head* currentActive() const noexcept
    {
        return current >= 0 && current < numHeads && heads[(size_t) current].active ? &heads[(size_t) current] : nullptr;
    }
};

/** A sample voice, or (with a subset of its fields) the live voice. */
struct Voice
{
    static constexpr double openEnded = 1.0e15; ///< gateRemaining of a gate that stays open

    bool active = false;
    bool held = false;
    bool sustained = false;
    bool freeRun = false;
    int note = 60;
    float velocity = 1.0f;
    float level = 0.0f;
    bool gateOpen = false;
    double gateRemaining = 0.0;
    double octave = 1.0;
    double direction = 1.0;
    double crossfadeLength = 256.0;
    float fadeStep = 1.0f / 256.0f;
    juce::uint64 stamp = 0;
    HeadSet heads;

    /** Held, sustained or the free-run voice: the steps gate it. */
    bool isSounding() const noexcept { return held || sustained || freeRun; }
};
} // namespace vantrel
