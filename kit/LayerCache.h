#pragma once

#include "kit/DevicePixels.h"
#include "kit/KeptImages.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <optional>

namespace rv
{
/** Where a layer's image lies on the device pixels, and how it is painted into it. */
struct LayerPlacement
{
    DevicePixels device;
    juce::Rectangle<int> pixels;           ///< the device pixels the layer touches
    juce::AffineTransform toImage;         ///< the layer's coordinates to the image's pixels
    bool wholeLeft = true, wholeTop = true, wholeRight = true, wholeBottom = true; ///< edges on pixel edges
    bool argbTarget = true;                ///< the context paints into pixels with alpha

    bool onWholePixels() const noexcept { return wholeLeft && wholeTop && wholeRight && wholeBottom; }

    bool sameGeometry (const LayerPlacement& other) const noexcept
    {
        return pixels.getWidth() == other.pixels.getWidth() && pixels.getHeight() == other.pixels.getHeight()
               && device.sx == other.device.sx && device.sy == other.device.sy
               && device.tx - (float) pixels.getX() == other.device.tx - (float) other.pixels.getX()
               && device.ty - (float) pixels.getY() == other.device.ty - (float) other.pixels.getY();
    }

    /** The placement of a layer over (0, 0, width, height) in the context; none when the
        context's pixels are unknown or the layer covers none. */
    static std::optional<LayerPlacement> of (juce::Graphics& g, float width, float height);
};

/** The areas, in the layer's own pixels, where a layer painted into the image is not opaque
    (one box per quarter of the image): what is painted there depends on what lies beneath.
    Also gives those boxes and the rest of the image as areas in the layer's coordinates whose
    edges lie on device pixel edges.
    Pixels the layer's edges only partly cover, where they fall between device pixels, count
    as opaque: compositing them gives what painting gives. */
juce::RectangleList<int> translucentCorners (const juce::Image& image, const LayerPlacement& placement, juce::Path& restArea,
                                             juce::Path& cornerArea);

/** A still layer of a view or editor kept as an image of device pixels and copied onto them
    1:1, never resampled.

    - The image lies on whole device pixels: at fractional device scales (or positions) the
      layer is painted into it shifted by the part of a pixel the layer's origin lies off the
      pixel grid, so a copy gives what painting straight gives. A context whose pixels are
      unknown, or a layer whose image would take more than its byte limit, is painted straight.
    - The key is everything the layer depends on besides its size and place on the device; a
      layer is painted into the image only once its key has held still since the previous draw,
      so one that changes on every draw costs no more than painting it (a cache made to keep
      at once keeps it from the first draw of a key: for keys that seldom change).
    - The layer is opaque, or has translucent corners (a rounded outline's): those areas are
      painted again on every draw, clipped to them along device pixel edges, so the result
      never depends on what lay beneath when the image was made. A layer declared opaque is
      kept without alpha where its edges lie on pixel edges and the context's pixels have
      none. Where the edges lie on pixel edges the opaque rest is copied row by row.
    - The image is the view's own and lives with it; module-wide caches of images (backdrops,
      knob bodies) keep theirs in rv::KeptImages under the same byte budget.

    Message thread. */
template <typename Key>
class LayerCache
{
public:
    enum class Keep
    {
        onceStill,
        atOnce
    };

    /** repaintLayer asks the owner to repaint the whole layer (its component, for a view). */
    explicit LayerCache (std::function<void()> repaintLayer, bool opaqueLayer = false, Keep keeping = Keep::onceStill)
        : repaintWhole (std::move (repaintLayer)), opaque (opaqueLayer), keep (keeping)
    {
    }

    /** Draws the layer over (0, 0, width, height) with paint (graphics), which paints it in the
        layer's own coordinates. Asks the owner to repaint the whole layer once when this draw
        painted it straight because its key changed, or kept it while the clip held only part of
        it: a kept layer's pixels may differ from a straight paint's by a few levels (the image's
        coordinates round otherwise), so what shows of the layer after a change is always its
        kept image, wherever the earlier paints' clips fell. */
    template <typename Painter>
    void draw (juce::Graphics& g, float width, float height, const Key& key, Painter&& paint)
    {
        if (drawKept (g, width, height, key, paint) && repaintWhole != nullptr)
            repaintWhole();
    }

    /** Whether the image holds the layer of this key. */
    bool holds (const Key& key) const { return ! image.isNull() && imageKey == key; }

    /** The areas, in the layer's pixels, painted directly on every draw. */
    const juce::RectangleList<int>& getCorners() const noexcept { return corners; }

