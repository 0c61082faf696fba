#pragma once

#include "framework/NoteDivisions.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace vantrel
{
/** Rhythms of "rate" and "dtime": 17 rows from "1/1" down to "1/32 T". */
const std::vector<ombrel::NoteDivision>& stepDivisions();
juce::StringArray stepDivisionNames();

/** Rhythms of "l1div" and "l2div": the framework's note divisions, "1/64" .. "8 bar". */
const std::vector<ombrel::NoteDivision>& lfoDivisions();
} // namespace vantrel
