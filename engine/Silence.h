#pragma once

#include <cstdint>
#include <cstring>

namespace vantrel
{
/** x is +0.0f exactly (not -0, not a tiny value): a stage with zero state fed only this stays at rest. */
inline bool isPositiveZero (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits == 0;
}

/** Every one of n samples is +0.0f. Audio thread. */
inline bool isSilent (const float* x, int n) noexcept
{
    std::uint32_t any = 0;
    for (int i = 0; i < n; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, x + i, sizeof (bits));
        any |= bits;
    }
    return any == 0;
}
} // namespace vantrel
