#pragma once

#include <juce_graphics/juce_graphics.h>

namespace rv::scope
{
/** The outline g.strokePath fills for the path and stroke type: stroked at the context's
    physical pixel scale (pixelScale), as JUCE 7 strokes before filling. Message thread. */
void strokeOutline (juce::Path& dest, const juce::Path& source, const juce::PathStrokeType& type, float pixelScale);

/** g.fillPath with the clip first reduced to the path's bounds: the same pixels, but the
    software renderer's edge table then spans the path's rows only, not the whole clip. For
    contexts that are not rotated (those JUCE clips by a path). Message thread. */
void fillWithinBounds (juce::Graphics& g, const juce::Path& path);
} // namespace rv::scope
