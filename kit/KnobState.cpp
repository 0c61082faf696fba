/*
 * Collects what a knob painter needs from a slider: its range, value, mouse and focus state, and
 * its component properties. KnobState::fromSlider takes the position and angles as the caller
 * gives them, and turns zero and the double-click value into positions through proportionOf.
 * Optional properties fall back to a neutral value or leave their part of the state empty.
 */
#include "kit/KnobState.h"

#include "kit/ComponentProperties.h"

#include <cmath>

namespace rv
{
namespace
{
// The finite check comes before the clamp because NaN fails both of its comparisons and would pass
// through unchanged. Plus infinity gives 0 as well, not 1.
float unitPosition (double proportion)
{
    return std::isfinite (proportion) ? (float) juce::jlimit (0.0, 1.0, proportion) : 0.0f;
}

float proportionOf (juce::Slider& slider, double value)
{
    const double low = slider.getMinimum(), high = slider.getMaximum();
    // Negated so that NaN limits end here too, along with an empty range, whose proportion would
    // divide by zero.
    if (! (high > low) || ! std::isfinite (value))
        return 0.0f;
    return unitPosition (slider.valueToProportionOfLength (juce::jlimit (low, high, value)));
}
} // namespace

bool isBipolar (const juce::Slider& slider)
{
    const auto& properties = slider.getProperties();
    // The property wins over the range: set to false, it starts the arc of a -1 to 1 slider at its
    // low end.
    if (const auto* value = properties.getVarPointer (property::bipolar))
        return (bool) *value;
    return slider.getMinimum() < 0.0 && 0.0 < slider.getMaximum();
}

int knobPreviewState (const juce::Slider& slider)
{
    return (int) slider.getProperties().getWithDefault (property::knobPreviewState, 0);
}

KnobState KnobState::fromSlider (juce::Slider& slider, float position, float startAngle, float endAngle)
{
    KnobState state;
    state.position = unitPosition (position);
    state.startAngle = startAngle;
    state.endAngle = endAngle;

    const double low = slider.getMinimum(), high = slider.getMaximum();
    const auto& properties = slider.getProperties();
    state.originPosition = isBipolar (slider) ? proportionOf (slider, 0.0) : 0.0f;

    const double returnValue = slider.getDoubleClickReturnValue();
    state.defaultPosition = proportionOf (slider, returnValue);
    // For 0 to 100 in steps of 1 the tolerance is 0.1 + 0.5 = 0.6.
    state.atDefault = std::abs (slider.getValue() - returnValue) < (high - low) * 0.001 + slider.getInterval() * 0.5;

    const int preview = knobPreviewState (slider);
    state.enabled = slider.isEnabled();
    state.active = state.enabled && (slider.isMouseButtonDown() || preview == 2);
    // Previewed states obey the enabled flag here, while focus does not.
    state.hot = state.enabled && (state.active || preview == 1 || slider.isMouseOverOrDragging());
    state.focused = slider.hasKeyboardFocus (true) || preview == 3;

    if (const auto depth = numberProperty (slider, property::modDepth))
    {
        KnobModulation modulation;
        modulation.depth = (float) *depth;
        modulation.value = (float) numberProperty (slider, property::modValue).value_or (0.0);
        modulation.colour = colourProperty (slider, property::modColour).value_or (juce::Colour (0xFF8FB88Du));
        modulation.readable = (bool) properties.getWithDefault (property::readableModulation, false);
        state.modulation = modulation;
    }

    state.varyRange = (float) juce::jlimit (0.0, 0.5, numberProperty (slider, property::varyRange).value_or (0.0));
    state.varyLive = (float) juce::jlimit (-1.0, 1.0, numberProperty (slider, property::varyLive).value_or (0.0));
    state.arcColour = colourProperty (slider, property::arcColour);
    state.bypassed = (bool) properties.getWithDefault (property::bypassed, false);
    return state;
}
} // namespace rv
