#pragma once

#include "tests/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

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

    /** Moves the mouse over the point of a component in a shown window as the window system
        reports a move, through the window's peer; the display's own pointer, which other test
        processes on the display may move, stays where it is. False when the component has no
        window. */
    static bool hover (juce::Component& component, juce::Point<int> local)
    {
        auto* peer = component.getPeer();
        if (peer == nullptr)
            return false;
        const auto at = peer->getComponent().getLocalPoint (&component, local).toFloat();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        return true;
    }

    /** A key pressed in the component's window, as the window system delivers it. */
    static bool pressKey (juce::Component& component, const juce::KeyPress& key)
    {
        auto* peer = component.getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }

    /** Opens a popup menu from a component in a focused window and returns the menu's window, or
        null. JUCE dismisses the menus of a process that holds no focus, and other test processes
        open windows on the same display, so an open that lost its focus is tried again. */
    static juce::Component* openMenu (juce::Component& owner, const std::function<void()>& open)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            if (! focus (owner))
                continue;
            open();
            juce::Component* menu = nullptr;
            const auto shown = [&]
            {
                for (int i = 0; i < desktop.getNumComponents() && menu == nullptr; ++i)
                    if (auto* c = desktop.getComponent (i); c != owner.getTopLevelComponent() && c->isShowing())
                        menu = c;
                return menu != nullptr;
            };
            if (testsupport::pumpUntil (shown, 500))
                return menu;
            juce::PopupMenu::dismissAllActiveMenus();
            testsupport::drainMessages();
        }
        return nullptr;
    }

private:
    juce::Component& content;
};
} // namespace kit_testing
