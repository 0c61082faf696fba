#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace xwindow
{
class WindowPixels;
}

namespace jhost
{
/** The component's window as the X server keeps it, read back through a connection of its own:
    the window and everything embedded in it, at the window's pixel size. Made once the component
    is on the desktop and before it is shown, the server keeps the window's pixels off the screen,
    so windows that other programs open over it do not show in the picture. Message thread. */
class WindowCapture
{
public:
    explicit WindowCapture (juce::Component& component);
    ~WindowCapture();

    /** What the window shows now; null when it is not shown or cannot be read. */
    juce::Image read();

private:
    std::unique_ptr<xwindow::WindowPixels> pixels;
};
} // namespace jhost
