#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Binding a component to the parameters it shows and the layout cell it occupies, through its
// properties "rvParameterID", "rvParameterIDs" and "rvLayoutCell" (read by the section dice).
// Message thread.
namespace rv::layout
{
/** A control of one parameter in the cell (the parameter's own cell when the name is empty). */
void tagParameter (juce::Component& component, const juce::String& parameterID, const juce::String& cellName);

/** A view of several parameters in the cell. */
void tagParameterView (juce::Component& component, const juce::StringArray& parameterIDs, const juce::String& cellName);
} // namespace rv::layout
