#pragma once

#include "kit/KnobStyle.h"
#include "kit/RepaintsWhenChanged.h"
#include "kit/VarySlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace ombrel
{
class BaseProcessor;

/** A rotary control for a float or integer parameter: a caption that shows the value while the
    pointer is over the knob, and the per-knob random range ("Vary") that an Alt-drag sets. It is
    unstyled (a caption label under the knob) until setRole sizes it by a kit knob style; then it
    paints its caption and value readout itself. A turn is a parameter change inside a change
    gesture and records no undo step; a Vary-range drag records one at its start and its end.
    It repaints only what changed: the caption and readout when their text or state changes, the
    slider when its focus or modulation ring does. Message thread. */
class Knob : public juce::Component,
             public juce::Slider::Listener,
             public juce::Timer,
             public rv::RepaintsWhenChanged
{
public:
    /** An empty label takes the parameter's name (32 characters). An id the processor has no
        parameter for binds nothing: the knob shows the label and changes nothing. */
    Knob (BaseProcessor& processor, const juce::String& parameterID, const juce::String& label = {});
    ~Knob() override;

    /** Sizes the knob by the kit's style of the role (0 large, 1 medium, 2 small). */
    void setRole (int role);
    /** Sizes the knob by a style of its own (a role's style with another cell width, say); the
        knob's scale is its width / the style's cellWidth. */
    void setStyle (const rv::KnobStyle& newStyle);
    const rv::KnobStyle& getStyle() const noexcept { return style; }
    /** The modulation ring the painter draws: depth as a signed fraction of the sweep; repaints
        the slider only when either differs from what it shows. */
    void setModulation (float depth, float value);
    /** Sets the caption (the Vary text, the value text or the name, as the pointer and Alt say),
        then repaints the caption and readout, the slider or the whole knob when what they show
        (texts, enabled, pointer, button, focus) differs from what was last drawn. */
    void repaintIfChanged() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override { repaintIfChanged(); }
    void mouseExit (const juce::MouseEvent&) override { repaintIfChanged(); }
    void mouseUp (const juce::MouseEvent&) override { repaintIfChanged(); }

    void timerCallback() override;
    void sliderValueChanged (juce::Slider*) override { repaintIfChanged(); }
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override { repaintIfChanged(); }

    rv::VarySlider& getSlider() noexcept { return slider; }
    const juce::Label& getLabel() const noexcept { return label; }
    const juce::String& getCaption() const noexcept { return name; }
    bool isBound() const noexcept { return attachment != nullptr; }

private:
    /** What the knob's own paint and the slider's focus ring show. */
    struct Shown
    {
        juce::String caption, readout;
        bool enabled = true, over = false, down = false, focused = false, atBottom = false;

        bool sameText (const Shown& o) const
        {
            return caption == o.caption && readout == o.readout && over == o.over && down == o.down && atBottom == o.atBottom;
        }
    };

    void updateLabelText();
    bool altShowsVary() const;
    bool showsVaryText() const;
    juce::String valueText();
    float knobScale() const;
    Shown shownNow();
    /** The part of the knob below its slider that paint draws the caption and readout into. */
    juce::Rectangle<int> textArea() const;

    rv::VarySlider slider;
    juce::Label label;
    juce::String name;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    rv::KnobStyle style {};
    bool styled = false;
    Shown shown;
    float rangeAtDragStart = 0.0f; ///< the Vary range when its drag began
    double valueOfText = 0.0;
    juce::String textOfValue;
    bool hasValueText = false, labelColourSet = false, labelLit = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
} // namespace ombrel
