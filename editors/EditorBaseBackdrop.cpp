// The editor shell's backdrop: each embedded image decoded once per module, and its copies
// scaled to the device-pixel sizes editors paint at.
#include "editors/EditorBase.h"

#include "kit/KeptImages.h"

#include <Assets.h>

#include <map>

namespace ombrel
{
namespace
{
constexpr size_t cachedSizes = 25;

rv::KeptImages<EditorBase::ScaledImage>& scaledImages()
{
    static rv::KeptImages<EditorBase::ScaledImage> images (cachedSizes, rv::keptImageBudget);
    return images;
}

/** The decoded resource, null when there is none or it does not decode; a miss is kept too. */
juce::Image decodedResource (const juce::String& name)
{
    static std::map<juce::String, juce::Image> decoded;
    if (const auto it = decoded.find (name); it != decoded.end())
        return it->second;

    int size = 0;
    const void* data = assets::getNamedResource (name.toRawUTF8(), size);
    juce::Image image;
    if (data != nullptr && size > 4)
        image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
    decoded.emplace (name, image);
    return image;
}

/** The centre of the image with the target's aspect, halved while twice the target's width or
    more, then scaled to the target. */
juce::Image cropAndScale (const juce::Image& image, int width, int height)
{
    if (! image.isValid() || width <= 0 || height <= 0)
        return {};

    const int iw = image.getWidth(), ih = image.getHeight();
    const float k = juce::jmax ((float) height / (float) ih, (float) width / (float) iw);
    const int cw = juce::jlimit (1, iw, juce::roundToInt ((float) width / k));
    const int ch = juce::jlimit (1, ih, juce::roundToInt ((float) height / k));
    auto result = image.getClippedImage ({ (iw - cw) / 2, (ih - ch) / 2, cw, ch });
    while (result.getWidth() >= 2 * width && result.getWidth() >= 2 && result.getHeight() >= 2)
        result = result.rescaled (result.getWidth() / 2, result.getHeight() / 2, juce::Graphics::highResamplingQuality);
    return result.rescaled (width, height, juce::Graphics::highResamplingQuality);
}
} // namespace

juce::Image EditorBase::scaledBackdrop (const juce::String& resourceName, int width, int height)
{
    auto& images = scaledImages();
    if (const auto* entry = images.find ([&] (const ScaledImage& e) { return e.width == width && e.height == height && e.name == resourceName; }))
        return entry->image;
    return images.add ({ resourceName, width, height, cropAndScale (decodedResource (resourceName), width, height) }).image;
}

void EditorBase::trimBackdrops()
{
    scaledImages().trim();
}

const std::vector<EditorBase::ScaledImage>& EditorBase::cachedBackdrops()
{
    return scaledImages().entries();
}
} // namespace ombrel
