#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace rv::scope
{
/** A view's static layer kept as an image at the context's device pixel scale. A layer whose
    key (what it depends on besides the device size) held still since the previous draw is
    painted into the image once and then drawn from it; one that changes on every draw is
    painted straight into the context. Where the layer is opaque the image holds exactly what
    painting it leaves; around the pixels that are not (a rounded outline's corners) it is
    painted again each time, clipped to them, so the result never depends on what lies beneath.
    Message thread. */
template <typename Key>
class LayerCache
{
public:
    /** Draws the layer over (0, 0, width, height) with paint (graphics), which paints it in the
        view's own pixels. */
    template <typename Painter>
    void draw (juce::Graphics& g, float width, float height, const Key& key, Painter&& paint)
    {
        const float f = juce::jmax (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
        const int iw = juce::jmax (1, juce::roundToInt (width * f)), ih = juce::jmax (1, juce::roundToInt (height * f));
        const bool sized = ! image.isNull() && image.getWidth() == iw && image.getHeight() == ih;
        const bool still = previousKey == key;
        previousKey = key;
        if (! (sized && imageKey == key))
        {
            if (! still)
            {
                paint (g);
                return;
            }
            if (! sized)
                image = juce::Image (juce::Image::ARGB, iw, ih, true, juce::SoftwareImageType());
            else
                image.clear (image.getBounds());
            const float sx = (float) iw / juce::jmax (width, 1.0f), sy = (float) ih / juce::jmax (height, 1.0f);
            {
                juce::Graphics layer (image);
                layer.addTransform (juce::AffineTransform::scale (sx, sy));
                paint (layer);
            }
            findTranslucentCorners (sx, sy);
            imageKey = key;
            ++redraws;
        }

        {
            juce::Graphics::ScopedSaveState saved (g);
            for (const auto& corner : corners)
                g.excludeClipRegion (corner);
            g.setOpacity (1.0f);
            g.drawImage (image, { 0.0f, 0.0f, width, height });
        }
        if (! corners.isEmpty())
        {
            juce::Graphics::ScopedSaveState saved (g);
            if (g.reduceClipRegion (corners))
                paint (g);
        }
    }

    /** Whether the image holds the layer of this key. */
    bool holds (const Key& key) const { return ! image.isNull() && imageKey == key; }

    /** The areas, in the view's pixels, painted directly on every draw. */
    const juce::RectangleList<int>& getCorners() const noexcept { return corners; }

    /** How often the layer was painted into the image. */
    int redraws = 0;

private:
    /** The bounds of the image's pixels that are not opaque, one box per quarter of the image,
        in the view's pixels (sx, sy: device pixels per view pixel). */
    void findTranslucentCorners (float sx, float sy)
    {
        corners.clear();
        const int w = image.getWidth(), h = image.getHeight();
        juce::Rectangle<int> boxes[4];
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getAlpha() != 0xFF)
                {
                    auto& box = boxes[(y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1)];
                    const juce::Rectangle<int> pixel (x, y, 1, 1);
                    box = box.isEmpty() ? pixel : box.getUnion (pixel);
                }
        for (const auto& box : boxes)
            if (! box.isEmpty())
                corners.add (juce::Rectangle<float> ((float) box.getX() / sx, (float) box.getY() / sy, (float) box.getWidth() / sx,
                                                     (float) box.getHeight() / sy)
                                 .getSmallestIntegerContainer());
    }

    juce::Image image;
    std::optional<Key> imageKey, previousKey;
    juce::RectangleList<int> corners;
};
} // namespace rv::scope
