#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit_testing
{
/** A view that counts its paints and ticks. */
template <typename View>
struct Counted : View
{
    using View::View;

    void paint (juce::Graphics& g) override
    {
        ++paints;
        View::paint (g);
    }

    void tick (double dt) override
    {
        ++ticks;
        lastStep = dt;
        View::tick (dt);
    }

    int paints = 0;
    int ticks = 0;
    double lastStep = -1.0;
};
} // namespace kit_testing
