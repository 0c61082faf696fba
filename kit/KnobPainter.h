#pragma once

#include "kit/KnobState.h"

#include <juce_graphics/juce_graphics.h>

// The kit's rotary knob: rings and ticks drawn around the photographic body. Message thread.
namespace rv
{
/** The knob of the role (0 large, 1 medium, 2 small; others draw as 0) around the centre of the
    bounds, sized by their smaller side. A knob 3 pixels across or less, or bounds or angles
    that are not finite, draw nothing. A disabled knob is drawn at 45 % through a layer that
    covers the bounds only. */
void paintKnob (juce::Graphics& g, juce::Rectangle<float> bounds, const KnobState& state, int role);

/** One centred arc from one angle to the other, butt ends and curved joints. */
void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float width, float fromAngle, float toAngle,
                juce::Colour colour);

/** The arc from the smaller to the larger angle at baseWidth × widthFactor; nothing when the
    angles lie within 0.001 rad of each other. */
void strokeArcBetween (juce::Graphics& g, juce::Point<float> centre, float radius, float baseWidth, float a, float b,
                       juce::Colour colour, float widthFactor);
} // namespace rv
