#pragma once

#include <juce_graphics/juce_graphics.h>

// The common look of the kit's panels, pills, small upper-case labels and scope backgrounds.
// s is the editor's scale (layout units to pixels); all else is in pixels. Message thread.
// Rectangles that are empty, negative or not finite, and scales not above 0, draw nothing.
namespace rv
{
/** Sora SemiBold at 0.86 of the size, tracked for labels. */
juce::Font paintLabelFont (float size);

/** The text in upper case in the label font of 11.5 s, shrunk to the box's width when wider, but
    never below 9 s; a text that still does not fit ends with an ellipsis. */
void drawFittedText (juce::Graphics& g, juce::Rectangle<float> box, const juce::String& text, float s,
                     juce::Justification justification);

/** A rounded chip tinted by the colour, with a highlight and sheen when active, and its text
    centred in the font. */
void paintPill (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, juce::Colour colour, bool active,
                const juce::String& text, const juce::Font& font, float s);

/** A section frame: layered shadow, dark body, top sheen, hairline border, an amber accent line
    along the top and the title, when there is one, as fitted text at the top left. */
void paintPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title, float s);

/** The background every scope view starts its paint with: a dark well with shades, vignettes,
    a sheen, a two-tone border and a faint reflection under it. */
void paintScopeBackground (juce::Graphics& g, juce::Rectangle<float> area, float s);
} // namespace rv
