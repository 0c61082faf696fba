// User preset files: listing and saving.
#include "framework/UserPresets.h"

#include "framework/BaseProcessor.h"
#include "framework/BrandFolders.h"

#include <algorithm>

namespace ombrel
{
namespace
{
const juce::String presetExtension { ".rvpreset" };
const juce::String defaultCategory { "User" };

// ".", ".." and other names of dots only are no folder or file of their own (folder
// listings skip them).
bool isUsableFileName (const juce::String& name)
{
    return name.isNotEmpty() && ! name.containsOnly (".");
}

/** folder's child of that exact name, or an empty File when the name would lead anywhere
    else. getChildFile reads ".", ".." and a leading "~" as paths, so it is not used here. */
juce::File childNamed (const juce::File& folder, const juce::String& name)
{
    if (! isUsableFileName (name))
        return {};

    const juce::File child (folder.getFullPathName() + juce::File::getSeparatorString() + name);
    return child.getParentDirectory() == folder && child.getFileName() == name ? child : juce::File();
}

bool comesBefore (const UserPreset& a, const UserPreset& b)
{
    if (a.category != b.category)
    {
        if (const int c = a.category.compareNatural (b.category); c != 0)
            return c < 0;
        return a.category < b.category; // equal but for case: still two categories
    }

    if (const int c = a.name.compareNatural (b.name); c != 0)
        return c < 0;
    if (a.name != b.name)
        return a.name < b.name;
    return a.file.getFullPathName() < b.file.getFullPathName();
}

/** The file a save writes for the typed name and category; an empty File when the name leaves
    no usable file name. */
juce::File presetFileFor (const juce::String& typedName, const juce::String& typedCategory)
{
    const auto name = typedName.trim();
    if (name.isEmpty())
        return {};

    const auto root = userPresetFolder();
    auto folder = root;

    // A category that leaves no folder name of its own ("", ".", "..") saves like "User".
    const auto category = typedCategory.trim();
    if (category.isNotEmpty() && category != defaultCategory)
        if (const auto sub = childNamed (root, juce::File::createLegalFileName (category)); sub != juce::File())
            folder = sub;

    const auto fileName = juce::File::createLegalFileName (name);
    if (! isUsableFileName (fileName))
        return {};
    return childNamed (folder, fileName + presetExtension);
}
} // namespace

std::vector<UserPreset> listUserPresets()
{
    std::vector<UserPreset> presets;
    const auto root = userPresetFolder();
    if (! root.isDirectory())
        return presets;

    for (const auto& file : root.findChildFiles (juce::File::findFiles, true, "*" + presetExtension,
                                                 juce::File::FollowSymlinks::noCycles))
    {
        const auto parent = file.getParentDirectory();
        const bool inRoot = parent.getFullPathName().equalsIgnoreCase (root.getFullPathName());
        presets.push_back ({ file.getFileNameWithoutExtension(), inRoot ? defaultCategory : parent.getFileName(), file });
    }

    std::stable_sort (presets.begin(), presets.end(), comesBefore);
    return presets;
}

bool saveUserPreset (BaseProcessor& processor, const juce::String& typedName, const juce::String& typedCategory)
{
    const auto file = presetFileFor (typedName, typedCategory);
    if (file == juce::File())
        return false;

    file.getParentDirectory().createDirectory();

    bool written = false;
    if (const auto xml = processor.captureState().createXml())
        written = xml->writeTo (file);

    // The session's state names the preset: a new name is a change the host should save.
    if (const auto name = typedName.trim(); name != processor.getPresetName())
    {
        processor.setPresetName (name);
        processor.tellHostStateChanged();
    }
    processor.sendChangeMessage();
    return written;
}
} // namespace ombrel
