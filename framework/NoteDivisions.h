#pragma once

#include <vector>

namespace ombrel
{
/** One note value of a rhythm table. */
struct NoteDivision
{
    const char* name;
    double quarterNotes;
};

/** The 17 note values from "1/64" to "8 bar" in table order; index 13 ("1/1") is the default
    Vary rate. Built on first use, any thread. */
const std::vector<NoteDivision>& noteDivisions();

/** Index of the default Vary rate ("1/1"). */
inline constexpr int defaultVaryRate = 13;
} // namespace ombrel
