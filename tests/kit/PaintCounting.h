#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit_testing
{
/** A view that counts its paints, its ticks and the repaints it asks for. A paint may come from
    the window system too (an exposure, late and at any time on a busy display); a repaint the
    view asks for comes only from what it does, so tests of when a view repaints count those. */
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
    int repaints = 0; ///< repaint requests of the view (or of its children, which it contains)
    double lastStep = -1.0;

private:
    /** Sees every repaint asked of the component before JUCE passes it to the window, and paints
        the component as it would without it. */
    struct RepaintCounter : juce::CachedComponentImage
    {
        explicit RepaintCounter (Counted& c) : owner (c) {}
        void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
        bool invalidateAll() override { return ++owner.repaints > 0; }
        bool invalidate (const juce::Rectangle<int>&) override { return ++owner.repaints > 0; }
        void releaseResources() override {}
        Counted& owner;
    };

    const bool countingRepaints = [this] { this->setCachedComponentImage (new RepaintCounter (*this)); return true; }();
};
} // namespace kit_testing
