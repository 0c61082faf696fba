// The product editor's sample commands on the product's processor with a library of its own:
// the source bar's buttons, the sample menu as built and as chosen from, and the "Load sample"
// dialog.
#include "tests/editors/vantrel/ProductFixture.h"
#include "tests/kit/DesktopWindow.h"

#include "editors/FolderOpener.h"
#include "editors/vantrel/SampleCommands.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
using vantrel::SampleCommands;

/** Every entry of the menu, one line each, sub-menus indented: "id text", then "off" when
    disabled and "ticked" when ticked; a separator is "---". */
void describe (const juce::PopupMenu& menu, juce::StringArray& lines, const juce::String& indent = {})
{
    // The iterator stays on this menu's own level, so sub-menus are reached only through the
    // recursive call below, which indents them by two more spaces.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // A separator has neither a useful id nor text, so it is written out and skipped before
        // those are read. None of the expected lists in the tests holds one, so an added separator
        // fails the comparison.
        if (item.isSeparator)
        {
            lines.add (indent + "---");
            continue;
        }
        // A sub-menu's header gets "sub" in place of its item id, so the expected lists don't
        // depend on what id a header carries.
        auto line = indent + (item.subMenu != nullptr ? juce::String ("sub") : juce::String (item.itemID)) + " " + item.text;
        if (! item.isEnabled)
            line << " off";
        if (item.isTicked)
            line << " ticked";
        lines.add (line);
        if (item.subMenu != nullptr)
            describe (*item.subMenu, lines, indent + "  ");
    }
}

// Puts a SampleCommands on the fixture's processor and calls its handlers directly, with no menu
// shown and no mouse. A library item's id is firstLibraryItem plus the file's index in a snapshot,
// so the menu and the choice must be given the same file list to agree.
class SampleCommandsTest : public producttesting::ProductFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the processor is dereferenced on the next line.
        ProductFixture::SetUp();
        commands = std::make_unique<SampleCommands> (*processor, owner);
    }

    void TearDown() override
    {
        // The commands go before the base tears down, while the processor they were built on is
        // still there.
        commands.reset();
        ProductFixture::TearDown();
    }

    // Takes a new snapshot at each call, so files added or deleted since the last call show up in
    // the lines.
    juce::StringArray menuLines()
    {
        juce::StringArray lines;
        describe (commands->buildMenu (commands->librarySnapshot()), lines);
        return lines;
    }

    // Resolves the id against the library as it is now, not as an earlier menu showed it. A test
    // that needs the older list has to call onMenuResult with its own snapshot.
    void choose (int id) { commands->onMenuResult (id, commands->librarySnapshot()); }

    // Declared before the commands that are given it, so it is also destroyed after them.
    juce::Component owner;
    std::unique_ptr<SampleCommands> commands;
};


// Ids follow the snapshot's order, which ignores case: bass/x is 1000, then Drums/kick,
// Drums/snare and loop. The groups are listed with capitals first, so bass comes last and still
// holds 1000. An id therefore can't be worked out from a place in the menu.
TEST_F (SampleCommandsTest, TheMenuGroupsTheLibraryByFolderAndTicksTheCurrentFileIgnoringCase)
{
    // The whole path is upper-cased, which need not name a real file on a case-sensitive disk. The
    // tick has to come from comparing the requested path with the library's, whether or not
    // anything loads.
    processor->loadSampleFile (juce::File (path ("Drums/snare.wav").toUpperCase()), false);
    const juce::StringArray expected { "1 Load sample...",
                                       "sub Library",
                                       "  sub Drums",
                                       "    1001 kick",
                                       "    1002 snare ticked",
                                       "  sub Uncategorised",
                                       "    1003 loop",
                                       "  sub bass",
                                       "    1000 x",
                                       "3 Open library folder",
                                       "4 Clear sample" };
    EXPECT_EQ (menuLines(), expected);
}

TEST_F (SampleCommandsTest, WithoutAPathOrLibraryItemsAreDisabledAndLiveModeOffersTheSwitch)
{
    // With the folder gone the snapshot is empty, which disables the Library entry instead of
    // leaving it out.
    ASSERT_TRUE (library.deleteRecursively());
    setLive (true);
    // Clear is off because no sample path is set. Entry 5 is there only because the source is
    // Live; the list in the test above doesn't have it.
    const juce::StringArray expected { "1 Load sample...", "sub Library off", "3 Open library folder", "4 Clear sample off",
                                       "5 Switch to Sample source" };
    EXPECT_EQ (menuLines(), expected);

    // A library that is a file lists nothing either.
    ASSERT_TRUE (library.replaceWithText ("not a folder"));
    EXPECT_EQ (menuLines(), expected);
}

