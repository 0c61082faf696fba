#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace rv::scope
{
/** A view's static layer kept as an image at the context's device pixel scale: painted again
    only when the device size or the key (what else the layer depends on) changes, else drawn
    from the image pixel for pixel. Message thread. */
template <typename Key>
class LayerCache
{
public:
    /** Draws the layer over (0, 0, width, height), painting it with paint (graphics) in the
        view's own pixels first when it is not current. */
    template <typename Painter>
    void draw (juce::Graphics& g, float width, float height, const Key& key, Painter&& paint)
    {
        const float f = juce::jmax (g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f);
        const int iw = juce::jmax (1, juce::roundToInt (width * f)), ih = juce::jmax (1, juce::roundToInt (height * f));
        if (image.isNull() || image.getWidth() != iw || image.getHeight() != ih || imageKey != key)
        {
            if (image.isNull() || image.getWidth() != iw || image.getHeight() != ih)
                image = juce::Image (juce::Image::ARGB, iw, ih, true, juce::SoftwareImageType());
            else
                image.clear (image.getBounds());
            juce::Graphics layer (image);
            layer.addTransform (juce::AffineTransform::scale ((float) iw / juce::jmax (width, 1.0f), (float) ih / juce::jmax (height, 1.0f)));
            paint (layer);
            imageKey = key;
            ++redraws;
        }
        g.drawImage (image, { 0.0f, 0.0f, width, height });
    }

    /** Whether the next draw with this key repaints the layer for a reason other than size. */
    bool holds (const Key& key) const { return ! image.isNull() && imageKey == key; }

    /** How often the layer was painted. */
    int redraws = 0;

private:
    juce::Image image;
    std::optional<Key> imageKey;
};
} // namespace rv::scope
