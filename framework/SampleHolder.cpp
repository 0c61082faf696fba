#include "framework/SampleHolder.h"

#include <algorithm>

namespace ombrel
{
void SampleHolder::publish (std::shared_ptr<SampleData> sample)
{
    const auto now = clock();
    auto previous = std::move (current);

    current = std::move (sample);
    published.store (current.get(), std::memory_order_seq_cst);

    // Counted after the store: only blocks up to this count can still be using the old pointer.
    if (previous != nullptr)
        retired.push_back ({ std::move (previous), now, blockCounter.load() });

    const auto now2 = clock();
    const auto blocks2 = blockCounter.load();

    retired.erase (std::remove_if (retired.begin(), retired.end(),
                                   [now2, blocks2] (const Retired& r)
                                   {
                                       return (juce::uint32) (now2 - r.retiredAt) > 3000u
                                           && blocks2 - r.retiredAtBlock >= 2;
                                   }),
                   retired.end());
}
} // namespace ombrel
