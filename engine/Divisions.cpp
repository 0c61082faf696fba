/*
 * Supplies the rhythm tables, with the step names built from the same rows that hold the lengths
 * in quarter notes.
 */
#include "engine/Divisions.h"

namespace vantrel
{
const std::vector<ombrel::NoteDivision>& stepDivisions()
{
    // The effects chain picks rows by index, so reordering them changes the delay time a setting
    // gives; index 9 is "1/8", 0.5 quarter notes.
    static const std::vector<ombrel::NoteDivision> table {
        { "1/1", 4.0 },          { "1/2 D", 3.0 },   { "1/1 T", 8.0 / 3.0 }, { "1/2", 2.0 },
        { "1/4 D", 1.5 },        { "1/2 T", 4.0 / 3.0 }, { "1/4", 1.0 },     { "1/8 D", 0.75 },
        { "1/4 T", 2.0 / 3.0 },  { "1/8", 0.5 },     { "1/16 D", 0.375 },    { "1/8 T", 1.0 / 3.0 },
        { "1/16", 0.25 },        { "1/32 D", 0.1875 }, { "1/16 T", 1.0 / 6.0 }, { "1/32", 0.125 },
        { "1/32 T", 1.0 / 12.0 },
    };
    return table;
}

juce::StringArray stepDivisionNames()
{
    juce::StringArray names;
    // Keeps the table's order, so a name's index is its row's.
    for (const auto& row : stepDivisions())
        names.add (row.name);
    return names;
}

const std::vector<ombrel::NoteDivision>& lfoDivisions()
{
    return ombrel::noteDivisions();
}
} // namespace vantrel
