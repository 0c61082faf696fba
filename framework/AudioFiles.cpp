/*
 * Decides whether a path can be opened as audio, asking the disk only last.
 */
#include "framework/AudioFiles.h"

namespace ombrel
{
bool isAcceptableAudioFile (const juce::String& path)
{
    if (! juce::File::isAbsolutePath (path))
        return false;

    const juce::File file (path);
    return file.hasFileExtension (audioFileExtensions) && file.existsAsFile();
}
} // namespace ombrel
