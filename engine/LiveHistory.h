#pragma once

#include "engine/DelayLine.h"

namespace vantrel
{
/** The last seconds of live input: two rings of one power-of-two size and the count of samples
    written, which is also the write position. Sized in prepare; audio thread otherwise. */
struct LiveHistory
{
    DelayLine left;
    DelayLine right;
    juce::int64 written = 0;

    void prepare (int minimumSize)
    {
        left.prepare (minimumSize);
        right.prepare (minimumSize);
        written = 0;
    }

    int size() const noexcept { return left.size(); }
    int mask() const noexcept { return left.mask; }

    void write (float l, float r) noexcept
    {
        const auto i = (size_t) (written & (juce::int64) left.mask);
        left.buffer[i] = l;
        right.buffer[i] = r;
    }
};
} // namespace vantrel
