#pragma once

namespace vantrel
{
/** v clamped to lo..hi, with NaN giving lo: a value that is not a number never passes. */
template <typename T>
constexpr T clampOrLow (T v, T lo, T hi) noexcept
{
    return v >= lo ? (v <= hi ? v : hi) : lo;
}

/** max (v, lo), with NaN giving lo. */
template <typename T>
constexpr T atLeast (T v, T lo) noexcept
{
    return v >= lo ? v : lo;
}

/** A choice value as a table index: truncated and clamped to 0..last; NaN gives 0. */
constexpr int choiceIndex (float v, int last) noexcept
{
    return v >= 0.0f ? (v < (float) last ? (int) v : last) : 0;
}
} // namespace vantrel
