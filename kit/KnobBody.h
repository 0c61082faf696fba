#pragma once

#include <juce_graphics/juce_graphics.h>

// The knob's photographic body: the embedded images resampled once per device pixel size and
// cached until the module unloads. Message thread only: the cache has no lock.
namespace rv
{
/** The body image of the size in pixels, clamped to 8..1024. A new size that finds 49 sizes in
    the cache empties it first; beyond rv::keptImageBudget bytes the oldest sizes nothing else
    holds go. An image returned earlier keeps its pixels (images share their data). */
juce::Image knobBodyImage (int size);

/** The embedded image a body of the size is resampled from: halved while at least twice the
    size (null when neither embedded image decodes). */
juce::Image knobBodySource (int size);

/** How many sizes the body cache holds now, and their bytes. */
int knobBodyCacheSize();
size_t knobBodyCacheBytes();

/** A body drawn from shapes, for when neither embedded image decodes; the size clamped to
    8..1024. Any thread. */
juce::Image makeKnobBody (int size);

/** The body around the centre with unit u (a knob 60 u across): shadow, image, rims, shading
    and cap, with a faint light when lit. */
void paintKnobBody (juce::Graphics& g, juce::Point<float> centre, float u, bool lit);
} // namespace rv
