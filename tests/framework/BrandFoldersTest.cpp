#include "framework/BrandFolders.h"

#include "tests/framework/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using tests::TempFolder;

// Points HOME at a temporary folder for the test's lifetime; JUCE finds the documents folder from
// HOME's .config/user-dirs.dirs (XDG_DOCUMENTS_DIR), else HOME/Documents.
class TemporaryHome
{
public:
    explicit TemporaryHome (const juce::File& home)
    {
        if (const char* old = std::getenv ("HOME"))
            previous = old;
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (previous.isNotEmpty())
            ::setenv ("HOME", previous.toRawUTF8(), 1);
        else
            ::unsetenv ("HOME");
    }

private:
    juce::String previous;
};

std::vector<juce::File> everythingBelow (const juce::File& folder)
{
    std::vector<juce::File> all;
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

    EXPECT_TRUE (everythingBelow (home).empty());
}
} // namespace
