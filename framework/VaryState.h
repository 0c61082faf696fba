#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

namespace ombrel
{
/** Per-parameter random ranges ("Vary") and the Vary rate, shared between the processor, the
    knobs and the random bar. Ranges, shown offsets, the active count and the rate are atomics:
    written on the message thread or a host thread, read on the audio thread. */
class VaryState
{
public:
    static constexpr int maxEntries = 256;

    VaryState();

    /** Builds the Vary list from the processor's parameters; once, at construction. */
    void bindParameters (juce::AudioProcessor& processor);

    /** Index of the first non-null entry whose parameter id equals id, or -1. */
    int indexOf (const juce::String& id) const;

    /** value moved by range[index] x offsets[index] in normalised units, through the
        parameter's own range. Any thread; no allocation. */
    float modulate (int index, float value, const std::atomic<float>* offsets) const noexcept;

    /** Takes the ranges and rate from a "VARY" child; an invalid tree resets them. */
    void read (const juce::ValueTree& vary);

    /** Replaces parent's "VARY" child by the current ranges and rate (appended last). */
    void write (juce::ValueTree& parent) const;

    /** Recounts activeCount. */
    void countActive();

    /** Clears rate, ranges, shown offsets and the count. */
    void clear();

    std::atomic<int> rate { 13 };
    std::vector<juce::RangedAudioParameter*> entries;
    juce::BigInteger integerEntries;
    std::array<std::atomic<float>, maxEntries> ranges {};
    std::array<std::atomic<float>, maxEntries> shownOffsets {};
    std::atomic<int> activeCount { 0 };
};
} // namespace ombrel
