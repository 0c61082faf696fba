#pragma once

#include "framework/SampleData.h"

#include <atomic>
#include <memory>
#include <vector>

namespace ombrel
{
/** Hands the current sample to the audio thread without locks; a replaced sample is kept alive
    for at least 3 s and two audio blocks. */
class SampleHolder
{
public:
    SampleHolder() = default;

    /** Message thread: makes sample (may be empty) current and visible to the audio thread. */
    void publish (std::shared_ptr<SampleData> sample);

    /** Message thread: a shared copy of the current sample. */
    std::shared_ptr<SampleData> getCurrent() const { return current; }

    /** Audio thread, once at the start of every block: counts the block, then returns the
        published sample for the whole block (null when none). */
    const SampleData* beginBlock() noexcept
    {
        blockCounter.fetch_add (1);
        return published.load (std::memory_order_acquire);
    }

    size_t getNumRetired() const noexcept { return retired.size(); }

private:
    struct Retired
    {
        std::shared_ptr<SampleData> sample;
        juce::uint32 retiredAt;
        juce::uint64 retiredAtBlock;
    };

    std::atomic<const SampleData*> published { nullptr };
    std::atomic<juce::uint64> blockCounter { 0 };
    std::shared_ptr<SampleData> current;
    std::vector<Retired> retired;

    JUCE_DECLARE_NON_COPYABLE (SampleHolder)
};
} // namespace ombrel
