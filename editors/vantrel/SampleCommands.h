#pragma once

#include "engine/VantrelProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace vantrel
{
/** The product editor's sample commands: the source bar's buttons, the sample menu and the
    "Load sample" dialog. Every sample change goes through the processor's loadSampleFile or
    stepSample. The owner (the editor) owns this object: menu and dialog results that arrive
    after the owner is gone do nothing. Message thread. */
class SampleCommands
{
public:
    /** The sample menu's item ids; library file i of the menu's list is firstLibraryItem + i. */
    enum MenuId
    {
        loadSample = 1,
        openLibraryFolder = 3,
        clearSample = 4,
        switchToSampleSource = 5,
        firstLibraryItem = 1000
    };

    /** The menu takes the owner's look-and-feel. */
    SampleCommands (VantrelProcessor& processor, juce::Component& owner);
    /** Closes an open dialog. */
    ~SampleCommands();

    /** A source-bar button: "clear", "load", "name", "prev"; any other steps to the next file. */
    void onSourceCommand (const juce::String& item);

    /** Opens the "Load sample" dialog, closing one still open. */
    void browse();
    /** The folder of the requested sample when it exists, else the library folder. */
    juce::File dialogFolder() const;
    /** The dialog's result: an existing file (not a folder) loads and switches to Sample. */
    void onChosenFile (const juce::File& file);
    /** The open dialog, null when none was opened. */
    juce::FileChooser* getDialog() const noexcept { return fileChooser.get(); }

    /** Rescans the library and shows the menu of its files at menuTarget. */
    void menu();
    /** The component the menu opens at (the zone waveform in the editor); null: the pointer. */
    juce::Component* menuTarget = nullptr;
    /** The library's files now (after a rescan): the list a menu's ids refer to. */
    std::vector<juce::File> librarySnapshot();
    /** The menu of a library snapshot: "Load sample...", the "Library" groups, "Open library
        folder", "Clear sample" and, in Live mode, "Switch to Sample source". */
    juce::PopupMenu buildMenu (const std::vector<juce::File>& snapshot) const;
    /** A menu result for the snapshot the menu was built of; 0 (dismissed) and unknown ids do
        nothing. */
    void onMenuResult (int id, const std::vector<juce::File>& snapshot);

    /** Sets "source" to Sample as one undoable edit. */
    void switchSourceToSample();

    using OwnerPointer = juce::Component::SafePointer<juce::Component>;
    /** The menu's asynchronous result: onMenuResult while the owner (and so the commands) lives,
        else nothing. */
    static void menuChosen (const OwnerPointer& owner, SampleCommands* commands, int id, const std::vector<juce::File>& snapshot);
    /** The dialog's asynchronous result: onChosenFile while the owner lives, else nothing. */
    static void dialogChosen (const OwnerPointer& owner, SampleCommands* commands, const juce::File& file);

private:
    VantrelProcessor& processor;
    juce::Component& owner;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE (SampleCommands)
};
} // namespace vantrel
