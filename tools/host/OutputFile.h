#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace jhost
{
/** Whether the command can write file, found out without leaving anything behind: false, with
    the reason, for a path that is a folder, a folder that is not there and a file or folder
    that cannot be written. */
bool checkWritable (const juce::File& file, juce::String& error);

/** Writes file through a temporary file beside it, moved into place only when write succeeds:
    a failed write leaves no file, and an older file as it was. */
bool writeWhole (const juce::File& file, const std::function<bool (juce::OutputStream&)>& write, juce::String& error);
} // namespace jhost
