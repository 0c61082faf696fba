#pragma once

#include "framework/BaseProcessor.h"

#include <gtest/gtest.h>

#include <limits>

namespace testsupport
{
/** Sets a parameter to a value in its own units, as a host or a knob does. */
inline void setParam (ombrel::BaseProcessor& p, juce::StringRef id, float realValue)
{
    auto* param = p.getParameter (id);
    ASSERT_NE (param, nullptr) << juce::String (id);
    param->setValueNotifyingHost (param->convertTo0to1 (realValue));
}

/** A parameter's value in its own units; NaN for an id that names none. */
inline float realValue (const ombrel::BaseProcessor& p, juce::StringRef id)
{
    const auto* param = p.getParameter (id);
    return param != nullptr ? param->convertFrom0to1 (param->getValue()) : std::numeric_limits<float>::quiet_NaN();
}

/** Sets the Vary range of Vary entry index and recounts the active ranges. */
inline void setVaryRange (ombrel::BaseProcessor& p, int index, float range)
{
    p.varyState.ranges[(size_t) index].store (range);
    p.varyState.countActive();
}

inline void setVaryRange (ombrel::BaseProcessor& p, const juce::String& id, float range)
{
    const int index = p.varyState.indexOf (id);
    ASSERT_GE (index, 0) << id;
    setVaryRange (p, index, range);
}

inline float varyRange (const ombrel::BaseProcessor& p, const juce::String& id)
{
    const int index = p.varyState.indexOf (id);
    return index >= 0 ? p.varyState.ranges[(size_t) index].load() : -1.0f;
}
} // namespace testsupport
