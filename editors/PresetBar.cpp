/*
 * Shows the current preset's name and lets the user step, browse and save. collectEntries makes
 * one flat list, factory programs first and user files after, and stepping, menu ids and loading
 * all rely on positions in it. The list is rebuilt for each step or menu rather than kept. Menu
 * and save dialog run asynchronously and may finish after the bar has gone, so their callbacks
 * hold safe pointers, and the destructor closes what is still open.
 */
#include "editors/PresetBar.h"

#include "editors/FolderOpener.h"
#include "framework/BaseProcessor.h"
#include "framework/BrandFolders.h"
#include "kit/Fonts.h"
#include "kit/HelpBar.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"

#include <map>

namespace ombrel
{
namespace
{
juce::Font nameFont (float height)
{
    return rv::makeFont (rv::mediumTypeface(), height, juce::Font::bold);
}
} // namespace

PresetBar::NameButton::NameButton() : juce::Button ("preset") {}

void PresetBar::NameButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const float h = (float) getHeight();
    g.setColour (highlighted ? rv::palette::white : rv::palette::text);
    // Outside layout mode the size stops at 13.5 until the bar is higher than 26, then grows with
    // it: height 20 gives 11.2, height 52 gives 13.5 × 2 = 27.
    g.setFont (nameFont (layoutMode ? h * 12.5f / 22.0f : juce::jmin (0.56f * h, 13.5f) * juce::jmax (h / 26.0f, 1.0f)));
    g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1, 0.8f);
}

PresetBar::PresetBar (BaseProcessor& processorToUse) : processor (processorToUse)
{
    addAndMakeVisible (previous);
    addAndMakeVisible (next);
    addAndMakeVisible (save);
    addAndMakeVisible (nameButton);

    previous.onClick = [this] { step (-1); };
    next.onClick = [this] { step (1); };
    nameButton.onClick = [this] { showMenu(); };
    save.onClick = [this] { showSaveDialog(); };

    rv::setHelp (nameButton, "Preset", "Click to browse factory and user presets");
    rv::setHelp (previous, "Previous preset", {});
    rv::setHelp (next, "Next preset", {});
    rv::setHelp (save, "Save preset", "Save the current sound as a user preset");

    processor.addChangeListener (this);
    refresh();
}

PresetBar::~PresetBar()
{
    processor.removeChangeListener (this);
    // An open dialog would outlive the bar and the look-and-feel it draws with.
    if (auto* window = dialog.getComponent())
        delete window;
    // The call closes every open popup menu, not just this one, so it is made only while the bar's
    // own menu is up.
    if (menuOpen)
        juce::PopupMenu::dismissAllActiveMenus();
}

void PresetBar::useLayout()
{
    layoutMode = true;
    nameButton.layoutMode = true;
    resized();
}

void PresetBar::refresh()
{
    nameButton.setButtonText (processor.getPresetName());
    // In layout mode the name button is as wide as its text, so a new name moves the buttons
    // around it.
    if (layoutMode)
        resized();
    repaint();
}

std::vector<PresetBar::Entry> PresetBar::collectEntries() const
{
    std::vector<Entry> entries;
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        entries.push_back ({ processor.getProgramName (i), i, {} });
    for (const auto& preset : listUserPresets())
        entries.push_back ({ preset.name, -1, preset.file });
    return entries;
}

void PresetBar::loadEntry (const Entry& entry)
{
    if (entry.programIndex >= 0)
        processor.setCurrentProgram (entry.programIndex);
    else
        processor.loadUserPreset (entry.file);
}

void PresetBar::step (int delta)
{
    const auto entries = collectEntries();
    if (entries.empty())
        return;

    const auto current = processor.getPresetName();
    const int count = (int) entries.size();
    int index = 0;
    for (int i = 0; i < count; ++i)
        if (entries[(size_t) i].name == current)
        {
            index = i;
            break;
        }
    // Adding count keeps the left side from going negative: with 10 entries, stepping back from 0
    // gives 9 % 10 = 9.
    loadEntry (entries[(size_t) ((count + index + delta) % count)]);
}

juce::PopupMenu PresetBar::buildMenu (const std::vector<Entry>& entries) const
{
    const auto current = processor.getPresetName();

    juce::PopupMenu factory;
    // Entries carry no category, so the user presets are listed again below and matched to their
    // positions by path. A file that appeared between the two listings finds no match and gets no
    // item.
    std::multimap<juce::String, int> entryOfFile;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        if (entry.programIndex >= 0)
            factory.addItem ((int) i + 1, entry.name, true, entry.name == current);
        else
            entryOfFile.emplace (entry.file.getFullPathName(), (int) i);
    }

    // Categories in plain character order: "Bass" < "User" < "bass".
    std::map<juce::String, juce::PopupMenu> categories;
    for (const auto& preset : listUserPresets())
    {
        const auto [first, last] = entryOfFile.equal_range (preset.file.getFullPathName());
        for (auto it = first; it != last; ++it)
            categories[preset.category].addItem (it->second + 1, preset.name, true, preset.name == current);
    }

    juce::PopupMenu menu;
    menu.addSectionHeader ("Factory");
    menu.addSubMenu ("Factory", factory);
    if (! categories.empty())
    {
        menu.addSectionHeader ("User");
        for (const auto& [category, items] : categories)
            menu.addSubMenu (category, items);
    }
    menu.addSeparator();
    menu.addItem (saveAsId, "Save as...");
    menu.addItem (openFolderId, "Open preset folder");
    return menu;
}

