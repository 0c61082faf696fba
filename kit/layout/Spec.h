#pragma once

#include "kit/layout/Section.h"

#include <vector>

namespace rv::layout
{
/** An item of the source bar, left to right. */
struct SourceItem
{
    juce::String name;  // cell name and key of its callbacks
    juce::String text;
    int kind = 0;       // the source bar's item kind; its cell carries it as cell kind
    float width = 0.0f; // fixed width when finite and above 0; otherwise flexible
    int minWidth = 0;   // the width a flexible item counts with in the window-width estimate
    juce::StringArray choices;
    int colour = -1;    // accent colour index of a badge
};

/** A view of the workspace strip, left to right. */
struct WorkspaceItem
{
    int tag = 0;        // not read by the layout
    juce::String name;  // cell name
    float width = 0.0f; // fixed width when finite and above 0; otherwise flexible
    bool square = false; // the width equals the workspace's height
    int count = 0;      // above 0: also that many cells name + "/" + index, stacked
};

/** What an editor shows, as data: solved into named rectangles by rv::layout::solve. */
struct Spec
{
    juce::String title;            // only the window-width estimate reads it
    std::vector<Section> sections; // placed one under the other
    bool wideHeaderLeft = false;   // the estimate reserves 198 units before the title instead of 120
    bool wideHeaderRight = false;  // and 190 after it instead of 40
    int sourceWidth = 0;           // overwritten by the solver when there are source items
    int workspaceHeight = 0;       // 0: no workspace
    std::vector<SourceItem> sourceItems;
    std::vector<WorkspaceItem> workspaceItems;
};
} // namespace rv::layout
