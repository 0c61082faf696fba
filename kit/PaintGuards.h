#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace rv
{
/** Whether a painter draws into the rectangle: finite, wider and higher than 0. */
inline bool isPaintable (juce::Rectangle<float> area)
{
    return std::isfinite (area.getX()) && std::isfinite (area.getY()) && std::isfinite (area.getWidth())
           && std::isfinite (area.getHeight()) && area.getWidth() > 0.0f && area.getHeight() > 0.0f;
}

/** Whether a painter draws at the scale: finite and above 0. */
inline bool isPaintableScale (float scale)
{
    return std::isfinite (scale) && scale > 0.0f;
}
} // namespace rv
