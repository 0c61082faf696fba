// The preset strip: stepping with wrap-around, the menu of programs and user presets and its
// commands chosen in the open menu, the save dialog, and what they do when presets on disk are
// odd or gone.
#include "editors/GenericEditor.h"
#include "editors/PresetBar.h"
#include "framework/BrandFolders.h"
#include "editors/FolderOpener.h"
#include "framework/UserPresets.h"
#include "tests/editors/EditorTesting.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
using editor_testing::click;
using editor_testing::findChild;

// A bar on a processor with the programs Init, Warm and Bright, and a home folder of its own for
// the presets the tests write.
class PresetBarTest : public ::testing::Test
{
protected:
    // Some tests delete the preset folder with all it holds, so the folder must lie in the
    // temporary home. A fatal failure in SetUp keeps the test's body from running, and the real
    // presets stay untouched.
    void SetUp() override { ASSERT_TRUE (ombrel::userPresetFolder().isAChildOf (home.dir)); }

    /** A user preset of the current sound under the name and category. */
    juce::File savePreset (const juce::String& name, const juce::String& category = "User")
    {
        // Kept and put back after saving, so that a preset made here does not become the current
        // one behind the test's back.
        const auto previous = processor->getPresetName();
        EXPECT_TRUE (ombrel::saveUserPreset (*processor, name, category)) << name;
        processor->setPresetName (previous);
        // Name and category are both compared, because two categories may hold presets of one
        // name. The file comes from the list itself, so the preset is known to be found there too.
        for (const auto& preset : ombrel::listUserPresets())
            if (preset.name == name && preset.category == category)
                return preset.file;
        return {};
    }

    // The order matters: the home is in place before the processor and the bar are made, and it
    // goes last. The bar is built on the processor and is destroyed before it.
    testsupport::TemporaryHome home;
    std::unique_ptr<testsupport::TestProcessor> processor = editor_testing::programProcessor ({ "Warm", "Bright" });
    ombrel::PresetBar bar { *processor };
};

/** Every item of the menu, sub-menus flattened after their parent, as text. */
std::vector<juce::String> describe (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    std::vector<juce::String> lines;
    // The iterator stays on one level and the recursion below goes into the sub-menus, which is
    // how each level gets its indent. The first item is reached by calling next(), so nothing may
    // be read before that.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        juce::String line = indent;
        if (item.isSectionHeader)
            line << "[" << item.text << "]";
        else if (item.isSeparator)
            line << "---";
        else
            line << item.itemID << " " << item.text << (item.isTicked ? " *" : "");
        // The parent goes in before its children, so the lines read from top to bottom as the menu
        // does. A parent cannot be chosen and shows the id 0.
        lines.push_back (line);
        if (item.subMenu != nullptr)
            for (const auto& inner : describe (*item.subMenu, indent + "  "))
                lines.push_back (inner);
    }
    return lines;
}

struct StepCase
{
    const char* from;
    const char* button;
    const char* to;
};

TEST_F (PresetBarTest, StepsWrapAroundThroughProgramsAndUserPresets)
{
    savePreset ("Octave Rain");
    // Entries: Init, Warm, Bright, Octave Rain.
    const StepCase cases[] = {
        { "no such preset", "next", "Warm" },    // unmatched counts as the first entry
        { "no such preset", "prev", "Octave Rain" },
        { "Bright", "next", "Octave Rain" },     // past the programs into the user presets
        { "Octave Rain", "next", "Init" },       // and round again
        { "Init", "prev", "Octave Rain" },
        { "Warm", "prev", "Init" },
    };
    // With the four entries at 0 to 3, next from Octave Rain goes from 3 to 0, which is Init, and
    // prev from Init goes from 0 to 3. A name that matches none starts at 0, hence Warm after it
    // and Octave Rain before it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " " + c.button);
        // Sets the name alone. The step starts from this name, so the preset need not be loaded or
        // even exist.
        processor->setPresetName (c.from);
        auto* button = findChild<juce::Button> (bar, c.button);
        ASSERT_NE (button, nullptr);
        click (*button);
        EXPECT_EQ (processor->getPresetName(), juce::String (c.to));
    }
}

