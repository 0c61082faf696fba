#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <optional>

namespace rv
{
/** The software renderer's current state, which its context keeps in a protected member, or
    null when the context is of another kind. */
juce::RenderingHelpers::SoftwareRendererSavedState* softwareRendererState (juce::Graphics& g);

/** The software renderer's clip in device pixels when it is made of rectangles, else null. */
const juce::RectangleList<int>* clipRectangles (juce::Graphics& g);

/** Whether the clip holds all of these device pixels (false where clipRectangles is null). */
bool clipHolds (juce::Graphics& g, juce::Rectangle<int> devicePixels);

/** Where a graphics context's own coordinates land on its device pixels: device = user × scale
    + offset on each axis. Known for JUCE's software renderer without rotation or shear, which
    paints every editor here; other contexts have none. */
struct DevicePixels
{
    float sx = 1.0f, sy = 1.0f, tx = 0.0f, ty = 0.0f;

    static std::optional<DevicePixels> of (juce::Graphics& g);

    juce::Rectangle<float> toDevice (juce::Rectangle<float> r) const noexcept
    {
        return { r.getX() * sx + tx, r.getY() * sy + ty, r.getWidth() * sx, r.getHeight() * sy };
    }

    juce::Rectangle<float> toUser (juce::Rectangle<float> r) const noexcept
    {
        return { (r.getX() - tx) / sx, (r.getY() - ty) / sy, r.getWidth() / sx, r.getHeight() / sy };
    }

    /** The user transform that puts an image's pixel (0, 0) on the device pixel at origin, one
        image pixel on one device pixel. */
    juce::AffineTransform imageAt (juce::Point<int> origin) const noexcept
    {
        return juce::AffineTransform::translation ((float) origin.x - tx, (float) origin.y - ty).scaled (1.0f / sx, 1.0f / sy);
    }

    /** Whether a value is exactly a whole number of pixels, and small enough to be one. */
    static bool isExactlyWhole (float v) noexcept { return v == std::floor (v) && std::abs (v) < 1.0e6f; }

    /** Whether a device coordinate lies on a pixel edge (within 1/256 of a pixel). */
    static bool isWhole (float deviceCoordinate) noexcept
    {
        return std::abs (deviceCoordinate - std::round (deviceCoordinate)) < 1.0f / 256.0f;
    }
};

/** Draws the image with its pixels on the device pixels from origin on, copied without
    resampling, at the context's opacity. */
void drawOnDevicePixels (juce::Graphics& g, const DevicePixels& device, const juce::Image& image, juce::Point<int> origin);

/** What drawOnDevicePixels gives for an image whose pixels are all opaque, at full opacity:
    its rows copied onto the device pixels from origin on within the clip. Done only when the
    context is the software renderer clipped by rectangles, drawing into pixels of the image's
    format; false (nothing drawn) otherwise. */
bool copyOpaqueOnDevicePixels (juce::Graphics& g, const juce::Image& image, juce::Point<int> origin);
} // namespace rv
