#pragma once

#include <juce_core/juce_core.h>

// Naming stored sample paths. A path from a state or preset is untrusted text: only a full path
// is ever made into a juce::File. Pure, any thread.
namespace vantrel
{
/** Whether the stored path is a full path on this system (a relative one, "~" or, here, a
    Windows path would resolve against whatever the host's working folder happens to be). */
bool isFullSamplePath (const juce::String& path);

/** The last component of any stored path, with its extension ("C:\Loops\kick.wav" gives
    "kick.wav"). */
juce::String sampleFileName (const juce::String& path);

/** The last component without its extension: cut before the last "." when that dot comes after
    the component's first character ("kick.wav" gives "kick", ".wav" stays ".wav"). */
juce::String sampleDisplayName (const juce::String& path);
} // namespace vantrel
