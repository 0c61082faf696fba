/*
 * Writes the properties that tie a component to its parameters and its layout cell. Each function
 * removes the other's parameter property, so a component tagged again keeps only the latest form.
 */
#include "kit/layout/Tagging.h"

#include "kit/ComponentProperties.h"

namespace rv::layout
{
void tagParameter (juce::Component& component, const juce::String& parameterID, const juce::String& cellName)
{
    auto& properties = component.getProperties();
    properties.set (property::secondaryView, false);
    properties.remove (property::parameterIDs);
    properties.set (property::parameterID, parameterID);
    // Cells of parameter controls are named by parameter id, hence the fallback.
    properties.set (property::layoutCell, cellName.isEmpty() ? parameterID : cellName);
}

void tagParameterView (juce::Component& component, const juce::StringArray& parameterIDs, const juce::String& cellName)
{
    auto& properties = component.getProperties();
    properties.set (property::secondaryView, false);
    properties.remove (property::parameterID);
    juce::Array<juce::var> ids;
    for (const auto& id : parameterIDs)
        ids.add (id);
    properties.set (property::parameterIDs, ids);
    // Stored as given, even when empty.
    properties.set (property::layoutCell, cellName);
}
} // namespace rv::layout
