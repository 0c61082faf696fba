#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit_testing
{
/** Sees every repaint asked of a component before JUCE passes it to the window, counts it, and
    paints the component as it would without it. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    RepaintCounter (juce::Component& c, int& counter) : owner (c), count (counter) {}

    /** Counts the repaints asked of the component (or of its children, which it contains) into
        the counter from now on, for the component's life. */
    static void attach (juce::Component& component, int& counter)
    {
        component.setCachedComponentImage (new RepaintCounter (component, counter));
    }

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override { return ++count > 0; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++count > 0; }
    void releaseResources() override {}

private:
    juce::Component& owner;
    int& count;
};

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
    const bool countingRepaints = [this] { RepaintCounter::attach (*this, repaints); return true; }();
};
} // namespace kit_testing
