// Cost of painting one large knob (role 0, 60 units across) into an editor-sized image, on one
// thread: warm (its body image cached), disabled (through its transparency layer), and cold (a
// device size never painted before, so the body is resampled first). Device scales 1 and 2.
// Aims: warm 0.5 ms at scale 1 and 1 ms at scale 2, disabled within twice that, cold within 5 ms.
#include "Timing.h"
#include "kit/KnobPainter.h"
#include "kit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace
{
constexpr float editorWidth = 952.0f, editorHeight = 776.0f;
const juce::Rectangle<float> knobArea { 200.0f, 300.0f, 60.0f, 60.0f };

rv::KnobState stateOf (juce::Slider& slider)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    return rv::KnobState::fromSlider (slider, (float) slider.valueToProportionOfLength (slider.getValue()), 1.2f * pi, 2.8f * pi);
}

/** The median time of one paint in milliseconds over seven runs; deviceScale gives the scale
    of each paint of a run. */
double measure (juce::Slider& slider, int paintsPerRun, const std::function<float (int)>& deviceScale)
{
    const auto state = stateOf (slider);
    std::vector<juce::Image> images;
    for (const float scale : { 1.0f, 2.0f, 3.0f })
        images.emplace_back (juce::Image::ARGB, juce::roundToInt (editorWidth * scale), juce::roundToInt (editorHeight * scale), true);

    const auto paint = [&] (float scale) {
        auto& image = images[(size_t) juce::jlimit (0, 2, juce::roundToInt (scale) - 1)];
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        rv::paintKnob (g, knobArea, state, 0);
    };

    int paints = 0;
    // A first run's worth of paints warms glyphs, gradients and the cache.
    return bench::medianMilliseconds (paintsPerRun, paintsPerRun, [&] { paint (deviceScale (paints++)); });
}

/** 56 device scales around the base whose body sizes (60 × scale) all differ: more than the
    cache keeps, so every paint resamples a body. */
float freshScale (float base, int paint)
{
    return base + (float) (paint % 56) / 60.0f;
}
} // namespace

int main()
{
    bench::keepHeap();
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Component parent;
    juce::Slider slider;
    parent.addAndMakeVisible (slider);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.65, juce::dontSendNotification);
    slider.setDoubleClickReturnValue (true, 0.5);

    std::printf ("one role-0 knob 60 units across in a 952 x 776 image, one thread, median of 7 runs\n");
    for (const float scale : { 1.0f, 2.0f })
    {
        const double aim = scale == 1.0f ? 0.5 : 1.0;
        parent.setEnabled (true);
        const double warm = measure (slider, 400, [scale] (int) { return scale; });
        parent.setEnabled (false);
        const double disabled = measure (slider, 400, [scale] (int) { return scale; });
        parent.setEnabled (true);
        const double cold = measure (slider, 28, [scale] (int paint) { return freshScale (scale, paint); });
        std::printf ("scale %.0f  warm     %6.3f ms per paint (aim %.1f ms)\n", scale, warm, aim);
        std::printf ("scale %.0f  disabled %6.3f ms per paint (aim %.1f ms)\n", scale, disabled, 2.0 * aim);
        std::printf ("scale %.0f  cold     %6.3f ms per paint (aim 5 ms)\n", scale, cold);
    }
    return 0;
}
