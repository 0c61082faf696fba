#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace testsupport
{
/** A play head whose answer the test sets, block by block; counts how often it is asked. */
struct FakePlayHead : juce::AudioPlayHead
{
    bool present = true; ///< false: the host gives no position at all
    bool playing = false;
    bool hasBpm = true;
    bool hasPpq = true;
    double bpm = 120.0;
    double ppq = 0.0;
    mutable int calls = 0;

    /** A position with the given tempo and song position, or none of them. */
    void set (std::optional<double> newBpm, bool isPlaying, std::optional<double> newPpq)
    {
        hasBpm = newBpm.has_value();
        bpm = newBpm.value_or (120.0);
        playing = isPlaying;
        hasPpq = newPpq.has_value();
        ppq = newPpq.value_or (0.0);
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        ++calls;
        if (! present)
            return {};
        PositionInfo info;
        info.setIsPlaying (playing);
        if (hasBpm)
            info.setBpm (bpm);
        if (hasPpq)
            info.setPpqPosition (ppq);
        return info;
    }
};
} // namespace testsupport
