#pragma once

#include <algorithm>

namespace vantrel
{
/** The wet/dry law of the delay and the reverb for a mix of 0..1: both sides are 1 at 0.5, the
    dry signal alone at 0 and the wet signal alone at 1. */
inline float wetGain (float mix) noexcept
{
    return std::min (2.0f * mix, 1.0f);
}

inline float dryGain (float mix) noexcept
{
    return std::min (2.0f * (1.0f - mix), 1.0f);
}
} // namespace vantrel
