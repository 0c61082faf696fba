#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace ombrel
{
/** The sorted list of audio files below the effect's sample library folder. Message thread. */
class SampleLibrary
{
public:
    static constexpr const char* patterns = "*.wav;*.aif;*.aiff;*.flac;*.ogg;*.mp3";

    explicit SampleLibrary (juce::File folderToScan) : folder (std::move (folderToScan)) {}

    /** Rebuilds the list; never creates the folder. */
    void rescan();

    const juce::File& getFolder() const noexcept { return folder; }
    const std::vector<juce::File>& getFiles() const noexcept { return files; }

private:
    juce::File folder;
    std::vector<juce::File> files;
};
} // namespace ombrel
