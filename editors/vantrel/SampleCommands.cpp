/*
 * Turns source-bar buttons, menu picks and dialog results into calls on the processor. The menu
 * and the dialog both answer later: the call that opens one returns at once, and the result comes
 * back through a static function that checks the owner before it touches the commands. The menu's
 * callback also carries the file list the menu was built from, because the library ids are
 * positions in that list.
 */
#include "editors/vantrel/SampleCommands.h"

#include "editors/FolderOpener.h"
#include "editors/vantrel/SourceStatus.h"
#include "engine/SamplePaths.h"
#include "framework/BrandFolders.h"
#include "framework/SampleLibrary.h"

#include <map>

namespace vantrel
{
SampleCommands::SampleCommands (VantrelProcessor& p, juce::Component& ownerComponent)
    : processor (p), owner (ownerComponent)
{
}

SampleCommands::~SampleCommands()
{
    fileChooser.reset();
}

void SampleCommands::onSourceCommand (const juce::String& item)
{
    if (item == "clear")
        processor.loadSampleFile ({}, false);
    else if (item == "load")
        browse();
    else if (item == "name")
        menu();
    else
        processor.stepSample (item == "prev" ? -1 : 1);
}

juce::File SampleCommands::dialogFolder() const
{
    const auto path = processor.getSamplePath();
    // juce::File expects an absolute path, so the test comes before one is built from the stored
    // text.
    if (isFullSamplePath (path))
        if (const auto folder = juce::File (path).getParentDirectory(); folder.isDirectory())
            return folder;
    return ombrel::sampleLibraryFolder();
}

void SampleCommands::browse()
{
    // The old dialog closes with its chooser.
    fileChooser = std::make_unique<juce::FileChooser> ("Load sample", dialogFolder(), ombrel::SampleLibrary::patterns, true);
    // The callback holds a bare this, which may dangle by the time it runs; the safe pointer
    // captured beside it becomes null when the owner is deleted and tells the two cases apart.
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this, safe = OwnerPointer (&owner)] (const juce::FileChooser& chooser)
                              { dialogChosen (safe, this, chooser.getResult()); });
}

void SampleCommands::dialogChosen (const OwnerPointer& ownerPointer, SampleCommands* commands, const juce::File& file)
{
    // The commands pointer may be used only after this test. The function is static so that
    // nothing is called on the object before it.
    if (ownerPointer != nullptr)
        commands->onChosenFile (file);
}

void SampleCommands::menuChosen (const OwnerPointer& ownerPointer, SampleCommands* commands, int id,
                                 const std::vector<juce::File>& snapshot)
{
    if (ownerPointer != nullptr)
        commands->onMenuResult (id, snapshot);
}

void SampleCommands::onChosenFile (const juce::File& file)
{
    // A cancelled dialog yields an empty File, which does not exist, so cancelling keeps the
    // current sample.
    if (file.existsAsFile())
        processor.loadSampleFile (file, true);
}

std::vector<juce::File> SampleCommands::librarySnapshot()
{
    processor.library.rescan();
    return processor.library.getFiles();
}

juce::PopupMenu SampleCommands::buildMenu (const std::vector<juce::File>& snapshot) const
{
    const auto folder = processor.library.getFolder();
    const auto current = processor.getSamplePath();

    // Byte order of the group names.
    std::map<juce::String, juce::PopupMenu> groups;
    // Ids follow the position in the snapshot, not in the submenu: snapshot[3] gets 1003 whichever
    // group it lands in.
    for (size_t i = 0; i < snapshot.size(); ++i)
    {
        const auto& file = snapshot[i];
        const auto parent = file.getParentDirectory();
        // Files directly in the library folder have no group of their own. Deeper ones are grouped
        // by their whole relative path, so nested folders become one flat level of submenus.
        const auto group = parent.getFullPathName().equalsIgnoreCase (folder.getFullPathName())
                               ? juce::String ("Uncategorised")
                               : parent.getRelativePathFrom (folder);
        groups[group].addItem (firstLibraryItem + (int) i, sampleDisplayName (file.getFullPathName()), true,
                               file.getFullPathName().equalsIgnoreCase (current));
    }

    juce::PopupMenu library;
    for (auto& [name, items] : groups)
        library.addSubMenu (name, items);

    juce::PopupMenu menu;
    menu.addItem (loadSample, "Load sample...");
    menu.addSubMenu ("Library", library, ! snapshot.empty());
    menu.addItem (openLibraryFolder, "Open library folder");
    menu.addItem (clearSample, "Clear sample", current.isNotEmpty());
    if (isLiveSource (processor))
        menu.addItem (switchToSampleSource, "Switch to Sample source");
    return menu;
}

void SampleCommands::menu()
{
    // The menu is built before the list moves into the callback, so a rescan while the menu is
    // open cannot shift what its ids mean.
    auto snapshot = librarySnapshot();
    auto popup = buildMenu (snapshot);
    popup.setLookAndFeel (&owner.getLookAndFeel());
    popup.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (menuTarget),
                         [this, safe = OwnerPointer (&owner), snapshot = std::move (snapshot)] (int id)
                         { menuChosen (safe, this, id, snapshot); });
}

void SampleCommands::onMenuResult (int id, const std::vector<juce::File>& snapshot)
{
    switch (id)
    {
        case loadSample:
            browse();
            return;
        case openLibraryFolder:
        {
            const auto folder = ombrel::sampleLibraryFolder();
            folder.createDirectory(); // a failure leaves the folder unopened
            if (folder.isDirectory())
                ombrel::openFolder (folder);
            return;
        }
        case clearSample:
            processor.loadSampleFile ({}, false);
            return;
        case switchToSampleSource:
            switchSourceToSample();
            return;
        default:
            break;
    }

    // With three files 1000 to 1002 load and 1003 is ignored; a dismissed menu's 0 fails the first
    // test. The 64-bit types let the signed id be compared with the list's size.
    if (id >= firstLibraryItem && (juce::int64) id - firstLibraryItem < (juce::int64) snapshot.size())
        processor.loadSampleFile (snapshot[(size_t) (id - firstLibraryItem)], true);
}

void SampleCommands::switchSourceToSample()
{
    processor.performEdit ([this]
    {
        if (auto* source = processor.getParameter ("source"))
        {
            // The gesture brackets the change for the host, as a user's drag would; 0 lies on the
            // Sample side of the 0.5 threshold isLiveSource reads.
            source->beginChangeGesture();
            source->setValueNotifyingHost (0.0f);
            source->endChangeGesture();
        }
    });
}
} // namespace vantrel
