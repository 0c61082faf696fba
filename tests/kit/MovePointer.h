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

/** Holds the display's pointer and screen corner for one test: a test in another process on
    the same display that takes it too waits until this one lets go, so neither moves the
    pointer off the other's window nor opens a window over it. */
class PointerLock
{
public:
    PointerLock();
    ~PointerLock();

private:
    int file = -1;

    JUCE_DECLARE_NON_COPYABLE (PointerLock)
};
} // namespace kit_testing
