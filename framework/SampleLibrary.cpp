/*
 * Rebuilds a file list by searching a folder and its subfolders, keeping names that match the
 * audio patterns and sorting them by full path.
 */
#include "framework/SampleLibrary.h"

#include <algorithm>

namespace ombrel
{
void SampleLibrary::rescan()
{
    // Cleared before the folder check, so a folder that has gone leaves no stale entries.
    files.clear();

    if (! folder.isDirectory())
        return;

    // File names are case-sensitive on some systems; the patterns match regardless of case.
    juce::StringArray wildcards;
    wildcards.addTokens (patterns, ";", {});

    auto matches = [&wildcards] (const juce::File& f)
    {
        const auto name = f.getFileName();

        for (const auto& w : wildcards)
            if (name.matchesWildcard (w, true))
                return true;

        return false;
    };

    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::noCycles))
        if (matches (f))
            files.push_back (f);

    std::stable_sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        // Natural order ignores case and puts "kick2" before "kick10".
        return a.getFullPathName().compareNatural (b.getFullPathName(), false) < 0;
    });
}
} // namespace ombrel
