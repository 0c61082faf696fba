#include "kit/DevicePixels.h"

namespace rv
{
namespace
{
/** Reads the renderer's current transform (kept in its protected state stack). */
struct TransformReader : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::AffineTransform of (juce::LowLevelGraphicsSoftwareRenderer& renderer, bool& rotated)
    {
        const auto& transform = (renderer.*(&TransformReader::stack))->transform;
        rotated = transform.isRotated;
        return transform.getTransform();
    }
};
} // namespace

std::optional<DevicePixels> DevicePixels::of (juce::Graphics& g)
{
    auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
    if (renderer == nullptr)
        return std::nullopt;

    bool rotated = false;
    const auto t = TransformReader::of (*renderer, rotated);
    if (rotated || t.mat01 != 0.0f || t.mat10 != 0.0f || ! (t.mat00 > 0.0f) || ! (t.mat11 > 0.0f)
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
} // namespace rv
