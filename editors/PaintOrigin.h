#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ombrel
{
/** Keeps every paint of a component's window at the origin of a full paint. JUCE's X11 window
    (Linux) paints all its pending areas into one image whose origin is their bounding box's
    top-left, keeping each area as a clip, and the software renderer shades sloped edges and
    places text by that origin: a part repainted on its own would show pixels a full paint shades
    otherwise. So each repaint asked of the component, or of a child inside it, also asks for the
    component's top-left pixel; nothing more, and nothing while nothing repaints. The component
    paints as it would without it. Installed there only: a window system that merges its pending
    areas into their bounding box would repaint everything up to the corner. Message thread. */
class PaintOrigin : public juce::CachedComponentImage
{
public:
    explicit PaintOrigin (juce::Component& component) : owner (component) {}

    /** Installs one on the component, which owns it from then on. */
    static void attach (juce::Component& component) { component.setCachedComponentImage (new PaintOrigin (component)); }

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    /** A repaint of the whole component holds its corner already. */
    bool invalidateAll() override { return true; }
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override {}

private:
    juce::Component& owner;
    bool askingForCorner = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PaintOrigin)
};
} // namespace ombrel
