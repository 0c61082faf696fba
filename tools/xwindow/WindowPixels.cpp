/*
 * Reads one X window's pixels over its own display connection and returns them as opaque 32-bit
 * colours. The constructor requests redirection where the composite extension exists; read() then
 * fetches the window's off-screen pixmap, or else the window itself. Both ways end in one packed
 * array, filled by whole pixels or channel by channel.
 */
#include "WindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

namespace xwindow
{
namespace
{
/** The 8-bit channel of a pixel under an X colour mask. */
std::uint32_t channel (unsigned long pixel, unsigned long mask)
{
    // The loop below looks for a set bit and would not end on an empty mask.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const auto bits = mask >> shift;
    // Scales the field to 0..255: mask 0xf800 gives shift 11 and bits 31, so a field of 31 becomes
    // 255 and 16 becomes 131.
    return (std::uint32_t) (((pixel & mask) >> shift) * 255u / bits);
}
} // namespace

WindowPixels::WindowPixels (unsigned long window) : display (XOpenDisplay (nullptr)), handle (window)
{
    if (display == nullptr)
        return;
    int event = 0, error = 0;
    if (XCompositeQueryExtension (display, &event, &error))
    {
        XCompositeRedirectWindow (display, (::Window) handle, CompositeRedirectAutomatic);
        redirected = true;
    }
    // Waits until the server has handled the redirection, so that a window mapped afterwards
    // through another connection is already redirected.
    XSync (display, False);
}

WindowPixels::~WindowPixels()
{
    // Closing the connection ends the redirection.
    if (display != nullptr)
        XCloseDisplay (display);
}

WindowPixels::Picture WindowPixels::read()
{
    Picture picture;
    XWindowAttributes attributes {};
    if (display == nullptr)
        return picture;
    XSync (display, False);
    if (XGetWindowAttributes (display, (::Window) handle, &attributes) == 0 || attributes.map_state != IsViewable)
        return picture;

    const auto width = (unsigned) attributes.width, height = (unsigned) attributes.height;
    XImage* image = nullptr;
    if (redirected)
    {
        // Named afresh on each read, because the server gives the window a new pixmap when it is
        // mapped or resized, and an old name would keep the old contents.
        const auto pixmap = XCompositeNameWindowPixmap (display, (::Window) handle);
        image = XGetImage (display, pixmap, 0, 0, width, height, AllPlanes, ZPixmap);
        XFreePixmap (display, pixmap);
    }
    else
    {
        image = XGetImage (display, (::Window) handle, 0, 0, width, height, AllPlanes, ZPixmap);
    }
    if (image == nullptr)
        return picture;

    // A pixmap's image names no masks: a 24-bit visual keeps red, green and blue in the bytes
    // 2, 1 and 0 of each 32-bit pixel.
    const bool unnamed = image->red_mask == 0 && image->green_mask == 0 && image->blue_mask == 0;
    const unsigned long red = unnamed ? 0xff0000 : image->red_mask, green = unnamed ? 0xff00 : image->green_mask,
                        blue = unnamed ? 0xff : image->blue_mask;
    // In this layout a pixel already holds its colour as RRGGBB, so setting the top byte is
    // enough.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && red == 0xff0000 && green == 0xff00 && blue == 0xff;

    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.argb.resize ((size_t) width * height);
    auto* out = picture.argb.data();
    for (int y = 0; y < attributes.height; ++y)
    {
        if (direct)
        {
            // Rows start bytes_per_line apart, which may include padding beyond the width.
            const auto* row = reinterpret_cast<const std::uint32_t*> (image->data + y * image->bytes_per_line);
            for (int x = 0; x < attributes.width; ++x)
                *out++ = row[x] | 0xff000000u;
            continue;
        }
        for (int x = 0; x < attributes.width; ++x)
        {
            const auto p = XGetPixel (image, x, y);
            *out++ = 0xff000000u | (channel (p, red) << 16) | (channel (p, green) << 8) | channel (p, blue);
        }
    }
    XDestroyImage (image);
    return picture;
}
} // namespace xwindow
