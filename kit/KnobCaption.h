#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the knob control draws under a knob: a caption that shows the label, or the value while
// the pointer is over the knob, and a value readout pill. A value text such as "12.5 ms" is split
// into a number in JetBrains Mono Medium and a smaller unit in Archivo Regular, baselines
// brought together. scale is the knob control's scale. Message thread.
namespace rv
{
/** A value text split into its number and unit. */
struct ValueText
{
    juce::String number, unit;

    /** Split at the first blank (the readout) or the last (the caption); with no blank, or the
        blank first, all of it is the number. */
    static ValueText split (const juce::String& text, bool atLastBlank);
};

/** The caption in the box: the label, or the slider's own text for its value (split at its last
    blank) while the pointer is over or dragging the slider or the preview state is 1 or 2. */
void drawKnobCaption (juce::Graphics& g, juce::Rectangle<float> box, float scale, juce::Slider& slider,
                      const juce::String& label);

/** The readout pill centred in the box with the value text split at its first blank: 44 × scale
    wide, or the text's width + 18 × scale when that is wider, never wider than the box less
    2 × scale. */
void drawKnobReadout (juce::Graphics& g, juce::Rectangle<float> box, float scale, juce::Slider& slider,
                      const juce::String& valueText);
} // namespace rv
