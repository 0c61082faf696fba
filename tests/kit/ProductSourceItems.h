/*
 * Builds a fixed list of source items for tests, as a new vector on each call, so a test can
 * change its own list without affecting another.
 */
#pragma once

#include "kit/layout/Spec.h"

#include <vector>

namespace kit_testing
{
/** The product editor's eight source items, as its source bar shows them. */
inline std::vector<rv::layout::SourceItem> productSourceItems()
{
    // Values go into SourceItem by position, so a change to its field order must be followed here.
    // Choices stay empty unless given, and the last field is -1 throughout.
    const auto item = [] (const char* name, const char* text, int kind, float width, int minWidth,
                          juce::StringArray choices = {}) {
        return rv::layout::SourceItem { name, text, kind, width, minWidth, std::move (choices), -1 };
    };
    return {
        item ("source-choice", "Source", 5, 132.0f, 60, { "Sample", "Live" }),
        item ("load", "Load", 3, 52.0f, 60),
        item ("prev", "<", 8, 24.0f, 60),
        item ("name", "Sample", 10, 200.0f, 60),
        item ("next", ">", 8, 24.0f, 60),
        item ("clear", "close", 13, 24.0f, 60),
        item ("info", "", 4, 200.0f, 60),
        item ("hint", "", 4, 0.0f, 120),
    };
}
} // namespace kit_testing