TEST_F (PresetBarTest, TheMenuGroupsUserPresetsByCategoryInCharacterOrder)
{
    savePreset ("Deep", "bass");
    savePreset ("Warm");
    savePreset ("Sub", "Bass");
    processor->setPresetName ("Warm");

    const auto entries = bar.collectEntries();
    ASSERT_EQ (entries.size(), 6u);
    // An id is the entry's place in the list plus one, whatever group the item is shown in. The
    // user entries are listed as Sub, Deep, Warm with the ids 4, 5 and 6, while the groups go by
    // character, capitals first: Bass, User, bass. That is why 6 stands above 5 here.
    const std::vector<juce::String> expected {
        "[Factory]",
        "0 Factory",
        "  1 Init",
        "  2 Warm *",
        "  3 Bright",
        "[User]",
        "0 Bass",
        "  4 Sub",
        "0 User",
        "  6 Warm *", // named like a program: both are ticked
        "0 bass",
        "  5 Deep",
        "---",
        "10000 Save as...",
        "10001 Open preset folder",
    };
    EXPECT_EQ (describe (bar.buildMenu (entries)), expected);
}

TEST_F (PresetBarTest, WithoutUserPresetsThereIsNoUserHeader)
{
    // The separator and the two commands stay even when there is nothing of the user's to list.
    const std::vector<juce::String> expected { "[Factory]", "0 Factory", "  1 Init *", "  2 Warm", "  3 Bright",
                                               "---",       "10000 Save as...", "10001 Open preset folder" };
    EXPECT_EQ (describe (bar.buildMenu (bar.collectEntries())), expected);
}

TEST_F (PresetBarTest, ChoosingAPresetDeletedSinceTheMenuOpenedDoesNothing)
{
    const auto file = savePreset ("Gone");
    processor->setPresetName ("Warm");
    // Taken before the file is deleted, as a menu already open would hold it. The deleted preset
    // is the fourth entry, so its id is 4.
    const auto entries = bar.collectEntries();
    ASSERT_TRUE (file.deleteFile());
    const int history = processor->getHistorySize();

    bar.menuItemChosen (4, entries);
    // A preset that cannot be read must leave both the name and the history alone, so the user
    // gets no undo step that undoes nothing.
    EXPECT_EQ (processor->getPresetName(), juce::String ("Warm"));
    EXPECT_EQ (processor->getHistorySize(), history);

    bar.menuItemChosen (3, entries); // the copied list still holds the program
    EXPECT_EQ (processor->getPresetName(), juce::String ("Bright"));
    // The ids around the valid ones: 0 is what JUCE returns for a menu closed without a choice, 5
    // is one past the four entries, and 9999 and 10002 lie just outside the two commands.
    for (const int odd : { 0, -1, 5, 9999, 10002 })
        bar.menuItemChosen (odd, entries);
    EXPECT_EQ (processor->getPresetName(), juce::String ("Bright"));
}

TEST_F (PresetBarTest, CompactArrangementFromTheRight)
{
    bar.setBounds (0, 0, 300, 22);
    // Counted from the right edge at 300: save takes 22 and starts at 278, a gap of 7 leads to
    // next at 257, prev joins it at 243, and a gap of 5 leaves 238 for the name.
    const std::pair<const char*, juce::Rectangle<int>> expected[] = {
        { "save", { 278, 0, 22, 22 } },
        { "next", { 257, 0, 14, 22 } },
        { "prev", { 243, 0, 14, 22 } },
        { "preset", { 0, 0, 238, 22 } },
    };
    for (const auto& [name, bounds] : expected)
    {
        auto* child = findChild (bar, name);
        ASSERT_NE (child, nullptr) << name;
        EXPECT_EQ (child->getBounds(), bounds) << name;
    }
}

