/*
 * Works out which device pixels a layer touches and which parts of its painted image are not
 * opaque. LayerPlacement::of rounds the layer's area outwards to whole pixels and builds the
 * transform for painting into the image. translucentCorners later scans that image, and the
 * placement's whole-edge flags tell it which border rows and columns to leave out.
 */
#include "kit/LayerCache.h"

#include <cmath>

namespace rv
{
namespace
{
/** The pixel edge at or before (start) or after (end) a device coordinate, and whether the
    coordinate lies on one. */
int pixelEdge (float coordinate, bool start, bool& whole)
{
    whole = DevicePixels::isWhole (coordinate);
    if (whole)
        return (int) std::lround (coordinate);
    // An area from 10.3 to 20.6 takes the pixels from 10 up to 21, so partly covered ones are
    // included.
    return (int) (start ? std::floor (coordinate) : std::ceil (coordinate));
}
} // namespace

std::optional<LayerPlacement> LayerPlacement::of (juce::Graphics& g, float width, float height)
{
    const auto device = DevicePixels::of (g);
    if (! device || ! (width > 0.0f) || ! (height > 0.0f))
        return std::nullopt;

    LayerPlacement p;
    p.device = *device;
    p.argbTarget = softwareRendererState (g)->image.getFormat() == juce::Image::ARGB;
    const auto area = device->toDevice ({ 0.0f, 0.0f, width, height });
    // Negated so that NaN is turned away too. The limit keeps the conversions to int below within
    // range.
    if (! (std::abs (area.getRight()) < 1.0e6f && std::abs (area.getBottom()) < 1.0e6f && std::abs (area.getX()) < 1.0e6f
           && std::abs (area.getY()) < 1.0e6f))
        return std::nullopt;
    const int left = pixelEdge (area.getX(), true, p.wholeLeft), right = pixelEdge (area.getRight(), false, p.wholeRight);
    const int top = pixelEdge (area.getY(), true, p.wholeTop), bottom = pixelEdge (area.getBottom(), false, p.wholeBottom);
    if (right <= left || bottom <= top)
        return std::nullopt;
    p.pixels = { left, top, right - left, bottom - top };
    // Only the offset from the first pixel remains: with tx 10.3 and left 10, the origin lands at
    // 0.3 in the image.
    p.toImage = juce::AffineTransform (device->sx, 0.0f, device->tx - (float) left, 0.0f, device->sy, device->ty - (float) top);
    return p;
}

juce::RectangleList<int> translucentCorners (const juce::Image& image, const LayerPlacement& placement, juce::Path& restArea,
                                             juce::Path& cornerArea)
{
    const int w = image.getWidth(), h = image.getHeight();
    // Columns and rows the layer's edges cover only in part are left to compositing.
    const int x0 = placement.wholeLeft ? 0 : 1, x1 = placement.wholeRight ? w : w - 1;
    const int y0 = placement.wholeTop ? 0 : 1, y1 = placement.wholeBottom ? h : h - 1;

    juce::Rectangle<int> boxes[4];
    // The scan reads PixelARGB values, so the image has to be ARGB; LayerCache makes no call for
    // RGB images.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getAlpha() != 0xFF)
            {
                // Boxes 0 and 1 are the top quarters, 2 and 3 the bottom ones. In an odd width of
                // 9, column 4 belongs to the right.
                auto& box = boxes[(y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)];
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                box = box.isEmpty() ? pixel : box.getUnion (pixel);
            }

    juce::RectangleList<int> corners, rest (image.getBounds());
    const auto inLayer = [&placement] (juce::Rectangle<int> imagePixels) {
        return placement.device.toUser (imagePixels.translated (placement.pixels.getX(), placement.pixels.getY()).toFloat());
    };
    for (auto box : boxes)
    {
        if (box.isEmpty())
            continue;
        // A corner that reaches a partly covered edge takes it in, with the pixels along it that
        // the curve still touches.
        const bool partly = x0 > 0 || x1 < w || y0 > 0 || y1 < h;
        if (partly)
            box = box.expanded (2).getIntersection (image.getBounds());
        if (box.getX() <= x0)
            box.setLeft (0);
        if (box.getRight() >= x1)
            box.setRight (w);
        if (box.getY() <= y0)
            box.setTop (0);
        if (box.getBottom() >= y1)
            box.setBottom (h);
        // At fractional scales this integer rectangle can be larger than the box, so cornerArea
        // keeps the exact edges.
        corners.add (inLayer (box).getSmallestIntegerContainer());
        cornerArea.addRectangle (inLayer (box));
        rest.subtract (box);
    }
    for (const auto& r : rest)
        restArea.addRectangle (inLayer (r));
    return corners;
}
} // namespace rv
