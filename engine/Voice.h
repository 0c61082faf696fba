#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

namespace vantrel
{
/** One playhead of a voice. */
struct Head
{
    double position = 0.0; ///< sample voice: frame in the sample; live voice: delay behind the newest input
    double rate = 1.0; ///< read advance per output sample; negative plays backwards
    float gain = 0.0f; ///< fade position 0..1
    float targetGain = 0.0f; ///< 1 while fading in or playing, 0 while fading out
    bool active = false;

    /** The equal-power weight of the fade position. */
    float weight() const noexcept
    {
        return gain >= 1.0f ? 1.0f : std::sin (gain * juce::MathConstants<float>::halfPi);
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
        {
            if (! h.active)
                continue;

            if (h.targetGain > h.gain)
            {
                h.gain = juce::jmin (h.gain + step, h.targetGain);
            }
            else if (h.targetGain < h.gain)
            {
                h.gain = juce::jmax (h.gain - step, h.targetGain);
                if (h.gain <= 0.0f)
                    h.active = false;
            }
        }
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
