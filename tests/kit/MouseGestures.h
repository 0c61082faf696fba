/*
 * Feeds hand-built mouse events to one component by calling its handlers directly, without going
 * through the message loop. A press records position, time and click count, and later drags and
 * the release build their events from that record, so a press has to come first. The component is
 * held by reference and must outlive this object.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit_testing
{
/** Mouse events of the desktop's main mouse source, sent straight to a component's handlers as
    JUCE would deliver them: a press, drags relative to it, and the release. */
class MouseGestures
{
public:
    explicit MouseGestures (juce::Component& target) : component (target) {}

    void press (juce::Point<float> at, juce::ModifierKeys::Flags modifiers, int clickCount = 1)
    {
        downAt = at;
        downTime = juce::Time::getCurrentTime();
        clicks = clickCount;
        // Clears the flag a drag in the previous gesture may have left set.
        dragged = false;
        component.mouseDown (event (at, modifiers | juce::ModifierKeys::leftButtonModifier));
    }

    void dragBy (float dx, float dy, juce::ModifierKeys::Flags modifiers)
    {
        // Set before the event is built, because event() copies the flag into it.
        dragged = true;
        // The offset counts from the press, not from the last drag: after a press at (10, 10),
        // calling dragBy (5, 0) twice gives (15, 10) both times.
        component.mouseDrag (event (downAt.translated (dx, dy), modifiers | juce::ModifierKeys::leftButtonModifier));
    }

    void release (juce::ModifierKeys::Flags modifiers)
    {
        // The release carries the press point even after a drag, and no left button flag is added,
        // since the button is up by then.
        component.mouseUp (event (downAt, modifiers));
    }

    void doubleClick (juce::Point<float> at, juce::ModifierKeys::Flags modifiers)
    {
        component.mouseDoubleClick (event (at, modifiers | juce::ModifierKeys::leftButtonModifier));
    }

    /** A double-click as JUCE delivers it: press, release, press, double-click, release. */
    void fullDoubleClick (juce::Point<float> at, juce::ModifierKeys::Flags modifiers)
    {
        press (at, modifiers, 1);
        release (modifiers);
        press (at, modifiers, 2);
        doubleClick (at, modifiers);
        release (modifiers);
    }

private:
    juce::MouseEvent event (juce::Point<float> at, int modifiers) const
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (modifiers),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &component, &component, juce::Time::getCurrentTime(),
                                 downAt, downTime, clicks, dragged);
    }

    juce::Component& component;
    juce::Point<float> downAt;
    juce::Time downTime;
    int clicks = 1;
    bool dragged = false;
};
} // namespace kit_testing
