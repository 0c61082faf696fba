#pragma once

#include <juce_core/juce_core.h>

namespace vantrel
{
/** The tempo-locked step clock and what the current step drew. Audio thread. */
struct StepClock
{
    double stepPhase = 0.0; ///< samples since the current step began
    juce::int64 stepCounter = 0; ///< index of the current step
    bool wasPlaying = false; ///< the host's playing flag in the previous block
    bool stepPending = false; ///< a step fires at the next rendered sample
    float stepJump = 0.0f; ///< jump point (0..1 of the zone) of the current step
    double stepOctave = 1.0; ///< octave multiplier of the current step
    double stepDirection = 1.0; ///< +1 forward, -1 reverse
    int triggerCount = 0; ///< gate triggers so far (display)
};
} // namespace vantrel
