#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support
{
/** Points HOME at a fresh temporary folder for the lifetime of the object, so that JUCE's
    documents folder (HOME/Documents without a user-dirs file) lies inside it; deletes it after.
    The name is random, so tests running in parallel processes never share one. */
class TemporaryHome
{
public:
    TemporaryHome()
        : dir (juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("jostrel-home-" + juce::String::toHexString (juce::Random().nextInt64()), "", false))
    {
        dir.createDirectory();
        if (const char* old = std::getenv ("HOME"))
        {
            hadHome = true;
            oldHome = old;
        }
        ::setenv ("HOME", dir.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (hadHome)
            ::setenv ("HOME", oldHome.c_str(), 1);
        else
            ::unsetenv ("HOME");
        // Not File::deleteRecursively, which skips folders named only by dots.
        std::error_code error;
        std::filesystem::remove_all (dir.getFullPathName().toStdString(), error);
    }

    juce::File documents() const { return dir.getChildFile ("Documents"); }

    const juce::File dir;

private:
    bool hadHome = false;
    std::string oldHome;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};
} // namespace testing_support
