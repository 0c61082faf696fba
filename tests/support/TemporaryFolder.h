#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace testsupport
{
/** A fresh folder under the system's temporary folder, deleted with everything in it. Its name
    holds the process id, a count of the folders this process made and a random part, and it is
    created only when nothing of that name exists, so no two objects, in this process or in
    tests running in parallel, ever share one. */
class TempFolder
{
public:
    TempFolder() : folder (createUnique()) {}

    ~TempFolder()
    {
        // Not File::deleteRecursively, which skips folders named only by dots.
        std::error_code error;
        std::filesystem::remove_all (folder.getFullPathName().toStdString(), error);
    }

    const juce::File& get() const noexcept { return folder; }
    juce::File file (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

private:
    static juce::File createUnique()
    {
        static std::atomic<int> made { 0 };
        const auto parent = juce::File::getSpecialLocation (juce::File::tempDirectory);
        juce::Random random;
        for (;;)
        {
            const auto name = "jostrel-test-" + juce::String ((int) ::getpid()) + "-" + juce::String (++made) + "-"
                            + juce::String::toHexString (random.nextInt64());
            const auto candidate = parent.getChildFile (name);
            std::error_code error;
            // create_directory is false when the name exists already: then try another.
            if (std::filesystem::create_directory (candidate.getFullPathName().toStdString(), error))
                return candidate;
            if (error)
                std::abort(); // no temporary folder to work in
        }
    }

    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};

/** Points HOME at a folder for the lifetime of the object, so that JUCE's documents folder
    (HOME/Documents, or the XDG_DOCUMENTS_DIR of HOME/.config/user-dirs.dirs) follows it, and puts
    the old HOME back after. Without an argument the folder is a fresh TempFolder of its own. */
class TemporaryHome
{
public:
    TemporaryHome() : owned (std::make_unique<TempFolder>()), dir (owned->get()) { point(); }

    /** HOME at home, a folder the caller owns. */
    explicit TemporaryHome (const juce::File& home) : dir (home) { point(); }

    ~TemporaryHome()
    {
        if (hadHome)
            ::setenv ("HOME", oldHome.c_str(), 1);
        else
            ::unsetenv ("HOME");
    }

    juce::File documents() const { return dir.getChildFile ("Documents"); }

private:
    void point()
    {
        if (const char* old = std::getenv ("HOME"))
        {
            hadHome = true;
            oldHome = old;
        }
        ::setenv ("HOME", dir.getFullPathName().toRawUTF8(), 1);
    }

    std::unique_ptr<TempFolder> owned;

public:
    const juce::File dir;

private:
    bool hadHome = false;
    std::string oldHome;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};
} // namespace testsupport
