/*
 * Turns the pixels WindowPixels reads from a component's X window into a juce::Image, null when
 * there are none.
 */
#include "WindowCapture.h"

#include <WindowPixels.h>

namespace jhost
{
WindowCapture::WindowCapture (juce::Component& component)
{
    // Without a peer there is no native window, so pixels stays null and read() keeps returning a
    // null image.
    if (auto* peer = component.getPeer())
        pixels = std::make_unique<xwindow::WindowPixels> ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
}

// Defaulted here because unique_ptr needs the complete WindowPixels to delete it.
WindowCapture::~WindowCapture() = default;

juce::Image WindowCapture::read()
{
    if (pixels == nullptr)
        return {};
    const auto picture = pixels->read();
    if (picture.argb.empty())
        return {};
    juce::Image result (juce::Image::RGB, picture.width, picture.height, false);
    juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
    const auto* in = picture.argb.data();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            out.setPixelColour (x, y, juce::Colour (*in++));
    return result;
}
} // namespace jhost
