#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Opening a folder in the desktop's file browser. Message thread.
namespace ombrel
{
using FolderOpener = std::function<bool (const juce::File& folder)>;

/** The opener openFolder uses; launchFileBrowser until replaced (tests put their own in). */
FolderOpener& folderOpener();

/** Opens the folder with the current opener; true when it started. */
bool openFolder (const juce::File& folder);

/** Starts "xdg-open" with the folder's full path as its one argument: no shell reads the path,
    so blanks, quotes, "$" and backticks in it stay as they are. The child is kept, and reaped,
    until it exits. */
bool launchFileBrowser (const juce::File& folder);
} // namespace ombrel
