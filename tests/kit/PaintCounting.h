#pragma once

#include "tests/support/RepaintWatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace kit_testing
{
/** A view that counts its paints, its ticks and the repaints it asks for, and keeps the areas
    those repaints name. A paint may come from the window system too (an exposure, late and at
    any time on a busy display); a repaint the view asks for comes only from what it does, so
    tests of when and where a view repaints count those. */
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
        ticking = true;
        tickRepainted = false;
        View::tick (dt);
        ticking = false;
        if (tickRepainted)
            ++repaints;
    }

    int paints = 0;
    int ticks = 0;
    /** Repaint requests of the view (or of its children, which it contains): a tick that asks for
        any counts once, however many areas it names. */
    int repaints = 0;
    /** The areas every request named, in the view's pixels (the whole view for a full repaint). */
    std::vector<juce::Rectangle<int>> repaintAreas;
    double lastStep = -1.0;

private:
    void asked (juce::Rectangle<int> area)
    {
        repaintAreas.push_back (area);
        if (ticking)
            tickRepainted = true;
        else
            ++repaints;
    }

    bool ticking = false, tickRepainted = false;
    const bool countingRepaints = [this] {
        testsupport::RepaintWatch::attach (*this).onRepaint = [this] (juce::Rectangle<int> area) { asked (area); };
        return true;
    }();
};
} // namespace kit_testing
