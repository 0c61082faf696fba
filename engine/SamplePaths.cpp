/*
 * Cuts stored path text down to a file name or display name, using juce::File only for paths that
 * are full here.
 */
#include "engine/SamplePaths.h"

namespace vantrel
{
bool isFullSamplePath (const juce::String& path)
{
   #if JUCE_WINDOWS
    return juce::File::isAbsolutePath (path);
   #else
    return path.startsWithChar ('/');
   #endif
}

juce::String sampleFileName (const juce::String& path)
{
    if (isFullSamplePath (path))
        return juce::File (path).getFileName();
    // Either separator may occur: "a/b\c.wav/" is trimmed, then cut to "b\c.wav" and "c.wav".
    return path.trimCharactersAtEnd ("/\\").fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
}

juce::String sampleDisplayName (const juce::String& path)
{
    const auto name = sampleFileName (path);
    const int dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}
} // namespace vantrel
