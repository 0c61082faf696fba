#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace rv
{
/** A modulation shown on a knob. */
struct KnobModulation
{
    float depth = 0.0f;  // signed fraction of the sweep
    float value = 0.0f;  // the modulation source's current value
    juce::Colour colour;
    bool readable = false; // drawn larger and thicker at the outer edge
};

/** What the knob painter needs of a slider, gathered once per paint. Angles are radians, 0 up
    and growing clockwise; positions are 0..1 along the sweep. */
struct KnobState
{
    float position = 0.0f;
    float startAngle = 0.0f, endAngle = 0.0f;
    float originPosition = 0.0f;  // where the value arc starts
    float defaultPosition = 0.0f; // the double-click return value
    bool enabled = true, hot = false, active = false, focused = false;
    bool atDefault = false;
    std::optional<KnobModulation> modulation;
    float varyRange = 0.0f; // 0..0.5
    float varyLive = 0.0f;  // -1..1, a fraction of the range
    std::optional<juce::Colour> arcColour;
    bool bypassed = false;

    /** The state of the slider with the position and sweep JUCE passes to its rotary painter.
        Positions that are not finite (an empty range, a NaN value) count as 0; properties that
        are not finite or of another type count as absent. Message thread. */
    static KnobState fromSlider (juce::Slider& slider, float position, float startAngle, float endAngle);
};

/** Whether the slider's arcs start at zero: its "bipolar" property, or when that is absent,
    whether its range runs from below 0 to above 0. */
bool isBipolar (const juce::Slider& slider);

/** The slider's "rvKnobPreviewState": 1 hovered, 2 dragged, 3 focused; 0 when absent. */
int knobPreviewState (const juce::Slider& slider);
} // namespace rv