TEST_F (PresetBarTest, InLayoutModeALongerNameWidensTheGroupAroundTheCentre)
{
    bar.useLayout();
    bar.setBounds (0, 0, 400, 22);
    // From the left edge of prev to the right edge of save. It is worked out anew at each call, so
    // it has to be called after the refresh whose result is wanted.
    const auto group = [this] {
        return findChild (bar, "prev")->getBounds().getUnion (findChild (bar, "save")->getBounds());
    };
    processor->setPresetName ("Init");
    bar.refresh();
    // A copy of the bounds, which the next refresh will change.
    const auto shortName = findChild (bar, "preset")->getBounds();
    const auto shortGroup = group();
    processor->setPresetName ("A Much Longer Preset Name");
    bar.refresh();
    const auto longName = findChild (bar, "preset")->getBounds();
    EXPECT_GT (longName.getWidth(), shortName.getWidth() + 40);
    // Half of the bar's 400. One pixel is allowed because a group of odd width has no whole pixel
    // at its centre.
    EXPECT_NEAR (group().getCentreX(), 200, 1);
    EXPECT_NEAR (shortGroup.getCentreX(), 200, 1);
    processor->setPresetName (juce::String::repeatedString ("W", 300));
    bar.refresh();
    EXPECT_EQ (group(), juce::Rectangle<int> (0, 0, 400, 22)) << "no wider than the bar";
}

TEST_F (PresetBarTest, OddPresetFilesAreListedAndChangeNothingWhenChosen)
{
    const auto folder = ombrel::userPresetFolder();
    // XML that breaks off inside an attribute, so it cannot be parsed. The next file has no
    // content, and the third is well-formed but gets mode 0, which takes away the right to read
    // it.
    folder.getChildFile ("Broken.rvpreset").replaceWithText ("<PARAMS><PARAM id=");
    folder.getChildFile ("Empty.rvpreset").create();
    const auto unreadable = folder.getChildFile ("Locked.rvpreset");
    unreadable.replaceWithText ("<PARAMS/>");
    unreadable.setReadOnly (true);
    ::chmod (unreadable.getFullPathName().toRawUTF8(), 0);
    // Common file systems allow 255 bytes for one name, so this one is too long to be used as it
    // stands.
    const juce::String longName = juce::String::repeatedString ("x", 300);
    // The result is left unchecked on purpose: a name may be refused or changed, and what counts
    // is that the files listed below are still inside the folder.
    for (const auto& name : { juce::String ("   "), juce::String ("a/../b"), juce::String (".."), longName })
        ombrel::saveUserPreset (*processor, name, "User");

    processor->setPresetName ("Init");
    // Taken after the name is set, so the name is not a difference of its own when the state is
    // compared.
    const auto before = processor->captureState().toXmlString();
    const auto entries = bar.collectEntries();
    // The places of the odd presets depend on how the names above were stored, so they are looked
    // up by name and turned into ids by adding one.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == "Broken" || entries[i].name == "Empty" || entries[i].name == "Locked")
            bar.menuItemChosen ((int) i + 1, entries);
    EXPECT_EQ (processor->captureState().toXmlString(), before);

    // Every preset written stays inside the preset folder, whatever its name.
    for (const auto& preset : ombrel::listUserPresets())
        EXPECT_TRUE (preset.file.isAChildOf (folder)) << preset.file.getFullPathName();
    // Stepping round the whole list never sticks or crashes.
    for (size_t i = 0; i < entries.size() + 1; ++i)
        click (*findChild<juce::Button> (bar, "next"));
    // The text is not compared. Building and walking the menu with such names has to work, and
    // that is the whole check.
    describe (bar.buildMenu (bar.collectEntries()));
    ::chmod (unreadable.getFullPathName().toRawUTF8(), 0644);
}

TEST_F (PresetBarTest, TwoThousandPresetsAllGetAnItem)
{
    const auto folder = ombrel::userPresetFolder();
    // The files are written directly and not through saveUserPreset, so the folder has to be made
    // first.
    folder.createDirectory();
    // One captured state serves for every file, which makes them real presets that can be loaded.
    const auto text = processor->captureState().toXmlString();
    for (int i = 0; i < 2000; ++i)
        folder.getChildFile ("Preset " + juce::String (i) + ".rvpreset").replaceWithText (text);

    const auto entries = bar.collectEntries();
    ASSERT_EQ (entries.size(), 2003u);
    const auto lines = describe (bar.buildMenu (entries));
    // Five lines are the factory header, its group and three programs; two are the user header and
    // its group; then come the 2000 presets, and last the separator with the two commands.
    EXPECT_EQ (lines.size(), 5u + 2u + 2000u + 3u);
    // The last id: 3 programs plus 2000 presets. It is still well below 10000, where the commands
    // begin.
    bar.menuItemChosen (2003, entries);
    EXPECT_EQ (processor->getPresetName(), entries.back().name);
}