TEST_F (SampleCommandsTest, SourceBarButtonsStepClearAndKeepTheSource)
{
    // One press of a source bar button: the sample path and source before it, and the path
    // expected after it. An empty path means no sample.
    struct Case
    {
        const char* item;
        juce::String from;
        bool live;
        juce::String to;
    };
    const auto stranger = outside.file ("elsewhere.wav").getFullPathName();
    // The stepping order is bass/x, Drums/kick, Drums/snare, loop, and it wraps: "next" from snare
    // gives loop, "prev" from bass/x goes round to loop. A path that isn't in the list, or none,
    // enters at the first file for "next".
    const Case cases[] = {
        { "clear", path ("loop.wav"), true, {} }, // the sample goes, the source stays Live
        { "next", stranger, false, path ("bass/x.wav") }, // from outside: the first file
        { "prev", stranger, false, path ("loop.wav") },   // and the last
        { "next", {}, true, path ("bass/x.wav") },
        { "next", path ("Drums/snare.wav"), false, path ("loop.wav") },
        { "prev", path ("bass/x.wav"), false, path ("loop.wav") },
    };
    for (const auto& c : cases)
    {
        processor->loadSampleFile (juce::File (c.from), false);
        // Set after the load, so the case starts from this source whatever the load did to it.
        setLive (c.live);
        commands->onSourceCommand (c.item);
        EXPECT_EQ (processor->getSamplePath(), c.to) << c.item << " from " << c.from;
        // The source reads 1 for Live and 0 for Sample. Stepping leaves it alone, unlike choosing
        // a library item from the menu, which switches to Sample.
        EXPECT_EQ (source(), c.live ? 1.0f : 0.0f) << c.item;
    }
}

TEST_F (SampleCommandsTest, StepsInAOneFileLibraryReloadItAndInAnEmptyOneDoNothing)
{
    // These three are everything the fixture's library holds, so it is empty until only.wav is
    // written.
    for (const auto* name : { "Drums", "bass", "loop.wav" })
        ASSERT_TRUE (libraryFile (name).deleteRecursively());
    processor->loadSampleFile (libraryFile ("Drums/kick.wav"), false); // gone now
    ASSERT_TRUE (samplefixtures::writeTone (libraryFile ("only.wav"), 480));
    loadAndWait (libraryFile ("only.wav"));

    commands->onSourceCommand ("next");
    // The path is the same before and after, so only the loading state shows that the step wrapped
    // round to the one file and loaded it again. It is read before waiting, while the load is
    // still pending.
    EXPECT_TRUE (processor->isLoading()); // loaded again
    EXPECT_EQ (processor->getSamplePath(), path ("only.wav"));
    ASSERT_TRUE (samplefixtures::waitForLoader());

    // Empties the library while the processor still has the deleted file's path; neither button
    // may change that path or add an undo entry.
    ASSERT_TRUE (libraryFile ("only.wav").deleteFile());
    for (const auto* item : { "next", "prev" })
    {
        const int before = processor->getHistorySize();
        commands->onSourceCommand (item);
        EXPECT_EQ (processor->getSamplePath(), path ("only.wav")) << item;
        EXPECT_EQ (processor->getHistorySize(), before) << item;
    }
}

TEST_F (SampleCommandsTest, ALibraryItemLoadsItsFileAndSwitchesToSample)
{
    // Starts in Live so that the switch to Sample can be seen.
    setLive (true);
    choose (SampleCommands::firstLibraryItem + 2);
    EXPECT_EQ (processor->getSamplePath(), path ("Drums/snare.wav"));
    EXPECT_EQ (source(), 0.0f);
    // Loading finishes in the background, so the error text says something about this load only
    // after the wait.
    ASSERT_TRUE (samplefixtures::waitForLoader());
    EXPECT_EQ (processor->getLoadError(), "");

    // A file deleted between the menu and the choice is reported, not loaded.
    const auto snapshot = commands->librarySnapshot();
    ASSERT_TRUE (libraryFile ("loop.wav").deleteFile());
    commands->onMenuResult (SampleCommands::firstLibraryItem + 3, snapshot);
    EXPECT_EQ (processor->getLoadError(), "Missing file: loop.wav");
    // The snare loaded above is gone as well: a failed choice leaves no sample rather than the
    // previous one.
    EXPECT_EQ (processor->getCurrentSample(), nullptr);
}

