#pragma once

#include <juce_graphics/juce_graphics.h>

namespace rv
{
/** Display words for an all-capitals control name: lower case with capital initials, the
    abbreviations LFO, LP, HP, BP, FX, DAW, BPM and ADSR kept in capitals, pieces that start with
    a digit or a sign left lower case, every blank kept. A name with a lower-case letter comes
    back unchanged. Any thread. */
juce::String prettifyName (const juce::String& name);

/** A line width in whole logical pixels, never thinner than one device pixel:
    max (floor (width), 1 / max (s, 1)) with s the context's physical pixel scale. */
float snapToPixel (juce::Graphics& g, float width);
} // namespace rv
