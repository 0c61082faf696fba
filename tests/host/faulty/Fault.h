#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

namespace faulty
{
/** What the plug-in does wrong, chosen by its state's root properties "fault" and "at". */
enum class FaultKind
{
    none,
    nan,                 // the first sample of every block of every channel is NaN
    inf,                 // ... +Inf
    subnormal,           // ... a subnormal float
    silent,              // zeros, always
    silentRate,          // zeros while prepared at the sample rate "at"
    silentBlock,         // zeros while prepared with the largest block "at"
    silentInstance,      // zeros in the instance whose creation number is "at"
    silentAfterReprepare, // zeros after a second prepareToPlay without releaseResources
    noRestore            // a restore takes the fault but keeps every parameter value
};

struct FaultChoice
{
    FaultKind kind = FaultKind::none;
    double at = 0.0;
    bool hasAt = false;

    /** The choice a state tree names; no fault for an unknown name, an "at" that is not a
        finite number, or a fault that needs "at" without one. */
    static FaultChoice readFrom (const juce::ValueTree& tree);

    /** Sets "fault" and "at" on tree as readFrom reads them; removes them for no fault. */
    void writeTo (juce::ValueTree& tree) const;

    static void removeFrom (juce::ValueTree& tree);
};

/** The current choice, set by a restore while the audio thread reads it. Any thread. */
class Fault
{
public:
    void set (const FaultChoice& choice);
    FaultChoice get() const;

private:
    std::atomic<FaultKind> kind { FaultKind::none };
    std::atomic<double> at { 0.0 };
    std::atomic<bool> hasAt { false };
};
} // namespace faulty
