#pragma once

#include "tests/kit/StraightContext.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

namespace kit_testing
{
/** A picture painted at a device scale (1 or 2: the HiDPI path), read back at logical points. */
class Render
{
public:
    /** Paints into an image of width × height logical pixels, filled with the background first
        (transparent by default), with the graphics scaled by the device scale. */
    static Render paint (float width, float height, float scale, const std::function<void (juce::Graphics&)>& painter,
                         juce::Colour background = juce::Colours::transparentBlack)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (width * scale), juce::roundToInt (height * scale), true);
        juce::Graphics g (image);
        g.fillAll (background);
        g.addTransform (juce::AffineTransform::scale (scale));
        painter (g);
        return { image, scale };
    }

    /** The component as JUCE snapshots it: createComponentSnapshot (bounds, true, scale). */
    static Render snapshot (juce::Component& component, float scale)
    {
        return { component.createComponentSnapshot (component.getLocalBounds(), true, scale), scale };
    }

    /** The component as a parent paints it with its children, placed at the offset (logical
        pixels) over an opaque backdrop, at the device scale; straight: through a context whose
        device pixels painters cannot see, so they keep nothing and paint everything. */
    static Render inParent (juce::Component& component, float scale, juce::Point<int> offset, juce::Colour backdrop, bool straight)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) (component.getWidth() + 2 * offset.x) * scale),
                           juce::roundToInt ((float) (component.getHeight() + 2 * offset.y) * scale), true);
        juce::LowLevelGraphicsSoftwareRenderer renderer (image);
        StraightContext passOn (renderer);
        juce::Graphics g (straight ? static_cast<juce::LowLevelGraphicsContext&> (passOn) : renderer);
        g.fillAll (backdrop);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setOrigin (offset);
        g.reduceClipRegion (component.getLocalBounds());
        component.paintEntireComponent (g, true);
        return { image, scale };
    }

    /** The device pixel that holds the logical point. */
    juce::Colour at (float x, float y) const
    {
        return image.getPixelAt ((int) std::floor (x * scale), (int) std::floor (y * scale));
    }

    using Predicate = std::function<bool (juce::Colour)>;

    static bool anyAlpha (juce::Colour c) { return c.getAlpha() > 0; }

    /** Where the pixels that pass the test lie, in logical pixels. */
    struct Ink
    {
        juce::Rectangle<float> bounds; // empty when no pixel passes
        juce::Point<float> centre;     // weighted by alpha
        int pixels = 0;
    };

    Ink ink (juce::Rectangle<float> area, const Predicate& isInk = anyAlpha) const
    {
        return inkWhere (area, [&] (int x, int y) { return isInk (image.getPixelAt (x, y)); },
                         [&] (int x, int y) { return (double) image.getPixelAt (x, y).getAlpha(); });
    }

    Ink ink (const Predicate& isInk = anyAlpha) const { return ink (logicalBounds(), isInk); }

    /** Where this picture differs from another of the same size by more than the tolerance in
        any premultiplied channel, weighted by the size of the difference (so by coverage). */
    Ink difference (const Render& other, int tolerance = 2) const { return difference (other, logicalBounds(), tolerance); }

    /** The same, inside an area in logical pixels. */
    Ink difference (const Render& other, juce::Rectangle<float> area, int tolerance) const
    {
        const auto distance = [&] (int x, int y) {
            const auto a = image.getPixelAt (x, y).getPixelARGB(), b = other.image.getPixelAt (x, y).getPixelARGB();
            return juce::jmax (std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                               std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
        };
        return inkWhere (area, [&] (int x, int y) { return distance (x, y) > tolerance; },
                         [&] (int x, int y) { return (double) distance (x, y); });
    }

    juce::Rectangle<float> logicalBounds() const
    {
        return { 0.0f, 0.0f, (float) image.getWidth() / scale, (float) image.getHeight() / scale };
    }

    /** The largest of the colour's red, green and blue. */
    static int brightness (juce::Colour c) { return juce::jmax (c.getRed(), c.getGreen(), c.getBlue()); }

    static int channelDistance (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                           std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
    }

    /** Writes the picture as PNG into the failure folder of the build. */
    void save (const juce::String& name) const
    {
        const juce::File folder (JOSTREL_KIT_FAILURE_DIR);
        folder.createDirectory();
        const auto file = folder.getChildFile (juce::File::createLegalFileName (name) + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (out.openedOk() && png.writeImageToStream (image, out))
            std::printf ("render kept in %s\n", file.getFullPathName().toRawUTF8());
    }

    juce::Image image;
    float scale = 1.0f;

private:
    Render (juce::Image picture, float deviceScale) : image (std::move (picture)), scale (deviceScale) {}

    template <typename Test, typename Weight>
    Ink inkWhere (juce::Rectangle<float> area, Test&& test, Weight&& weight) const
    {
        const auto device = (area * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
        int left = device.getRight(), top = device.getBottom(), right = device.getX() - 1, bottom = device.getY() - 1;
        double sum = 0, sumX = 0, sumY = 0;
        Ink result;
        for (int y = device.getY(); y < device.getBottom(); ++y)
        {
            for (int x = device.getX(); x < device.getRight(); ++x)
            {
                if (! test (x, y))
                    continue;
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
                const double w = weight (x, y);
                sum += w;
                sumX += w * (x + 0.5);
                sumY += w * (y + 0.5);
                ++result.pixels;
            }
        }
        if (result.pixels > 0)
        {
            result.bounds = juce::Rectangle<float> ((float) left, (float) top, (float) (right - left + 1), (float) (bottom - top + 1)) / scale;
            if (sum > 0)
                result.centre = juce::Point<float> ((float) (sumX / sum), (float) (sumY / sum)) / scale;
        }
        return result;
    }
};

/** Whether two colours agree within the tolerance in every channel, alpha included. */
inline ::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    if (Render::channelDistance (actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true) << " is not "
                                         << expected.toDisplayString (true) << " within " << tolerance;
}

/** Keeps the render as PNG when the test has failed by the end of the scope. */
class KeepIfFailed
{
public:
    KeepIfFailed (const Render& renderToKeep, juce::String nameToUse)
        : render (renderToKeep), name (std::move (nameToUse)), partsBefore (parts())
    {
    }

    ~KeepIfFailed()
    {
        if (::testing::Test::HasFailure() && parts() > partsBefore)
        {
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            render.save (juce::String (test->test_suite_name()) + "-" + test->name() + "-" + name);
        }
    }

private:
    static int parts() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

    const Render& render;
    const juce::String name;
    const int partsBefore;
};
} // namespace kit_testing
