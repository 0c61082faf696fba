#include "kit/ComponentProperties.h"

#include <cmath>

namespace rv
{
bool isOnDark (const juce::Component* component)
{
    if (component == nullptr)
        return false;

    int top = 0; // the component's top edge in the coordinates of the ancestor examined
    for (auto* ancestor = component; ancestor != nullptr; ancestor = ancestor->getParentComponent())
    {
        const auto& properties = ancestor->getProperties();
        if (const auto* value = properties.getVarPointer (property::onDark))
            return (bool) *value;
        if (ancestor != component)
            if (const auto* value = properties.getVarPointer (property::darkTop))
                return top + component->getHeight() <= (int) *value + 1;
        top += ancestor->getY();
    }
    return false;
}

namespace
{
/** The stored value, unless it is missing or void (JUCE's missing value). */
const juce::var* storedValue (const juce::Component& component, const juce::Identifier& key)
{
    const auto* value = component.getProperties().getVarPointer (key);
    return value == nullptr || value->isVoid() || value->isUndefined() ? nullptr : value;
}
} // namespace

std::optional<double> numberProperty (const juce::Component& component, const juce::Identifier& key)
{
    const auto* value = storedValue (component, key);
    if (value == nullptr)
        return {};
    const double number = *value;
    if (! std::isfinite (number))
        return {};
    return number;
}

std::optional<juce::Colour> colourProperty (const juce::Component& component, const juce::Identifier& key)
{
    const auto* value = storedValue (component, key);
    if (value == nullptr)
        return {};
    if (value->isDouble())
    {
        // A double converts by truncation, which is defined only for finite values in range.
        const double number = *value;
        if (! std::isfinite (number))
            return {};
        return juce::Colour ((juce::uint32) (juce::int64) juce::jlimit (-9.0e18, 9.0e18, number));
    }
    return juce::Colour ((juce::uint32) (juce::int64) *value);
}

void setOnDark (juce::Component& component)
{
    component.getProperties().set (property::onDark, true);
    component.repaint();
}
} // namespace rv
