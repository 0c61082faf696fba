#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace rv
{
/** The bytes of pixels the kept images of a module-wide cache may hold beyond those in use. */
constexpr size_t keptImageBudget = (size_t) 64 * 1024 * 1024;

/** The bytes an image's pixels take (0 for a null image). */
size_t imageBytes (const juce::Image& image);

/** Whether something besides the cache holds the image's pixels (an editor that shows it). */
bool isHeldElsewhere (const juce::Image& image);

/** A module-wide list of scaled images, oldest first, bounded by count and by bytes: before an
    entry is added the oldest go while the list is full; after it, the oldest that nothing else
    holds go while the bytes pass the budget. Images in use stay whatever their size, and so
    does the entry just added (until trim). A hit moves nothing. Entry: any record with a juce::Image member
    `image`. Message thread. */
template <typename Entry>
class KeptImages
{
public:
    KeptImages (size_t maxEntries, size_t budgetBytes) : maxCount (maxEntries), budget (budgetBytes) {}

    /** The first entry that matches, oldest first; nullptr when none does. */
    const Entry* find (const std::function<bool (const Entry&)>& matches) const
    {
        for (const auto& entry : list)
            if (matches (entry))
                return &entry;
        return nullptr;
    }

    /** Adds the entry as the newest and returns it. */
    const Entry& add (Entry entry)
    {
        while (! list.empty() && list.size() >= maxCount)
            list.erase (list.begin());
        list.push_back (std::move (entry));
        evictUnused (1);
        return list.back();
    }

    /** Lets the oldest images nothing else holds go while the bytes pass the budget, the newest
        too: for when a user of the images lets go of its own. */
    void trim() { evictUnused (0); }

    void clear() { list.clear(); }

    /** The bytes all kept images take. */
    size_t bytes() const
    {
        size_t total = 0;
        for (const auto& entry : list)
            total += imageBytes (entry.image);
        return total;
    }

    const std::vector<Entry>& entries() const noexcept { return list; }

private:
    /** The oldest unused go while the bytes pass the budget; the newest spared stay. */
    void evictUnused (size_t spared)
    {
        size_t total = bytes();
        for (auto it = list.begin(); total > budget && (size_t) (list.end() - it) > spared;)
        {
            if (isHeldElsewhere (it->image))
            {
                ++it;
                continue;
            }
            total -= imageBytes (it->image);
            it = list.erase (it);
        }
    }

    std::vector<Entry> list;
    size_t maxCount, budget;
};
} // namespace rv
