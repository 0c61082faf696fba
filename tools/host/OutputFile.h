#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace jhost
{
/** Whether the command can write file, found out without leaving anything behind: false, with
    the reason, for a path that is a folder, a folder that is not there and a file or folder
    that cannot be written. */
bool checkWritable (const juce::File& file, juce::String& error);

/** Why a file to read is not there: "a folder, not a file: PATH" or "no such file: PATH". */
juce::String notAFile (const juce::File& file);

/** Whether a and b are one file: the same path once links and ".." are resolved (as far as the
    path exists), or the same device and inode (a hard link). */
bool sameFile (const juce::File& a, const juce::File& b);

/** Whether file lies inside folder, at any depth, links resolved. */
bool isInside (const juce::File& file, const juce::File& folder);

/** Writes file through a temporary file beside it, moved into place only when write succeeds:
    a failed write leaves no file, and an older file as it was. */
bool writeWhole (const juce::File& file, const std::function<bool (juce::OutputStream&)>& write, juce::String& error);
} // namespace jhost
