#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace vantrel
{
/** A power-of-two ring of floats, indexed with an AND mask. Sized in prepare, never on the
    audio thread. */
struct DelayLine
{
    std::vector<float> buffer;
    int mask = 0;
    int writeIndex = 0;

    /** Resizes to the smallest power of two >= minimumSize, zeroed, write index 0. */
    void prepare (int minimumSize)
    {
        const int size = juce::nextPowerOfTwo (juce::jmax (1, minimumSize));
        buffer.assign ((size_t) size, 0.0f);
        mask = size - 1;
        writeIndex = 0;
    }

    int size() const noexcept { return mask + 1; }
};
} // namespace vantrel
