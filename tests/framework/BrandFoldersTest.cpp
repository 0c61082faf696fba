/*
 * Checks where the brand, preset and sample library folders are placed, with a documents folder
 * named by the XDG settings and without one. Each test prepares a home inside a temporary folder,
 * switches to it through TemporaryHome and compares the three paths. A listing of the tree then
 * shows that asking for a path creates nothing.
 */
#include "framework/BrandFolders.h"

#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::TempFolder;
using testsupport::TemporaryHome;

std::vector<juce::File> everythingBelow (const juce::File& folder)
{
    std::vector<juce::File> all;
    // Links are not followed, so the listing stays within the given folder.
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                juce::File::FollowSymlinks::no))
        all.push_back (f);
    return all;
}

TEST (BrandFolders, LieInTheDocumentsFolderNamedByXdg)
{
    TempFolder temp;
    const auto home = temp.file ("home");
    const auto documents = temp.file ("My Documents");
    ASSERT_TRUE (documents.createDirectory().wasOk());
    ASSERT_TRUE (home.getChildFile (".config").createDirectory().wasOk());
    ASSERT_TRUE (home.getChildFile (".config/user-dirs.dirs")
                     .replaceWithText ("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\""
                                       + documents.getFullPathName() + "\"\n"));
    // Taken after the set-up is complete, so any later difference comes from the calls under test.
    const auto before = everythingBelow (temp.get());

    TemporaryHome scoped (home);
    EXPECT_EQ (ombrel::brandFolder(), documents.getChildFile ("Ravelyn"));
    EXPECT_EQ (ombrel::userPresetFolder(), documents.getChildFile ("Ravelyn/Presets/Vantrel"));
    EXPECT_EQ (ombrel::sampleLibraryFolder(), documents.getChildFile ("Ravelyn/Library/Vantrel"));

    EXPECT_EQ (everythingBelow (temp.get()), before);
}

TEST (BrandFolders, FallBackToDocumentsInHomeAndCreateNothing)
{
    TempFolder temp;
    const auto home = temp.file ("home");
    ASSERT_TRUE (home.createDirectory().wasOk());

    TemporaryHome scoped (home);
    EXPECT_EQ (ombrel::brandFolder(), home.getChildFile ("Documents/Ravelyn"));
    EXPECT_EQ (ombrel::userPresetFolder(), home.getChildFile ("Documents/Ravelyn/Presets/Vantrel"));
    EXPECT_EQ (ombrel::sampleLibraryFolder(), home.getChildFile ("Documents/Ravelyn/Library/Vantrel"));

    // The home starts empty, so even a newly made Documents folder would show up here.
    EXPECT_TRUE (everythingBelow (home).empty());
}
} // namespace
