#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace jhost
{
/** What the X server shows of the component's window, read back through a connection of its
    own: the window and everything embedded in it, at the window's pixel size. Null when the
    component has no window or the window is not wholly on the screen. Message thread. */
juce::Image captureWindow (juce::Component& component);
} // namespace jhost