//==============================================================================
// The dialog and the menu open windows: these need the X display.
class PresetBarWindows : public PresetBarTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base's SetUp, so it is called by hand. Without it the check of
        // the temporary home would be lost.
        PresetBarTest::SetUp();
        ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr) << "run under xvfb-run";
    }
};

struct DialogCase
{
    const char* name;
    const char* category;
    // What the dialog is closed with: 1 is Save and 0 is Cancel.
    int result;
    const char* written; // relative to the preset folder; null: nothing
};

TEST_F (PresetBarWindows, TheDialogSavesUnderTheTypedNameOnSaveOnly)
{
    const DialogCase cases[] = {
        { "Night Drive", "Pads", 1, "Pads/Night Drive.rvpreset" },
        { "Night Drive", "Pads", 0, nullptr },   // Cancel
        { "   ", "User", 1, nullptr },           // a blank name writes nothing
        { "Plain", "User", 1, "Plain.rvpreset" }, // "User" lies in the folder itself
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " / " + c.category + " / " + juce::String (c.result));
        // The first two cases use the same name and category. Were the folder not emptied, the
        // file saved by the first would look like one written after Cancel. The name is set back
        // for the same reason, as saving changes it.
        ombrel::userPresetFolder().deleteRecursively();
        processor->setPresetName ("Init");
        auto editor = std::make_unique<ombrel::GenericEditor> (*processor);
        editor->addToDesktop (0);
        click (*findChild<juce::Button> (editor->getPresetBar(), "save"));
        auto* dialog = editor->getPresetBar().getSaveDialog();
        ASSERT_NE (dialog, nullptr);
        // The dialog is a window of its own and would not take over the editor's look by itself.
        EXPECT_EQ (&dialog->getLookAndFeel(), &editor->getLookAndFeel());
        EXPECT_EQ (dialog->getTextEditorContents ("name"), juce::String ("Init"));
        EXPECT_EQ (dialog->getTextEditorContents ("category"), juce::String ("User"));
        dialog->getTextEditor ("name")->setText (c.name);
        dialog->getTextEditor ("category")->setText (c.category);
        // The result is not handled within this call but by a message, so the messages are run
        // before anything is checked. The dialog is gone after that and its pointer must not be
        // used again.
        dialog->exitModalState (c.result);
        testsupport::drainMessages();

        // The bar has to drop its dialog after Cancel too, not just after a save.
        EXPECT_EQ (editor->getPresetBar().getSaveDialog(), nullptr);
        const auto presets = ombrel::listUserPresets();
        if (c.written == nullptr)
        {
            EXPECT_TRUE (presets.empty());
            EXPECT_EQ (processor->getPresetName(), juce::String ("Init"));
        }
        else
        {
            ASSERT_EQ (presets.size(), 1u);
            EXPECT_EQ (presets[0].file, ombrel::userPresetFolder().getChildFile (c.written));
            EXPECT_EQ (processor->getPresetName(), juce::String (c.name));
        }
    }
}

