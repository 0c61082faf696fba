/*
 * Reaches through a juce::Graphics to the software renderer's saved state, to read its clip and
 * transform and to put image pixels on exact device pixels. softwareRendererState is the base of
 * it: it gives null for another kind of context, which the other functions turn into null, false
 * or nothing. The pointers handed out belong to the renderer, so they must not be kept once its
 * state is restored or its clip changes.
 */
#include "kit/DevicePixels.h"

#include <cstring>

namespace rv
{
namespace
{
struct StateReader : juce::LowLevelGraphicsSoftwareRenderer
{
    // Naming the protected member through the derived class is what permits access. The resulting
    // member pointer belongs to the base class, so it applies to a renderer that is not a
    // StateReader.
    static juce::RenderingHelpers::SoftwareRendererSavedState& of (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        return *(renderer.*(&StateReader::stack)).operator->();
    }
};
} // namespace

juce::RenderingHelpers::SoftwareRendererSavedState* softwareRendererState (juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    return renderer != nullptr ? &StateReader::of (*renderer) : nullptr;
}

const juce::RectangleList<int>* clipRectangles (juce::Graphics& g)
{
    using Rectangles = juce::RenderingHelpers::ClipRegions<juce::RenderingHelpers::SoftwareRendererSavedState>::RectangleListRegion;
    auto* state = softwareRendererState (g);
    // JUCE keeps a null clip when nothing is left to paint.
    if (state == nullptr || state->clip == nullptr)
        return nullptr;
    // The cast fails when the clip is held in another form, such as the edge table of a curved
    // path.
    const auto* list = dynamic_cast<const Rectangles*> (state->clip.get());
    return list != nullptr ? &list->clip : nullptr;
}

bool clipHolds (juce::Graphics& g, juce::Rectangle<int> devicePixels)
{
    const auto* clip = clipRectangles (g);
    return clip != nullptr && clip->containsRectangle (devicePixels);
}

std::optional<DevicePixels> DevicePixels::of (juce::Graphics& g)
{
    auto* state = softwareRendererState (g);
    if (state == nullptr)
        return std::nullopt;

    const auto t = state->transform.getTransform();
    // Written as ! (x > 0) so that NaN is refused along with zero and mirrored scales; toUser and
    // imageAt divide by these values.
    if (state->transform.isRotated || t.mat01 != 0.0f || t.mat10 != 0.0f || ! (t.mat00 > 0.0f) || ! (t.mat11 > 0.0f)
        || ! std::isfinite (t.mat02) || ! std::isfinite (t.mat12) || ! std::isfinite (t.mat00) || ! std::isfinite (t.mat11))
        return std::nullopt;
    return DevicePixels { t.mat00, t.mat11, t.mat02, t.mat12 };
}

void drawOnDevicePixels (juce::Graphics& g, const DevicePixels& device, const juce::Image& image, juce::Point<int> origin)
{
    // A translation drawn at low quality is a straight copy to the nearest whole pixel.
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, device.imageAt (origin));
}

bool copyOpaqueOnDevicePixels (juce::Graphics& g, const juce::Image& image, juce::Point<int> origin)
{
    auto* state = softwareRendererState (g);
    const auto* clip = clipRectangles (g);
    // A clip that is not null implies a state that is not null, so the clip test must stay first.
    // The fill colour's alpha is the opacity images are drawn with.
    if (clip == nullptr || state->fillType.colour.getAlpha() != 0xFF || ! image.isValid() || ! state->image.isValid()
        || state->image.getFormat() != image.getFormat())
        return false;

    const juce::Image::BitmapData source (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData target (state->image, juce::Image::BitmapData::readWrite);
    if (source.pixelStride != target.pixelStride)
        return false;
    // Blending an opaque pixel leaves exactly its own value, so a copy gives the same pixels.
    const juce::Rectangle<int> area (origin.x, origin.y, image.getWidth(), image.getHeight());
    // Limits the copy to the target's pixels. With origin.x = -3 the copy starts at target column
    // 0 and reads from source column 3.
    const auto within = area.getIntersection ({ target.width, target.height });
    for (const auto& r : *clip)
    {
        const auto rows = r.getIntersection (within);
        for (int y = rows.getY(); y < rows.getBottom(); ++y)
            std::memcpy (target.getPixelPointer (rows.getX(), y), source.getPixelPointer (rows.getX() - origin.x, y - origin.y),
                         (size_t) rows.getWidth() * (size_t) source.pixelStride);
    }
    // Also true when the clip and the image do not meet and no row was copied.
    return true;
}
} // namespace rv
