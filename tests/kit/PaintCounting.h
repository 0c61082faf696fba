#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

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

/** Keeps every area asked of a component to be repainted (or of its children, which it
    contains), in its own pixels, and paints the component as it would without it. */
class AreaLog : public juce::CachedComponentImage
{
public:
    explicit AreaLog (juce::Component& c) : owner (c) {}

    /** Installs one on the component, which owns it from now on. */
    static AreaLog& attach (juce::Component& component)
    {
        auto* log = new AreaLog (component);
        component.setCachedComponentImage (log);
        return *log;
    }

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return true;
    }
    void releaseResources() override {}

    std::vector<juce::Rectangle<int>> areas;

private:
    juce::Component& owner;
};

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
    /** Sees every repaint asked of the component before JUCE passes it to the window, and paints
        the component as it would without it. */
    struct AreaRecorder : juce::CachedComponentImage
    {
        explicit AreaRecorder (Counted& c) : owner (c) {}
        void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
        bool invalidateAll() override { return owner.asked (owner.getLocalBounds()); }
        bool invalidate (const juce::Rectangle<int>& area) override { return owner.asked (area); }
        void releaseResources() override {}
        Counted& owner;
    };

    bool asked (juce::Rectangle<int> area)
    {
        repaintAreas.push_back (area);
        if (ticking)
            tickRepainted = true;
        else
            ++repaints;
        return true;
    }

    bool ticking = false, tickRepainted = false;
    const bool countingRepaints = [this] { this->setCachedComponentImage (new AreaRecorder (*this)); return true; }();
};
} // namespace kit_testing
