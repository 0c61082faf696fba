#pragma once

#include "engine/DelayLine.h"

#include <algorithm>
#include <cstring>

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

    /** Writes n samples of each channel from the position `written` on; written itself is not
        advanced. Once they are in, the ring holds the input from `written + n - size` on. */
    void write (const float* l, const float* r, int n) noexcept
    {
        const int i = (int) (written & (juce::int64) left.mask);
        const int first = std::min (n, size() - i);
        std::memcpy (left.buffer.data() + i, l, sizeof (float) * (size_t) first);
        std::memcpy (right.buffer.data() + i, r, sizeof (float) * (size_t) first);
        std::memcpy (left.buffer.data(), l + first, sizeof (float) * (size_t) (n - first));
        std::memcpy (right.buffer.data(), r + first, sizeof (float) * (size_t) (n - first));
    }
};
} // namespace vantrel
