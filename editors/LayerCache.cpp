/*
 * Keeps the result of a paint callback in an image and copies it on later draws with the same
 * size, pixel scale and keys. Anything paintLayer depends on must show in key or variant, or the
 * old picture stays.
 */
#include "editors/LayerCache.h"

namespace ombrel
{
void LayerCache::draw (juce::Graphics& g, int width, int height, float key, int variant,
                       const std::function<void (juce::Graphics&)>& paintLayer)
{
    if (width <= 0 || height <= 0)
        return;

    const float px = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Written as a negated range so that a NaN scale also takes the direct path.
    if (width > maxWidth || height > maxHeight || ! (px > 0.0f && px <= maxPixelScale))
    {
        paintLayer (g);
        return;
    }

    if (! image.isValid() || width != cachedWidth || height != cachedHeight || px != cachedScale || key != cachedKey
        || variant != cachedVariant)
    {
        // The image is neither cleared nor transparent, so paintLayer has to cover all of it.
        image = juce::Image (juce::Image::RGB, juce::roundToInt ((float) width * px), juce::roundToInt ((float) height * px), false);
        juce::Graphics layer (image);
        layer.addTransform (juce::AffineTransform::scale (px));
        paintLayer (layer);
        cachedWidth = width;
        cachedHeight = height;
        cachedScale = px;
        cachedKey = key;
        cachedVariant = variant;
        ++paintCount;
    }

    // Back to device pixels: with the context's scale this is a plain copy.
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / px));
}
} // namespace ombrel
