#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit_testing
{
/** Moves the desktop's pointer with Desktop::setMousePosition and sends the move to the X
    server at once: JUCE 7.0.5 leaves the warp in Xlib's output queue, where it waits for the
    next request that happens to flush it (and a round trip then reads the motion events into
    Xlib's queue, where JUCE, waiting for its connection to become readable, never sees them).
    Message thread. */
void movePointer (juce::Point<int> screenPosition);
} // namespace kit_testing
