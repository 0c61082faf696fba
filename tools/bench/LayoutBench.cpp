// Cost of the product's layout: solving its description, and painting the solved result (ten
// section panels with their titles, and seven captions) at editor scales 1 and 2, on one thread.
// Aims: solve 0.2 ms; paint 7 ms at scale 1, 22 ms at scale 2 (the panels dominate).
#include "Timing.h"
#include "editors/vantrel/VantrelLayout.h"
#include "kit/Palette.h"
#include "kit/layout/PaintResult.h"
#include "kit/layout/Solver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

int main()
{
    bench::keepHeap();
    juce::ScopedJuceInitialiser_GUI juce;

    int cells = 0;
    const double solve = bench::medianMilliseconds (400, 1, [&] { cells = (int) rv::layout::solve (vantrel::layoutSpec()).cells.size(); });
    const auto result = rv::layout::solve (vantrel::layoutSpec());

    std::printf ("the product's layout (%d cells), one thread, median of 7 runs\n", cells);
    std::printf ("%-30s %7.3f ms per call (aim 0.2 ms)\n", "solve", solve);

    struct Scenario
    {
        const char* name;
        float s;
        int frames;
        double aim;
    };
    for (const auto& scenario : { Scenario { "paintResult at scale 1", 1.0f, 40, 7.0 }, Scenario { "paintResult at scale 2", 2.0f, 12, 22.0 } })
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) result.width * scenario.s),
                           juce::roundToInt ((float) result.height * scenario.s), true);
        const double ms = bench::medianMilliseconds (scenario.frames, 1, [&] {
            juce::Graphics g (image);
            g.fillAll (rv::palette::background);
            rv::layout::paintResult (result, g, scenario.s);
        });
        std::printf ("%-30s %7.2f ms per frame (aim %.0f ms)\n", scenario.name, ms, scenario.aim);
    }
    return 0;
}
