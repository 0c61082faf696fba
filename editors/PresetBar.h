#pragma once

#include "framework/UserPresets.h"
#include "kit/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace ombrel
{
class BaseProcessor;

/** The preset strip of the editor header: the current program or user preset's name (a click
    opens the menu of factory programs and user presets by category), previous and next with
    wrap-around, and save through a small dialog. It works only through the processor's program
    and preset operations, each one undoable edit. Message thread. */
class PresetBar : public juce::Component,
                  public juce::ChangeListener
{
public:
    /** One selectable preset: a factory program (programIndex from 0, "Init" first) or a user
        preset file (programIndex -1). */
    struct Entry
    {
        juce::String name;
        int programIndex = -1;
        juce::File file;
    };

    /** Menu item ids: entry i is offered as i + 1. */
    enum MenuId
    {
        saveAsId = 10000,
        openFolderId = 10001
    };

    /** Shows the preset name and paints only its text. */
    class NameButton : public juce::Button
    {
    public:
        NameButton();
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
        bool layoutMode = false;
    };

    explicit PresetBar (BaseProcessor& processor);
    ~PresetBar() override;

    /** Switches to the layout header's centred arrangement, for good. */
    void useLayout();

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refresh(); }
    /** Shows the processor's preset name. */
    void refresh();

    /** The factory programs, then the user presets as listUserPresets orders them; fresh on
        every call. */
    std::vector<Entry> collectEntries() const;
    /** The menu for the entries: the "Factory" sub-menu, the user presets by category, "Save
        as..." and "Open preset folder". */
    juce::PopupMenu buildMenu (const std::vector<Entry>& entries) const;
    /** What choosing a menu item does; the entries are those the menu was built from. */
    void menuItemChosen (int result, const std::vector<Entry>& entries);

    /** The open save dialog, or null. */
    juce::AlertWindow* getSaveDialog() const noexcept { return dialog.getComponent(); }

private:
    void loadEntry (const Entry& entry);
    void step (int delta);
    void showMenu();
    void showSaveDialog();
    void saveDialogFinished (int result, juce::AlertWindow& window);

    BaseProcessor& processor;
    bool layoutMode = false;
    rv::IconButton previous { "prev", rv::IconButton::up };
    rv::IconButton next { "next", rv::IconButton::down };
    rv::IconButton save { "save", rv::IconButton::save };
    NameButton nameButton;
    juce::Component::SafePointer<juce::AlertWindow> dialog;
    bool menuOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBar)
};
} // namespace ombrel
