#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The kit's vocabulary of component properties: a writer tags a component, a painter or scanner
// reads the tag later. Every read has a default for a missing property, and a value of another
// type converts as juce::var converts it. Message thread only.
namespace rv::property
{
inline const juce::Identifier onDark { "rvOnDark" };                 // bool: on a dark area, with all inside
inline const juce::Identifier darkTop { "rvDarkTop" };               // int, on an ancestor: height of its dark top band
inline const juce::Identifier helpName { "rvHelpName" };             // String: help title
inline const juce::Identifier helpText { "rvHelpText" };             // String: help sentence
inline const juce::Identifier iconPill { "rvIconPill" };             // bool, default true: icon buttons draw their pill
inline const juce::Identifier knobRole { "rvKnobRole" };             // int 0, 1, 2: large, medium, small; -1 when absent
inline const juce::Identifier knobPreviewState { "rvKnobPreviewState" }; // int 0..3: none, hovered, dragged, focused
inline const juce::Identifier readableModulation { "rvReadableModulation" }; // bool
inline const juce::Identifier modDepth { "modDepth" };               // double: signed fraction of the sweep
inline const juce::Identifier modValue { "modValue" };               // double: the modulation source's value
inline const juce::Identifier modColour { "modColour" };             // int ARGB, default 0xFF8FB88D
inline const juce::Identifier bipolar { "bipolar" };                 // bool: the value arc starts at zero
inline const juce::Identifier arcColour { "arcColour" };             // int ARGB: the value arc's colour
inline const juce::Identifier varyRange { "rvVaryRange" };           // double 0..0.5: the random range
inline const juce::Identifier varyLive { "rvVaryLive" };             // double: the current offset in that range
inline const juce::Identifier bypassed { "rvBypassed" };             // bool: the value arc drawn as bypassed
inline const juce::Identifier lit { "lit" };                         // bool: a text button drawn as switched on
inline const juce::Identifier compactChoice { "rvCompactChoice" };   // bool: a segment of a compact choice row
inline const juce::Identifier choiceValue { "rvChoiceValue" };       // int: a choice row's selected index
inline const juce::Identifier boxed { "rvBoxed" };                   // bool: the combo box asks for the boxed look
inline const juce::Identifier parameterID { "rvParameterID" };       // String: the parameter a control shows
inline const juce::Identifier parameterIDs { "rvParameterIDs" };     // array of String: those a view shows
inline const juce::Identifier layoutCell { "rvLayoutCell" };         // String: the layout cell occupied
inline const juce::Identifier secondaryView { "rvSecondaryView" };   // bool: shows parameters that have controls too
} // namespace rv::property

namespace rv
{
/** Whether the component sits on a dark area: the first of these found walking up from it
    decides: its own or an ancestor's "rvOnDark"; or an ancestor's "rvDarkTop", when the
    component's bottom edge, in that ancestor's coordinates, lies at most one pixel below it.
    False for null and when nothing is found. */
bool isOnDark (const juce::Component* component);

/** Marks the component and everything inside it as on a dark area, and repaints it. */
void setOnDark (juce::Component& component);

/** The property as a number, converted as juce::var converts it (text gives its number, a bool
    0 or 1, an array 0); nothing when it is absent, void or not finite. */
std::optional<double> numberProperty (const juce::Component& component, const juce::Identifier& key);

/** The property as an ARGB colour, converted to an integer as juce::var converts it; nothing
    when it is absent, void or a double that is not finite. */
std::optional<juce::Colour> colourProperty (const juce::Component& component, const juce::Identifier& key);
} // namespace rv
