#pragma once

#include <juce_core/juce_core.h>

namespace ombrel
{
/** The extensions of the audio files the effect opens, as juce::File::hasFileExtension takes them. */
inline constexpr const char* audioFileExtensions = "wav;aif;aiff;flac;ogg;mp3";

/** Whether a path from outside (a drop, a dialog) names an audio file the effect opens: an
    absolute path with one of the audio extensions in any case, both checked on the text alone,
    and then an existing file that is not a folder. A relative path is refused before any
    juce::File is made of it (JUCE would resolve it against the host's working folder). Message
    thread (it asks the disk). */
bool isAcceptableAudioFile (const juce::String& path);
} // namespace ombrel
