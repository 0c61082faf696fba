/*
 * Opens a folder in the desktop's file browser through a replaceable function: openFolder calls
 * what folderOpener holds, which starts as launchFileBrowser and can be reassigned through the
 * returned reference. Started processes go to one shared Children, whose timer drops them after
 * they exit.
 */
#include "editors/FolderOpener.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace ombrel
{
namespace
{
/** The started children, each kept until it has exited (asking reaps it). */
class Children : private juce::Timer
{
public:
    ~Children() override { stopTimer(); }

    void keep (std::unique_ptr<juce::ChildProcess> child)
    {
        running.push_back (std::move (child));
        startTimer (500);
    }

private:
    void timerCallback() override
    {
        running.erase (std::remove_if (running.begin(), running.end(), [] (const auto& c) { return ! c->isRunning(); }),
                       running.end());
        if (running.empty())
            stopTimer();
    }

    std::vector<std::unique_ptr<juce::ChildProcess>> running;
};

Children& children()
{
    static Children kept;
    return kept;
}
} // namespace

FolderOpener& folderOpener()
{
    static FolderOpener opener = launchFileBrowser;
    return opener;
}

bool openFolder (const juce::File& folder)
{
    const auto& opener = folderOpener();
    return opener != nullptr && opener (folder);
}

bool launchFileBrowser (const juce::File& folder)
{
    auto child = std::make_unique<juce::ChildProcess>();
    // Stream flags of 0 capture no output, so no pipe needs reading. Success means that the
    // process started, not that a folder appeared.
    if (! child->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0))
        return false;
    children().keep (std::move (child));
    return true;
}
} // namespace ombrel
