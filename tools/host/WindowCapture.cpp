#include "WindowCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace jhost
{
namespace
{
/** The 8-bit channel of a pixel under an X colour mask. */
juce::uint8 channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const auto bits = mask >> shift;
    return (juce::uint8) (((pixel & mask) >> shift) * 255u / bits);
}
} // namespace

juce::Image captureWindow (juce::Component& component)
{
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return {};

    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    juce::Image result;
    XWindowAttributes attributes {};
    XSync (display, False);
    if (XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable)
    {
        // XGetImage fails (a BadMatch the host's handler ignores) for a window partly off screen.
        if (auto* image = XGetImage (display, window, 0, 0, (unsigned int) attributes.width, (unsigned int) attributes.height,
                                     AllPlanes, ZPixmap))
        {
            result = juce::Image (juce::Image::RGB, attributes.width, attributes.height, false);
            juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < attributes.height; ++y)
                for (int x = 0; x < attributes.width; ++x)
                {
                    const auto p = XGetPixel (image, x, y);
                    pixels.setPixelColour (x, y, juce::Colour (channel (p, image->red_mask), channel (p, image->green_mask),
                                                               channel (p, image->blue_mask)));
                }
            XDestroyImage (image);
        }
    }
    XCloseDisplay (display);
    return result;
}
} // namespace jhost
