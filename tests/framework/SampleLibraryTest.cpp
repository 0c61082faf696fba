/*
 * Checks which files a sample library lists below its folder, and in what order. The list is empty
 * until rescan is called, and each rescan replaces it, so the tests change the disk first, rescan,
 * and then compare paths relative to the library's folder. Missing folders, a plain file as the
 * root and a link that leads back to the root are covered too.
 */
#include "framework/SampleLibrary.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::TempFolder;

juce::StringArray relativeNames (const ombrel::SampleLibrary& library)
{
    juce::StringArray names;
    for (const auto& f : library.getFiles())
        names.add (f.getRelativePathFrom (library.getFolder()));
    return names;
}

TEST (SampleLibrary, ListsAudioFilesBelowTheFolderInNaturalOrder)
{
    TempFolder temp;
    const auto root = temp.file ("Library");
    for (auto* name : { "Kick 10.wav", "Kick 2.wav", "snare.AIFF", "Loops/break.flac", "Loops/deep/pad.OGG",
                        "Loops/Vox.mp3", "hat.aif", "LOUD.WAV", ".hidden.wav", "notes.txt", "Loops/cover.png",
                        "wav", "mp3.doc" })
    {
        // create also makes missing parent folders, so Library, Loops and Loops/deep come into
        // being here.
        auto f = root.getChildFile (name);
        ASSERT_TRUE (f.create().wasOk());
    }
    // A directory with an audio extension must not be listed as a file.
    ASSERT_TRUE (root.getChildFile ("folder.wav").createDirectory().wasOk());

    ombrel::SampleLibrary library (root);
    EXPECT_TRUE (library.getFiles().empty()); // nothing before the first rescan
    library.rescan();

    // Numbers compare by value, so 2 comes before 10, and case is ignored both in the order and in
    // the extensions. Of the 13 files, four drop out: notes.txt, cover.png, mp3.doc, and wav,
    // which is a bare name without an extension.
    EXPECT_EQ (relativeNames (library).joinIntoString ("|"),
               juce::String (".hidden.wav|hat.aif|Kick 2.wav|Kick 10.wav|Loops/break.flac|Loops/deep/pad.OGG"
                             "|Loops/Vox.mp3|LOUD.WAV|snare.AIFF"));

    // A rescan rebuilds the list.
    ASSERT_TRUE (root.getChildFile ("Kick 2.wav").deleteFile());
    ASSERT_TRUE (root.getChildFile ("Kick 1.wav").create().wasOk());
    library.rescan();
    EXPECT_EQ (relativeNames (library)[1], "hat.aif");
    EXPECT_EQ (relativeNames (library)[2], "Kick 1.wav");
    EXPECT_EQ (library.getFiles().size(), 9u);
}

TEST (SampleLibrary, MissingFolderOrFileGivesNothingAndCreatesNothing)
{
    TempFolder temp;
    const auto missing = temp.file ("Ravelyn/Library/Vantrel");
    ombrel::SampleLibrary library (missing);
    library.rescan();
    EXPECT_TRUE (library.getFiles().empty());
    // Looking at the topmost missing folder catches the creation of any part of the path.
    EXPECT_FALSE (temp.file ("Ravelyn").exists());

    const auto file = temp.file ("plain.wav");
    ASSERT_TRUE (file.create().wasOk());
    ombrel::SampleLibrary onAFile (file);
    onAFile.rescan();
    EXPECT_TRUE (onAFile.getFiles().empty());
}

TEST (SampleLibrary, ALinkLoopDoesNotHang)
{
    TempFolder temp;
    const auto root = temp.file ("Library");
    ASSERT_TRUE (root.getChildFile ("a/one.wav").create().wasOk());
    // a/back points to the root, so following it would lead to a/back/a/back and so on without
    // end.
    ASSERT_TRUE (root.createSymbolicLink (root.getChildFile ("a/back"), false));

    ombrel::SampleLibrary library (root);
    library.rescan();
    ASSERT_FALSE (library.getFiles().empty());
    // Reached through the link, the file would be a/back/a/one.wav, which sorts ahead of a/one.wav
    // and would take this first place.
    EXPECT_EQ (relativeNames (library)[0], "a/one.wav");
}
} // namespace
