/*
 * Measures an image's pixels and tells whether they are shared, which KeptImages needs to choose
 * the entries it drops.
 */
#include "kit/KeptImages.h"

namespace rv
{
size_t imageBytes (const juce::Image& image)
{
    if (! image.isValid())
        return 0;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    return (size_t) pixels.lineStride * (size_t) pixels.height;
}

bool isHeldElsewhere (const juce::Image& image)
{
    const auto* data = image.getPixelData();
    // The cache's own image accounts for one reference.
    return data != nullptr && data->getReferenceCount() > 1;
}
} // namespace rv