TEST_F (SampleCommandsTest, UnknownIdsDoNothing)
{
    // A loaded sample and the Live source give every wrong action something to change: a load, a
    // clear or a switch would each show.
    loadAndWait (libraryFile ("loop.wav"));
    setLive (true);
    const int entries = processor->getHistorySize();
    // 0 is what JUCE reports for a dismissed menu. 2, 6 and 999 fall between or beside the ids in
    // use, and index 4 is one past the last of the four files. At INT_MIN, subtracting
    // firstLibraryItem before checking the range would overflow.
    for (const int id : { 0, -1, 2, 6, 999, SampleCommands::firstLibraryItem + 4, SampleCommands::firstLibraryItem + 5000, INT_MAX,
                          INT_MIN })
    {
        choose (id);
        EXPECT_EQ (processor->getSamplePath(), path ("loop.wav")) << id;
        EXPECT_EQ (source(), 1.0f) << id;
        EXPECT_EQ (processor->getHistorySize(), entries) << id;
    }
    // Nor may an unknown id open the "Load sample" dialog.
    EXPECT_EQ (commands->getDialog(), nullptr);
}

TEST_F (SampleCommandsTest, TheSwitchIsOneUndoStepAndClearKeepsTheSource)
{
    loadAndWait (libraryFile ("loop.wav"));
    setLive (true);

    choose (SampleCommands::switchToSampleSource);
    EXPECT_EQ (source(), 0.0f);
    // One undo must bring Live back and leave the sample alone, so the switch is recorded as a
    // step separate from the load.
    processor->undo();
    EXPECT_EQ (source(), 1.0f);
    EXPECT_EQ (processor->getSamplePath(), path ("loop.wav"));
    processor->redo();
    EXPECT_EQ (source(), 0.0f);
    // Back to Live, so that the clear below has a source it could wrongly change.
    processor->undo();

    choose (SampleCommands::clearSample);
    EXPECT_EQ (processor->getSamplePath(), "");
    EXPECT_EQ (source(), 1.0f);
}

TEST_F (SampleCommandsTest, OpenLibraryFolderCreatesItAndHandsItToTheOpener)
{
    ASSERT_TRUE (library.deleteRecursively());
    // The opener is shared by the whole program, so it is kept here and put back at the end. The
    // replacement refers to a local array and must not outlive this test.
    const auto original = ombrel::folderOpener();
    juce::Array<juce::File> opened;
    ombrel::folderOpener() = [&opened] (const juce::File& f)
    {
        opened.add (f);
        return true;
    };

    choose (SampleCommands::openLibraryFolder);
    EXPECT_TRUE (library.isDirectory());
    EXPECT_EQ (opened, juce::Array<juce::File> { library });

    // A library path that is a file cannot be made a folder: nothing opens.
    ASSERT_TRUE (library.deleteRecursively());
    ASSERT_TRUE (library.replaceWithText ("in the way"));
    choose (SampleCommands::openLibraryFolder);
    // Still only the first call's entry.
    EXPECT_EQ (opened.size(), 1);

    ombrel::folderOpener() = original;
}

TEST_F (SampleCommandsTest, ALargeLibraryListsAndStepsEveryFile)
{
    // The files are created empty: listing and stepping go by name and never need their audio.
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE (libraryFile ("many/f" + juce::String (i).paddedLeft ('0', 4) + ".wav").create());
    const auto snapshot = commands->librarySnapshot();
    // The 2000 new files and the fixture's four.
    ASSERT_EQ (snapshot.size(), 2004u);

    int items = 0, last = 0;
    // A std::function, so that the lambda can call itself for each sub-menu. Only ids from
    // firstLibraryItem up are counted, which leaves out the fixed commands.
    std::function<void (const juce::PopupMenu&)> count = [&] (const juce::PopupMenu& menu)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().subMenu != nullptr)
                count (*it.getItem().subMenu);
            else if (it.getItem().itemID >= SampleCommands::firstLibraryItem)
                ++items, last = std::max (last, it.getItem().itemID);
    };
    count (commands->buildMenu (snapshot));
    EXPECT_EQ (items, 2004);
    // The highest id matching the count shows that the ids run on across sub-menus without a gap
    // at the end: index 2003 is the last of 2004.
    EXPECT_EQ (last, SampleCommands::firstLibraryItem + 2003);

    choose (SampleCommands::firstLibraryItem + 2003);
    EXPECT_EQ (processor->getSamplePath(), snapshot.back().getFullPathName());
    commands->onSourceCommand ("next");
    EXPECT_EQ (processor->getSamplePath(), snapshot.front().getFullPathName());
    // Lets the background load finish before the fixture is torn down.
    ASSERT_TRUE (samplefixtures::waitForLoader());
}

