#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace ombrel
{
class BaseProcessor;

/** A user preset file as the preset bar lists it. */
struct UserPreset
{
    juce::String name;     // the file name without its extension
    juce::String category; // "User" directly in the user preset folder, else the holding folder's name
    juce::File file;
};

/** Largest preset file that is read; real presets are a few kilobytes. */
inline constexpr juce::int64 maxUserPresetBytes = 1 << 20;

/** Every "*.rvpreset" file under the user preset folder, at any depth, sorted by category and
    then name in natural order ignoring case. Message thread. */
std::vector<UserPreset> listUserPresets();

/** Saves the current state as a user preset, as the save dialog's "Save" does with the typed
    name and category. The trimmed name, made a legal file name, names the file. A category that
    is empty, "User", or no folder name of its own once legal (empty or only dots, like "..")
    saves directly in the user preset folder; any other goes to a sub-folder of its legal name.
    A name that leaves no file name of its own writes nothing and sends nothing; otherwise the
    preset name becomes the trimmed typed name (a new name tells the host that the session
    changed) and a change message follows, whether or not the write succeeded. Returns true when
    the file was written. Message thread. */
bool saveUserPreset (BaseProcessor& processor, const juce::String& typedName, const juce::String& typedCategory);
} // namespace ombrel
