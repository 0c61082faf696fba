#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace vantrel
{
/** A playhead jump: head 0..7 a sample voice, 8 the live voice; positions 0..1, from -1 when
    the voice had no running head. */
struct JumpEvent
{
    juce::int32 head = 0;
    float from = -1.0f;
    float to = 0.0f;
};

/** Single-producer (audio thread), single-consumer (editor) queue of 256 slots, 255 usable. */
class JumpEventQueue
{
public:
    static constexpr int size = 256;

    /** Audio thread: false (event dropped) when full. Never allocates. */
    bool push (const JumpEvent& event) noexcept;
    /** Message thread: takes the oldest event; false when empty. */
    bool pop (JumpEvent& event) noexcept;

private:
    juce::AbstractFifo fifo { size };
    std::array<JumpEvent, size> events {};
};
} // namespace vantrel