    /** The kept picture (null before the layer was first kept). */
    const juce::Image& getImage() const noexcept { return image; }

    /** The bytes one kept image may take; a larger layer is painted straight every time. */
    size_t maxBytes = keptImageBudget;

    /** How often the layer was painted into the image. */
    int redraws = 0;

private:
    /** The draw; true when the whole layer should be repainted once. */
    template <typename Painter>
    bool drawKept (juce::Graphics& g, float width, float height, const Key& key, Painter& paint)
    {
        const bool still = keep == Keep::atOnce || previousKey == key;
        previousKey = key;
        const auto placement = LayerPlacement::of (g, width, height);
        if (! placement || ! fitsLimit (*placement))
        {
            paint (g);
            return false;
        }
        bool keptInPart = false;
        if (! (placed && placed->sameGeometry (*placement) && imageKey == key))
        {
            if (! still)
            {
                // Kept at the next draw, which then covers the whole layer.
                paint (g);
                return true;
            }
            paintImage (*placement, paint);
            imageKey = key;
            keptInPart = ! clipHolds (g, placement->pixels);
        }
        placed = placement;

        if (corners.isEmpty())
        {
            g.setOpacity (1.0f);
            drawRest (g, *placement);
            return keptInPart;
        }
        if (cornersOnPixelEdges)
        {
            // Whole pixels already: the corners as rectangles, which clip without rounding.
            {
                juce::Graphics::ScopedSaveState saved (g);
                for (const auto& corner : corners)
                    g.excludeClipRegion (corner);
                g.setOpacity (1.0f);
                drawRest (g, *placement);
            }
            juce::Graphics::ScopedSaveState saved (g);
            if (g.reduceClipRegion (corners))
                paint (g);
            return keptInPart;
        }
        // Clipped along whole device pixels, so the copy and the corners never overlap.
        {
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (restArea);
            g.setOpacity (1.0f);
            drawOnDevicePixels (g, placement->device, image, placement->pixels.getPosition());
        }
        {
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (cornerArea);
            if (! g.isClipEmpty())
                paint (g);
        }
        return keptInPart;
    }

    /** The image outside the corners, whose pixels are opaque where the layer's edges lie on
        pixel edges: copied then, else composited. */
    void drawRest (juce::Graphics& g, const LayerPlacement& p)
    {
        if (! (p.onWholePixels() && copyOpaqueOnDevicePixels (g, image, p.pixels.getPosition())))
            drawOnDevicePixels (g, p.device, image, p.pixels.getPosition());
    }

    bool fitsLimit (const LayerPlacement& p) const
    {
        return (size_t) p.pixels.getWidth() * (size_t) p.pixels.getHeight() * 4 <= maxBytes;
    }

    template <typename Painter>
    void paintImage (const LayerPlacement& p, Painter& paint)
    {
        // Into pixels with alpha an opaque layer is kept with alpha too, so that it can be copied.
        const auto format = opaque && p.onWholePixels() && ! p.argbTarget ? juce::Image::RGB : juce::Image::ARGB;
        if (image.isNull() || image.getFormat() != format || image.getWidth() != p.pixels.getWidth()
            || image.getHeight() != p.pixels.getHeight())
            image = juce::Image (format, p.pixels.getWidth(), p.pixels.getHeight(), true, juce::SoftwareImageType());
        else
            image.clear (image.getBounds());
        {
            juce::Graphics layer (image);
            layer.addTransform (p.toImage);
            paint (layer);
        }
        corners.clear();
        restArea.clear();
        cornerArea.clear();
        if (format != juce::Image::RGB)
            corners = translucentCorners (image, p, restArea, cornerArea);
        cornersOnPixelEdges = true;
        for (const auto& corner : corners)
        {
            const auto d = p.device.toDevice (corner.toFloat());
            cornersOnPixelEdges = cornersOnPixelEdges && DevicePixels::isWhole (d.getX()) && DevicePixels::isWhole (d.getY())
                                  && DevicePixels::isWhole (d.getRight()) && DevicePixels::isWhole (d.getBottom());
        }
        ++redraws;
    }

    const std::function<void()> repaintWhole;
    const bool opaque;
    const Keep keep;
    juce::Image image;
    std::optional<LayerPlacement> placed;
    std::optional<Key> imageKey, previousKey;
    juce::RectangleList<int> corners;
    juce::Path restArea, cornerArea; // the rest of the image and the corners, on device pixel edges
    bool cornersOnPixelEdges = true;    // the corners' rectangles lie on device pixel edges
};
} // namespace rv