TEST_F (PresetBarWindows, DeletingTheEditorWithItsDialogOrMenuOpenWritesNothing)
{
    for (const char* open : { "save", "preset" })
    {
        SCOPED_TRACE (open);
        auto editor = std::make_unique<ombrel::GenericEditor> (*processor);
        editor->addToDesktop (0);
        editor->setVisible (true);
        auto* button = findChild<juce::Button> (editor->getPresetBar(), open);
        ASSERT_NE (button, nullptr);
        if (juce::String (open) == "save")
        {
            click (*button);
            testsupport::pumpMessages (50);
            ASSERT_NE (editor->getPresetBar().getSaveDialog(), nullptr);
            // A plain pointer could not tell that the dialog was deleted. This one turns null when
            // it is.
            juce::Component::SafePointer<juce::Component> dialog (editor->getPresetBar().getSaveDialog());
            editor.reset();
            EXPECT_EQ (dialog.getComponent(), nullptr) << "the bar deletes its dialog";
        }
        else
        {
            // Menus close when the process loses the focus to another test's window: open it as
            // the other menu tests do, trying again when it closed at once.
            ASSERT_NE (kit_testing::DesktopWindow::openMenu (*editor, [button] { click (*button); }), nullptr) << "the menu's window";
            ASSERT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "the menu is open";
            // The menu is still open here, so its result comes when the bar that asked for it no
            // longer exists.
            editor.reset();
        }
        // JUCE's late callbacks (0 for the dialog, the menu's result) find nothing to touch.
        testsupport::pumpMessages (100);
        // A late result must not be taken for Save, so the folder still lists no preset.
        EXPECT_TRUE (ombrel::listUserPresets().empty());
    }
}
struct MenuChoiceCase
{
    const char* item;
    int upKeys; // from the menu's foot: "Open preset folder" is the last item, "Save as..." above it
    bool opensFolder, opensDialog;
};

TEST_F (PresetBarWindows, TheMenusCommandsDoWhatTheUserChose)
{
    // The opener is a replaceable function shared by the whole program, so the real one is kept
    // here and put back at the end.
    const auto original = ombrel::folderOpener();
    juce::Array<juce::File> opened;
    // Notes the folder and reports success, so no file manager starts during the test.
    ombrel::folderOpener() = [&opened] (const juce::File& folder) {
        opened.add (folder);
        return true;
    };

    const MenuChoiceCase cases[] = {
        { "Open preset folder", 1, true, false },
        { "Save as...", 2, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        // Emptied so that the check below can show that the command itself makes the folder.
        ombrel::userPresetFolder().deleteRecursively();
        opened.clear();
        processor->setPresetName ("Warm");
        ombrel::GenericEditor editor (*processor);
        // Declared after the editor, so the window is taken down while the editor still exists.
        const kit_testing::DesktopWindow window (editor, { 100, 1000, editor.getWidth(), editor.getHeight() });
        auto* name = findChild<juce::Button> (editor.getPresetBar(), "preset");
        ASSERT_NE (name, nullptr);
        ASSERT_NE (kit_testing::DesktopWindow::openMenu (editor, [name] { click (*name); }), nullptr) << "the menu's window";

        // The user's keys reach the open menu through the editor's window.
        for (int i = 0; i < c.upKeys; ++i)
            EXPECT_TRUE (kit_testing::DesktopWindow::pressKey (editor, juce::KeyPress (juce::KeyPress::upKey)));
        EXPECT_TRUE (kit_testing::DesktopWindow::pressKey (editor, juce::KeyPress (juce::KeyPress::returnKey)));
        // Waits for either effect and not just the expected one, so that a wrong command shows at
        // once in the checks below instead of running into the timeout.
        testsupport::pumpUntil ([&] { return ! opened.isEmpty() || editor.getPresetBar().getSaveDialog() != nullptr; }, 2000);

        if (c.opensFolder)
        {
            ASSERT_EQ (opened.size(), 1);
            EXPECT_EQ (opened[0], ombrel::userPresetFolder());
            EXPECT_TRUE (ombrel::userPresetFolder().isDirectory()) << "made before it is opened";
        }
        else
        {
            EXPECT_TRUE (opened.isEmpty());
        }

        auto* dialog = editor.getPresetBar().getSaveDialog();
        EXPECT_EQ (dialog != nullptr, c.opensDialog);
        if (dialog != nullptr)
        {
            EXPECT_EQ (dialog->getTextEditorContents ("name"), juce::String ("Warm"));
            // Closed as by Cancel, so nothing is saved, and while the editor it belongs to is
            // still there.
            dialog->exitModalState (0);
            testsupport::drainMessages();
        }
        // The commands' ids come through the same menu as the presets', and neither may be taken
        // for an entry to load.
        EXPECT_EQ (processor->getPresetName(), juce::String ("Warm")) << "no preset loaded";
    }
    ombrel::folderOpener() = original;
}
} // namespace
