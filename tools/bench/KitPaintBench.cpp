// Cost of painting the kit's static layer of the product editor: the header band 952 units wide
// and the ten section panels with their titles, at editor scales 1 and 2 (and at scale 1 on a
// display of density 2), on one thread. Aims: 6 ms at scale 1, 20 ms at scale 2.
#include "Timing.h"
#include "kit/BrandHeader.h"
#include "kit/PaintHelpers.h"
#include "kit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

namespace
{
constexpr float designWidth = 952.0f, designHeight = 776.0f;

struct Panel
{
    juce::Rectangle<float> area; // in design units
    const char* title;
};

// The product's sections: three 304 × 216, two 276 × 126, two 276 × 112, 360 × 126, 216 × 112, 136 × 112.
const Panel panels[] = {
    { { 12, 48, 304, 216 }, "Gate" },   { { 324, 48, 304, 216 }, "LFO 1 \xe2\x86\x92 Cutoff" }, { { 636, 48, 304, 216 }, "LFO 2 \xe2\x86\x92 Amp" },
    { { 12, 276, 276, 126 }, "Delay" }, { { 12, 410, 276, 112 }, "Reverb" },
    { { 296, 276, 276, 126 }, "Zone" }, { { 296, 410, 276, 112 }, "Jump" },
    { { 580, 276, 360, 126 }, "Filter" }, { { 580, 410, 216, 112 }, "Play" }, { { 804, 410, 136, 112 }, "Output" },
};

void paintFrame (juce::Graphics& g, float s)
{
    g.fillAll (rv::palette::background);
    rv::paintBrandHeader (g, { 0.0f, 0.0f, designWidth * s, 36.0f * s }, s, 0.0f);
    for (const auto& panel : panels)
        rv::paintPanel (g, panel.area * s, juce::String (juce::CharPointer_UTF8 (panel.title)), s);
}

/** The median time of one frame in milliseconds over several runs. */
double measure (float s, float deviceScale, int framesPerRun)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (designWidth * s * deviceScale),
                       juce::roundToInt (designHeight * s * deviceScale), true);
    const auto frame = [&] {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (deviceScale));
        paintFrame (g, s);
    };
    return bench::medianMilliseconds (framesPerRun, 1, frame);
}
} // namespace

int main()
{
    bench::keepHeap();
    juce::ScopedJuceInitialiser_GUI juce;
    struct Scenario
    {
        const char* name;
        float s, deviceScale;
        int frames;
        double aim;
    };
    const Scenario scenarios[] = {
        { "scale 1", 1.0f, 1.0f, 40, 6.0 },
        { "scale 2", 2.0f, 1.0f, 12, 20.0 },
        { "scale 1 at display density 2", 1.0f, 2.0f, 12, 20.0 },
    };
    std::printf ("header 952 wide and ten panels, one thread, median of 7 runs\n");
    for (const auto& scenario : scenarios)
    {
        const double ms = measure (scenario.s, scenario.deviceScale, scenario.frames);
        std::printf ("%-30s %7.2f ms per frame (aim %.0f ms)\n", scenario.name, ms, scenario.aim);
    }
    return 0;
}
