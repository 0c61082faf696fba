// Which paths from outside (a drop, a dialog) name an audio file the effect opens.
#include "framework/AudioFiles.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
TEST (AudioFiles, AnAbsolutePathToAnExistingAudioFileOnly)
{
    testsupport::TempFolder temp;
    for (auto* name : { "LOOP.WAV", "break.flac", "pad.Ogg", "vox.mp3", "hit.aif", "long.aiff", "notes.txt", "wav", "take.wav.bak" })
        ASSERT_TRUE (temp.file (name).create().wasOk());
    ASSERT_TRUE (temp.file ("kit.wav").createDirectory().wasOk());

    // A relative path would resolve against the working folder, where the file exists.
    const juce::File previous = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (temp.get().setAsCurrentWorkingDirectory());

    const auto at = [&] (const char* name) { return temp.file (name).getFullPathName(); };
    const std::pair<juce::String, bool> cases[] = {
        { at ("LOOP.WAV"), true },
        { at ("break.flac"), true },
        { at ("pad.Ogg"), true },
        { at ("vox.mp3"), true },
        { at ("hit.aif"), true },
        { at ("long.aiff"), true },
        { at ("kit.wav"), false },      // a folder
        { at ("missing.wav"), false },
        { at ("notes.txt"), false },
        { at ("wav"), false },
        { at ("take.wav.bak"), false },
        { "LOOP.WAV", false },          // relative
        { "./LOOP.WAV", false },
        { "", false },
    };
    for (const auto& [path, accepted] : cases)
        EXPECT_EQ (ombrel::isAcceptableAudioFile (path), accepted) << path;

    previous.setAsCurrentWorkingDirectory();
}
} // namespace
