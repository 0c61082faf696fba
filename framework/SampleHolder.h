#pragma once

#include "framework/SampleData.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace ombrel
{
/** Hands the current sample to the audio thread without locks; a replaced sample is kept alive
    for at least 3 s and two audio blocks. */
class SampleHolder
{
public:
    /** The millisecond counter retirement is timed with (juce::Time::getMillisecondCounter). */
    using MillisecondClock = std::function<juce::uint32()>;

    SampleHolder() = default;
    /** For tests: times retirement with the given counter instead of JUCE's. */
    explicit SampleHolder (MillisecondClock clockToUse) : clock (std::move (clockToUse)) {}

    /** Message thread: makes sample (may be empty) current and visible to the audio thread. */
    void publish (std::shared_ptr<SampleData> sample);

    /** Message thread: a shared copy of the current sample. */
    std::shared_ptr<SampleData> getCurrent() const { return current; }

    /** Audio thread, once at the start of every block: counts the block, then returns the
        published sample for the whole block (null when none). */
    const SampleData* beginBlock() noexcept
    {
        blockCounter.fetch_add (1);
        // seq_cst (a plain load on x86 and ARM64) so that a block counted after publish() read
        // the counter is guaranteed to see the new pointer.
        return published.load (std::memory_order_seq_cst);
    }

    size_t getNumRetired() const noexcept { return retired.size(); }

private:
    struct Retired
    {
        std::shared_ptr<SampleData> sample;
        juce::uint32 retiredAt;
        juce::uint64 retiredAtBlock;
    };

    MillisecondClock clock { [] { return juce::Time::getMillisecondCounter(); } };
    std::atomic<const SampleData*> published { nullptr };
    std::atomic<juce::uint64> blockCounter { 0 };
    std::shared_ptr<SampleData> current;
    std::vector<Retired> retired;

    JUCE_DECLARE_NON_COPYABLE (SampleHolder)
};
} // namespace ombrel
