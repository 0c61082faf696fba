#include "kit/DevicePixels.h"

namespace rv
{
namespace
{
struct StateReader : juce::LowLevelGraphicsSoftwareRenderer
{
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

std::optional<DevicePixels> DevicePixels::of (juce::Graphics& g)
{
    auto* state = softwareRendererState (g);
    if (state == nullptr)
        return std::nullopt;

    const auto t = state->transform.getTransform();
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
} // namespace rv
