#pragma once

#include "kit/layout/Result.h"

#include <functional>

namespace rv::layout
{
/** Whether the column head of that id is drawn as active. */
using HeadPredicate = std::function<bool (const juce::String& headId)>;

/** Paints what belongs to the layout behind its controls at the scale (pixels per unit): the
    section panels with their titles, the grooves between the columns of column grids, the
    column heads (active when there is no predicate) and the captions. Message thread. */
void paintResult (const Result& result, juce::Graphics& g, float scale, const HeadPredicate& isHeadActive = {});

/** The first part of paintResult: the section panels with their titles and the grooves. */
void paintSections (const Result& result, juce::Graphics& g, float scale);
/** The rest of paintResult, over the sections: the column heads and the captions. */
void paintHeadsAndCaptions (const Result& result, juce::Graphics& g, float scale, const HeadPredicate& isHeadActive = {});
} // namespace rv::layout