void PresetBar::showMenu()
{
    auto entries = collectEntries();
    auto menu = buildMenu (entries);
    rv::giveLookAndFeel (menu, *this);
    menuOpen = true;
    // The callback keeps the list the menu was built from: a folder changed meanwhile shifts no id.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&nameButton),
                        [bar = SafePointer<PresetBar> (this), entries = std::move (entries)] (int result) {
                            if (auto* b = bar.getComponent())
                            {
                                // Cleared before the choice is handled, since the menu has closed
                                // by now and the destructor must not dismiss others.
                                b->menuOpen = false;
                                b->menuItemChosen (result, entries);
                            }
                        });
}

void PresetBar::menuItemChosen (int result, const std::vector<Entry>& entries)
{
    // The two command ids are tested before the entry range, so they must lie outside 1 to the
    // number of entries. A dismissed menu's 0 matches no branch.
    if (result == saveAsId)
    {
        showSaveDialog();
    }
    else if (result == openFolderId)
    {
        const auto folder = userPresetFolder();
        folder.createDirectory();
        // The folder is created on demand, and the check on the disk, not the result of
        // createDirectory, decides whether to open it.
        if (folder.isDirectory())
            openFolder (folder);
    }
    else if (result >= 1 && result <= (int) entries.size())
    {
        loadEntry (entries[(size_t) result - 1]);
    }
}

void PresetBar::showSaveDialog()
{
    // One dialog at a time: a second request brings the open one to the front and keeps what was
    // typed.
    if (auto* open = dialog.getComponent())
    {
        open->toFront (true);
        return;
    }

    // No member owns the window: the last argument of enterModalState has JUCE delete it once
    // dismissed, and the destructor deletes it earlier when the bar goes first.
    auto* window = new juce::AlertWindow ("Save preset", "Name and category", juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor ("name", processor.getPresetName(), "Name");
    window->addTextEditor ("category", "User", "Category");
    window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    rv::giveLookAndFeel (*window, *this);
    dialog = window;

    // JUCE calls back after the bar may have gone (with 0, once it deleted the dialog).
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [bar = SafePointer<PresetBar> (this), shown = SafePointer<juce::AlertWindow> (window)] (int result) {
                                     if (bar != nullptr && shown != nullptr)
                                         bar->saveDialogFinished (result, *shown);
                                 }),
                             true);
}

void PresetBar::saveDialogFinished (int result, juce::AlertWindow& window)
{
    // JUCE deletes the window after this callback, so the texts are read during it. Any result but
    // 1, the Save button, drops them.
    dialog = nullptr;
    if (result == 1)
        saveUserPreset (processor, window.getTextEditorContents ("name"), window.getTextEditorContents ("category"));
}

void PresetBar::resized()
{
    const int w = getWidth(), h = getHeight();
    if (! layoutMode)
    {
        // Placed from right to left, each width capped by what is left. At 300 × 24, save starts
        // at 276, next at 252 and previous at 236, and the name gets 230 from the left edge.
        const int sw = juce::jmin (w, h);
        save.setBounds (w - sw, 0, sw, h);
        int x = w - sw;
        x -= juce::jmin (x, h / 3);
        const int nw = juce::jmin (x, 2 * h / 3);
        x -= nw;
        next.setBounds (x, 0, nw, h);
        const int pw = juce::jmin (x, 2 * h / 3);
        x -= pw;
        previous.setBounds (x, 0, pw, h);
        nameButton.setBounds (0, 0, x - juce::jmin (x, h / 4), h);
        return;
    }

    const float k = (float) h / 22.0f;
    const int tw = juce::roundToInt (nameFont (12.5f * k).getStringWidthFloat (nameButton.getButtonText()) + 16.0f * k);
    // The group is three square buttons, a gap of a quarter height and the name, centred in the
    // bar. At height 22 with a 100 wide name, tw is 116 and f is 66 + 5 + 116 = 187, so a 400 wide
    // bar starts the group at 106.
    int f = juce::jmin (3 * h + h / 4 + tw, w);
    int x = (w - f) / 2;
    const int pw = juce::jmin (f, h);
    previous.setBounds (x, 0, pw, h);
    x += pw;
    f -= pw;
    const int sw = juce::jmin (f, h);
    f -= sw;
    save.setBounds (x + f, 0, sw, h);
    // The buttons and the gap take their share first and the name gets the rest, so a narrow bar
    // squeezes the name. In the example above, 138 remain here: 22 for next and the full 116 for
    // the name.
    f -= juce::jmin (f, h / 4);
    const int nw = juce::jmin (f, h);
    next.setBounds (x + f - nw, 0, nw, h);
    nameButton.setBounds (x, 0, f - nw, h);
}
} // namespace ombrel
