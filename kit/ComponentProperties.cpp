#include "kit/ComponentProperties.h"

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

void setOnDark (juce::Component& component)
{
    component.getProperties().set (property::onDark, true);
    component.repaint();
}
} // namespace rv