TEST_F (SampleCommandsTest, TheDialogTakesOnlyAnExistingFile)
{
    setLive (true);
    // A folder with an audio file's name, so a check of the extension alone would let it through.
    ASSERT_TRUE (outside.file ("folder.wav").createDirectory());
    // The empty File is what a cancelled chooser returns.
    for (const auto& file : { juce::File(), outside.file ("folder.wav"), outside.file ("missing.wav") })
    {
        commands->onChosenFile (file);
        EXPECT_EQ (processor->getSamplePath(), "") << file.getFullPathName();
        EXPECT_EQ (source(), 1.0f);
    }
    commands->onChosenFile (libraryFile ("loop.wav"));
    EXPECT_EQ (processor->getSamplePath(), path ("loop.wav"));
    EXPECT_EQ (source(), 0.0f);
}

TEST_F (SampleCommandsTest, TheDialogStartsInTheSamplesFolderElseTheLibrary)
{
    ASSERT_TRUE (library.deleteRecursively());
    EXPECT_EQ (commands->dialogFolder(), library); // also when it does not exist

    const auto kit = outside.file ("kit");
    ASSERT_TRUE (samplefixtures::writeTone (kit.getChildFile ("a.wav"), 480));
    processor->loadSampleFile (kit.getChildFile ("a.wav"), false);
    EXPECT_EQ (commands->dialogFolder(), kit);

    // The loader must be done with the file before its folder is deleted.
    ASSERT_TRUE (samplefixtures::waitForLoader());
    ASSERT_TRUE (kit.deleteRecursively());
    // The sample path still points into the deleted folder, so the choice depends on the folder
    // existing and not just on a path being set.
    EXPECT_EQ (commands->dialogFolder(), library);

    juce::ValueTree extra ("EXTRA");
    extra.setProperty ("sample", "C:\\Loops\\kick.wav", nullptr);
    processor->readExtraState (extra);
    EXPECT_EQ (commands->dialogFolder(), library);
}

// Depth first: each child is tested before its own children are searched, and the parent itself is
// never tested. Gives nullptr when nothing matches.
template <typename T>
T* findInside (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<T*> (child))
            return match;
        if (auto* inner = findInside<T> (*child))
            return inner;
    }
    return nullptr;
}

TEST_F (SampleCommandsTest, JucesOwnDialogOpensOnceInTheFolderAndClosesWithItsOwner)
{
    if (! kit_testing::hasDisplay())
        GTEST_SKIP() << "needs an X display";
    // A native dialog runs outside JUCE's component tree, where the search for the browser below
    // couldn't find it.
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "zenity or kdialog is installed: the dialog is theirs";

    // Without a sample in the library; then in the sample's folder, the first dialog closing.
    for (int round = 0; round < 2; ++round)
    {
        if (round == 1)
            loadAndWait (libraryFile ("Drums/kick.wav"));
        // The second round browses with the first dialog still open, so a count of one means the
        // old dialog was closed and the new root means it wasn't merely reused as it was.
        commands->browse();
        testsupport::pumpMessages (50);
        const auto boxes = producttesting::openDialogs();
        ASSERT_EQ (boxes.size(), 1) << "round " << round;
        EXPECT_EQ (boxes[0]->getName(), "Load sample");
        auto* browser = findInside<juce::FileBrowserComponent> (*boxes[0]);
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getRoot(), round == 0 ? library : libraryFile ("Drums"));
    }

    // Destroying the commands has to take the open dialog along, without treating that as a
    // choice: the sample stays kick.wav.
    commands.reset();
    testsupport::pumpMessages (50);
    EXPECT_TRUE (producttesting::openDialogs().isEmpty());
    EXPECT_EQ (processor->getSamplePath(), path ("Drums/kick.wav"));
}
} // namespace
