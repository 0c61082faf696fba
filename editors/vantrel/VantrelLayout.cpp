/*
 * Describes the editor's layout as plain data: captions, source bar items, sections and workspace.
 * Small helpers build rows and sections from parameter ids, and layoutSpec nests them into bands
 * and stacks. The ids are the link to the editor, which finds and registers its components under
 * the same names, so an id changed here has to change there too.
 */
#include "editors/vantrel/VantrelLayout.h"

namespace vantrel
{
using rv::layout::Cell;
using rv::layout::Row;
using rv::layout::Section;

namespace
{
// Cell kinds of the product: a knob, a combo box, a toggle button, a row of choice buttons.
constexpr int knob = 0, combo = 1, toggle = 2, choices = 5;

Row row (int kind, int density, std::vector<Cell> cells)
{
    // The cells come before the density in the aggregate, unlike in this function's parameters.
    return { kind, std::move (cells), density };
}

Cell knobCell (const char* id)
{
    // The caption stays empty; labelMap holds the replacement captions for ids that need one.
    return { id, 1, knob, {}, false };
}

/** A small-knob grid of three knobs. */
Section threeKnobs (const char* id, const char* title, const char* a, const char* b, const char* c)
{
    return Section (id, title, { row (2, 2, { knobCell (a), knobCell (b), knobCell (c) }) });
}

/** A medium-knob grid of three cells. */
Section mediumRow (const char* id, const char* title, std::vector<Cell> cells)
{
    return Section (id, title, { row (1, 1, std::move (cells)) });
}
} // namespace

std::map<juce::String, juce::String> labelMap()
{
    // Captions may repeat, as "Mix" does for rmix and dmix, because the section title tells them
    // apart. An id without an entry, such as "cutoff", gets no replacement.
    return {
        { "length", "Length" },   { "octchance", "Octave" }, { "jump", "Jump" },     { "reverse", "Reverse" },
        { "rsize", "Size" },      { "rdecay", "Decay" },     { "rmix", "Mix" },      { "dfb", "Feedback" },
        { "dmix", "Mix" },        { "history", "Live Hist" }, { "keytrack", "Key Trk" }, { "l1rate", "Rate" },
        { "l2rate", "Rate" },     { "l1depth", "Depth" },    { "l2depth", "Depth" }, { "l1sync", "Sync" },
        { "l2sync", "Sync" },
    };
}

Section lfoSection (int n)
{
    const auto number = juce::String (n);
    // For n = 1 the ids become l1rate, l1depth, l1shape, l1sync and l1div, and the scope is
    // scope1. The editor's refresh builds the sync, rate and div ids the same way.
    const auto prefix = "l" + number;
    // The titles name the targets whose rings the editor moves: cutoff for LFO 1, the volume for
    // LFO 2. Any n other than 1 gets "Amp".
    const auto title = "LFO " + number + juce::String (juce::CharPointer_UTF8 (" \xe2\x86\x92 ")) + (n == 1 ? "Cutoff" : "Amp");
    return Section ("lfo" + number, title,
                    { row (2, 2, { { prefix + "rate", 1, knob }, { prefix + "depth", 1, knob }, { prefix + "shape", 2, combo, "Shape", true } }),
                      row (3, 2, { { prefix + "sync", 1, toggle }, { prefix + "div", 2, combo, "Division", false } }) },
                    "scope" + number);
}

std::vector<rv::layout::SourceItem> sourceItems()
{
    // The editor looks the items up by these ids. "info" and "hint" start without text and are
    // filled at each refresh, as is "name", whose "Sample" is then replaced by the status name.
    return {
        { "source-choice", "Source", 5, 132.0f, 60, { "Sample", "Live" }, -1 },
        { "load", "Load", 3, 52.0f, 60, {}, -1 },
        { "prev", "<", 8, 24.0f, 60, {}, -1 },
        { "name", "Sample", 10, 200.0f, 60, {}, -1 },
        { "next", ">", 8, 24.0f, 60, {}, -1 },
        { "clear", "close", 13, 24.0f, 60, {}, -1 },
        { "info", {}, 4, 200.0f, 60, {}, -1 },
        { "hint", {}, 4, 0.0f, 120, {}, -1 },
    };
}

rv::layout::Spec layoutSpec()
{
    Section gate ("gate", "Gate",
                  { row (0, 0, { { "rate", 1, combo, "Rate", true }, knobCell ("length") }),
                    row (2, 2, { knobCell ("attack"), knobCell ("release"), knobCell ("octchance"), { "octrange", 1, choices, "Range", true } }) });

    Section output ("output-section", "Output", { row (2, 2, { knobCell ("volume") }) });
    // Has to be set before output is copied into the nested lists below; a later change would not
    // reach the spec.
    output.stretch = true;

    rv::layout::Spec spec;
    spec.title = "Vantrel";
    spec.wideHeaderLeft = true;
    spec.wideHeaderRight = true;
    spec.sourceWidth = 0;
    spec.workspaceHeight = 160;
    // Both ids must equal the names the editor gives to addComponent, or the waveform and the ring
    // would not be matched to their places.
    spec.workspaceItems = { { 0, "zone-wave", 0.0f, false, 0 }, { 4, "steps", 0.0f, true, 0 } };
    // The editor builds its source bar from the same function, so the bar and the space planned
    // for it list the same items.
    spec.sourceItems = sourceItems();
    // Two bands: the gate with both LFOs, then three stacks of two. The stacks hold delay over
    // reverb, zone over jump, and filter over a nested band in which play and output stand side by
    // side.
    spec.sections = {
        rv::layout::band ({ gate, lfoSection (1), lfoSection (2) }),
        rv::layout::band ({
            rv::layout::stack ({ mediumRow ("delay", "Delay", { { "dtime", 1, combo, "Time", true }, knobCell ("dfb"), knobCell ("dmix") }),
                                 threeKnobs ("reverb", "Reverb", "rsize", "rdecay", "rmix") }),
            rv::layout::stack ({ mediumRow ("live", "Zone", { knobCell ("pitch"), knobCell ("history"), knobCell ("mix") }),
                                 threeKnobs ("jump-section", "Jump", "jump", "reverse", "xfade") }),
            rv::layout::stack ({ mediumRow ("filter", "Filter", { knobCell ("cutoff"), knobCell ("reso"), { "fmode", 2, choices } }),
                                 rv::layout::band ({ Section ("play", "Play",
                                                              { row (2, 2, { { "manual", 1, toggle }, { "keytrack", 1, toggle },
                                                                             { "freerun", 1, toggle } }) }),
                                                     output }) }),
        }),
    };
    return spec;
}
} // namespace vantrel
