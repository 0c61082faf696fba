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

std::optional<double> numberProperty (const juce::Component& component, const juce::Identifier& key)
{
    const auto* value = component.getProperties().getVarPointer (key);
    if (value == nullptr || ! (value->isInt() || value->isInt64() || value->isDouble()))
        return {};
    const double number = *value;
    if (! std::isfinite (number))
        return {};
    return number;
}

std::optional<juce::Colour> colourProperty (const juce::Component& component, const juce::Identifier& key)
{
    const auto* value = component.getProperties().getVarPointer (key);
    if (value == nullptr || ! (value->isInt() || value->isInt64()))
        return {};
    return juce::Colour ((juce::uint32) (juce::int64) *value);
}

void setOnDark (juce::Component& component)
{
    component.getProperties().set (property::onDark, true);
    component.repaint();
}
} // namespace rv
