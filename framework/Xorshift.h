#pragma once

#include <juce_core/juce_core.h>

namespace ombrel
{
/** Steps a 32-bit xorshift generator (13, 17, 5) and returns its new state. Any thread; the
    caller owns the state. */
inline juce::uint32 xorshift32 (juce::uint32& state) noexcept
{
    auto x = state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state = x;
    return x;
}
} // namespace ombrel
