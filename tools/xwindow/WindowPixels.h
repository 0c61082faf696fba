#pragma once

#include <cstdint>
#include <vector>

typedef struct _XDisplay Display;

namespace xwindow
{
/** The pixels of one X window, kept by the server in an off-screen pixmap of their own
    (composite redirection), so that they read back as the window paints them whatever covers
    it. Redirect before the window is mapped, so that the pixmap holds every paint. Without the
    composite extension the window is read where it lies on the screen, covered parts included.
    A connection of its own to the server named by DISPLAY; any thread, one at a time. */
class WindowPixels
{
public:
    explicit WindowPixels (unsigned long window);
    ~WindowPixels();

    WindowPixels (const WindowPixels&) = delete;
    WindowPixels& operator= (const WindowPixels&) = delete;

    /** True when the window's pixels are kept off the screen. */
    bool isRedirected() const { return redirected; }

    struct Picture
    {
        int width = 0, height = 0;
        std::vector<std::uint32_t> argb; ///< 0xffRRGGBB, row by row
    };

    /** What the window shows now, at its size; empty when it is not mapped or cannot be read
        (a window partly off the screen, when it is not redirected). */
    Picture read();

    /** The connection, for requests of the caller's own (XTEST key presses, say). */
    Display* connection() const { return display; }

private:
    Display* display = nullptr;
    unsigned long handle = 0;
    bool redirected = false;
};
} // namespace xwindow
