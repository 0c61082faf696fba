#pragma once

#include "kit/BrandTexts.h"

#include <juce_graphics/juce_graphics.h>

// The header band across the top of every editor: its gradient and glowing bottom line, the
// product name, the tagline and the maker's brand mark (logo and name). Coordinates are pixels
// of the component painted; s is the editor's scale (pixels per design unit). Message thread.
// Rectangles that are empty, negative or not finite, and scales not above 0, draw nothing.
namespace rv
{
/** The logo: nine wave strokes, 2.3 heights wide at most, in the colour with a lighter middle. */
void drawBrandLogo (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

/** Sora Light at 0.74 h with the brand mark's tracking. */
juce::Font brandMarkFont (float height);

/** The natural width of the brand mark of that height: the maker's name plus 3 h for the logo. */
float brandMarkWidth (float height);

/** The logo (always in the logo colour) and the maker's name in the colour, left, right or
    centred in the area; a narrow area keeps the whole logo and cuts the name. Returns the width
    used, 0 when nothing is drawn. */
float drawBrandMark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, juce::Justification justification);

/** The header band in the area at scale s. The tagline appears from 900 design units of width,
    the brand mark from 680 (below it the bare logo); compact above 0 leaves out both. */
void paintBrandHeader (juce::Graphics& g, juce::Rectangle<float> area, float s, float compact);
} // namespace rv
