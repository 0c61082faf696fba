#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace rv::scope
{
/** Everything a waveform scope shows and every edit it makes; an empty callback switches its
    feature off. The scope calls them on the message thread, from paint and mouse handlers. */
struct WaveSource
{
    /** Number of lanes; below 1 counts as 1. Empty: 1 lane. */
    std::function<int()> laneCount;
    /** The lane with the playhead, drawn at full strength; negative: none, all full. Empty: -1. */
    std::function<int()> activeLane;
    /** Playhead 0..1 within the active lane. Empty: no playhead. */
    std::function<float()> playhead;
    /** Writes count peaks 0..1 of the lane into dest. Empty: no waves. */
    std::function<void (int lane, float* dest, int count)> peaks;
    /** Replaces the contents of dest with the marker positions 0..1 across the plot. Empty: none. */
    std::function<void (std::vector<float>& dest)> markers;
    /** Range start and end 0..1. Empty: no range and no dragging. */
    std::function<std::pair<float, float>()> range;
    /** Stores a new range during a drag. Empty: the range cannot be dragged. */
    std::function<void (float start, float end)> setRange;
    /** A drag of handle 0 (start) or 1 (end) begins. */
    std::function<void (int handle)> beginRangeDrag;
    /** That drag ends. */
    std::function<void (int handle)> endRangeDrag;
    /** False hides the range and refuses drags. Empty: true. */
    std::function<bool()> rangeEditable;
};
} // namespace rv::scope
