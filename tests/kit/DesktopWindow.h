#pragma once

#include "tests/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace kit_testing
{
/** Whether there is a display to open windows on (the tests run under xvfb-run). */
inline bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** A component in a window of its own, for what only a real window has: keyboard focus, menus. */
class DesktopWindow
{
public:
    DesktopWindow (juce::Component& contentToShow, juce::Rectangle<int> bounds) : content (contentToShow)
    {
        content.setBounds (bounds);
        content.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        content.setVisible (true);
        testsupport::pumpMessages (60);
    }

    ~DesktopWindow()
    {
        content.removeFromDesktop();
        testsupport::drainMessages();
    }

    /** Gives the component the keyboard focus; true when it has it. */
    static bool focus (juce::Component& component)
    {
        component.setWantsKeyboardFocus (true);
        for (int attempt = 0; attempt < 20 && ! component.hasKeyboardFocus (false); ++attempt)
        {
            component.grabKeyboardFocus();
            testsupport::pumpMessages (10);
        }
        return component.hasKeyboardFocus (false);
    }

private:
    juce::Component& content;
};
} // namespace kit_testing
