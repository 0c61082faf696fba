#pragma once

#include "kit/layout/Spec.h"

#include <map>
#include <vector>

// The product editor's layout as data: its sections, rows and cells, its source bar and its
// workspace. Pure builders, any thread.
namespace vantrel
{
/** The whole description: the gate and the two LFOs in one band, then the effects, zone, jump,
    filter, play and output sections; the source bar; the zone waveform and the step ring. */
rv::layout::Spec layoutSpec();

/** The captions the controls show instead of their parameters' names, by parameter id. */
std::map<juce::String, juce::String> labelMap();

/** The section of LFO n (1 or 2): its scope under the title, its rate, depth, shape, sync and
    division. */
rv::layout::Section lfoSection (int n);

/** The source bar's items, left to right. */
std::vector<rv::layout::SourceItem> sourceItems();
} // namespace vantrel
