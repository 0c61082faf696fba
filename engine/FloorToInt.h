#pragma once

#include <cstdint>

namespace vantrel
{
/** floor (r) as an int for |r| < 2^31, without SSE4.1's rounding: truncate, then step down where
    truncation went up. The same value as (int) std::floor (r). */
inline int floorToInt (float r) noexcept
{
    const int i = (int) r;
    return i - ((float) i > r ? 1 : 0);
}

/** floor (x) as an int64 for |x| < 2^63, as floorToInt does it. */
inline std::int64_t floorToInt64 (double x) noexcept
{
    const auto i = (std::int64_t) x;
    return i - ((double) i > x ? 1 : 0);
}
} // namespace vantrel
