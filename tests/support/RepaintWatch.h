#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace testsupport
{
/** Stands in for a component's cached image, so it sees every repaint asked of the component
    (or of its children, which it contains) before JUCE passes it on to the window. It paints
    the component as JUCE would without it; or, when it keeps a picture, it keeps one at a
    device scale as a window does, in which only the areas asked for are painted again. */
class RepaintWatch : public juce::CachedComponentImage
{
public:
    /** Installs one on the component, which owns it from now on. */
    static RepaintWatch& attach (juce::Component& component)
    {
        auto* watch = new RepaintWatch (component, 0.0f);
        component.setCachedComponentImage (watch);
        return *watch;
    }

    /** Installs one that keeps a picture of the component at the device scale. */
    static RepaintWatch& keepPicture (juce::Component& component, float deviceScale)
    {
        auto* watch = new RepaintWatch (component, deviceScale);
        component.setCachedComponentImage (watch);
        return *watch;
    }

    /** Every area asked for, in the component's pixels (its bounds for a whole repaint). */
    std::vector<juce::Rectangle<int>> areas;
    /** Called with each area as it is asked for. */
    std::function<void (juce::Rectangle<int>)> onRepaint;

    /** The kept picture once the areas asked for since the last frame are painted into it, over
        the black of a window's backing store. */
    const juce::Image& present()
    {
        jassert (scale > 0.0f);
        const int w = juce::roundToInt ((float) owner.getWidth() * scale), h = juce::roundToInt ((float) owner.getHeight() * scale);
        if (picture.getWidth() != w || picture.getHeight() != h)
        {
            picture = juce::Image (juce::Image::ARGB, juce::jmax (w, 1), juce::jmax (h, 1), true);
            dirty.add (owner.getLocalBounds());
        }
        if (! dirty.isEmpty())
        {
            // What the paint itself asks to repaint waits for the next frame, as in a window.
            juce::RectangleList<int> areasNow;
            areasNow.swapWith (dirty);
            juce::Graphics g (picture);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.reduceClipRegion (areasNow);
            g.setColour (juce::Colours::black);
            g.fillAll();
            owner.paintEntireComponent (g, true);
        }
        return picture;
    }

    /** Whether areas wait to be painted into the kept picture. */
    bool isWaiting() const noexcept { return ! dirty.isEmpty(); }

    /** The device scale of the kept picture (0: none is kept). */
    float getScale() const noexcept { return scale; }

    void paint (juce::Graphics& g) override
    {
        if (scale > 0.0f)
            g.drawImage (present(), owner.getLocalBounds().toFloat());
        else
            owner.paintEntireComponent (g, false);
    }
    bool invalidateAll() override { return invalidate (owner.getLocalBounds()); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        if (scale > 0.0f)
            dirty.add (area.getIntersection (owner.getLocalBounds()));
        if (onRepaint != nullptr)
            onRepaint (area);
        return true;
    }
    void releaseResources() override {}

private:
    RepaintWatch (juce::Component& c, float deviceScale) : owner (c), scale (deviceScale)
    {
        if (scale > 0.0f)
            dirty.add (owner.getLocalBounds());
    }

    juce::Component& owner;
    const float scale;
    juce::Image picture;
    juce::RectangleList<int> dirty;
};
} // namespace testsupport
