#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace ombrel
{
/** An opaque layer painted once per logical size, pixel scale and keys into an image of device
    pixels, and drawn 1:1 from it after that, so a repaint copies pixels instead of painting
    them again; at pixel scales 1 and 2 the pixels are those the painter draws. Message thread. */
class LayerCache
{
public:
    /** Draws the layer of width × height logical pixels at the origin, painting it first into
        the cache when the size, the context's pixel scale or a key differ from the cached
        ones. A layer larger than the limits is painted straight into the context every time. */
    void draw (juce::Graphics& g, int width, int height, float key, int variant,
               const std::function<void (juce::Graphics&)>& paintLayer);

    /** The largest layer kept, in logical pixels; and the largest pixel scale. */
    int maxWidth = 4096, maxHeight = 4096;
    static constexpr float maxPixelScale = 4.0f;

    /** How often the layer was painted into the cache. */
    int paints() const noexcept { return paintCount; }

private:
    juce::Image image;
    int cachedWidth = 0, cachedHeight = 0;
    float cachedScale = 0.0f, cachedKey = 0.0f;
    int cachedVariant = 0;
    int paintCount = 0;
};
} // namespace ombrel
