#pragma once

#include "engine/VantrelProcessor.h"

#include <atomic>
#include <cmath>

// Small readers the product's views share. Message thread.
namespace vantrel::views
{
/** The effective value the processor keeps for the parameter id (which must name one). */
inline const std::atomic<float>& effectiveValue (const VantrelProcessor& processor, juce::StringRef id)
{
    const auto* value = processor.getEffectiveValuePointer (id);
    jassert (value != nullptr);
    return *value;
}

/** The parameter the id names (which must name one). */
inline juce::RangedAudioParameter& parameter (VantrelProcessor& processor, juce::StringRef id)
{
    auto* p = processor.getParameter (id);
    jassert (p != nullptr);
    return *p;
}

/** The value when it is finite, else the fallback. */
inline float finiteOr (float value, float fallback)
{
    return std::isfinite (value) ? value : fallback;
}

/** The value clamped to 0..1; NaN gives 0. */
inline float clamp01 (float value)
{
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}
} // namespace vantrel::views
