// Opening a folder in the desktop's file browser: "xdg-open" gets the path as one argument, with
// no shell in between, and the opener can be replaced.
#include "editors/FolderOpener.h"
#include "tests/MessagePump.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// A script named xdg-open is put first on PATH, so openFolder starts it in place of the system's,
// and what it records is compared with the folder's path.
TEST (FolderOpener, XdgOpenGetsTheWholePathAsOneArgument)
{
    testsupport::TempFolder folder;
    const auto bin = folder.file ("bin");
    bin.createDirectory();
    const auto record = folder.file ("arguments.txt");
    // The script writes to a ".part" file and renames it at the end, so the record is complete as
    // soon as it exists and the wait below can poll for existence alone.
    const auto fake = bin.getChildFile ("xdg-open");
    // Writes the argument count and each argument on a line of its own.
    ASSERT_TRUE (fake.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.getFullPathName() + ".part'\nmv '"
                                       + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n",
                                       false, false, "\n"));
    ASSERT_TRUE (fake.setExecutePermission (true));

    // Spaces, quotes, "$HOME" and backticks would be split or expanded by a shell, so an unchanged
    // path proves that none was involved.
    const auto target = folder.file ("My \"Presets\" $HOME `id`");
    ASSERT_TRUE (target.createDirectory());

    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string oldPath = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
    ::setenv ("PATH", (bin.getFullPathName().toStdString() + ":" + oldPath).c_str(), 1);
    const bool started = ombrel::openFolder (target);
    ::setenv ("PATH", oldPath.c_str(), 1);
    // Checked after PATH is restored, since a failed ASSERT leaves the test at once.
    ASSERT_TRUE (started);

    for (int i = 0; i < 200 && ! record.existsAsFile(); ++i)
        testsupport::pumpMessages (10);
    ASSERT_TRUE (record.existsAsFile());
    juce::StringArray expected;
    expected.add ("1");
    expected.add (target.getFullPathName());
    EXPECT_EQ (juce::StringArray::fromLines (record.loadFileAsString().trimEnd()), expected);
}

TEST (FolderOpener, TheOpenerCanBeReplaced)
{
    // folderOpener() gives access to shared state, and the lambda below refers to a local, so the
    // original has to be back before the test ends.
    const auto original = ombrel::folderOpener();
    juce::File seen;
    ombrel::folderOpener() = [&seen] (const juce::File& f) {
        seen = f;
        return true;
    };
    EXPECT_TRUE (ombrel::openFolder (juce::File ("/tmp/somewhere")));
    EXPECT_EQ (seen, juce::File ("/tmp/somewhere"));
    // With an empty opener openFolder reports false and does not call it.
    ombrel::folderOpener() = nullptr;
    EXPECT_FALSE (ombrel::openFolder (juce::File ("/tmp/somewhere")));
    ombrel::folderOpener() = original;
}
} // namespace
