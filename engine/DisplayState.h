#pragma once

#include "engine/JumpEventQueue.h"

#include <array>
#include <atomic>

namespace vantrel
{
/** What the audio thread publishes for the editor's views; every value is an atomic written
    with relaxed stores by the audio thread and read with relaxed loads by the editor. */
struct DisplayState
{
    static constexpr int numHeads = 9;
    static constexpr int scopeSize = 2048;

    DisplayState()
    {
        for (auto& h : headPosition)
            h.store (-1.0f);
    }

    std::array<std::atomic<float>, numHeads> headPosition {};
    std::atomic<int> triggerCount { 0 };
    std::atomic<int> stepIndex { 0 };
    std::atomic<float> stepProgress { 0.0f };
    std::atomic<float> gateLevel { 0.0f };
    std::array<std::atomic<float>, 2> lfoValue {};
    std::array<std::atomic<float>, 2> lfoPhase {};
    std::atomic<double> stepsPerBar { 8.0 };
    std::array<std::atomic<float>, scopeSize> scopeLow {};
    std::array<std::atomic<float>, scopeSize> scopeHigh {};
    std::atomic<int> scopeWriteIndex { 0 };
    JumpEventQueue jumps;
};
} // namespace vantrel
