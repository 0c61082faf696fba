// State capture and apply, the host blob, and the Random amount.
#include "framework/BaseProcessor.h"

namespace ombrel
{
namespace
{
const juce::Identifier paramsType { "PARAMS" };
const juce::Identifier extraType { "EXTRA" };
const juce::Identifier varyType { "VARY" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };
const juce::Identifier randomAmountProperty { "randomAmount" };
const juce::Identifier presetProperty { "preset" };
const juce::Identifier presetNameProperty { "presetName" };
constexpr double defaultRandomAmount = (double) 0.3f;

juce::ValueTree findParam (const juce::ValueTree& state, const juce::String& id)
{
    for (const auto& child : state)
        if (child.hasProperty (idProperty) && child.getProperty (idProperty).toString() == id)
            return child;
    return {};
}

void setWithGesture (juce::RangedAudioParameter& p, float normalised)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (normalised);
    p.endChangeGesture();
}
} // namespace

void BaseProcessor::replaceExtraAndVary (juce::ValueTree& state)
{
    auto oldExtra = state.getChildWithName (extraType);
    if (oldExtra.isValid())
        state.removeChild (oldExtra, nullptr);
    juce::ValueTree extra (extraType);
    writeExtraState (extra);
    state.appendChild (extra, nullptr);
    varyState.write (state);
}

juce::ValueTree BaseProcessor::captureState()
{
    auto copy = parameters.copyState();
    copy.removeProperty (randomAmountProperty, nullptr);
    copy.removeProperty (presetNameProperty, nullptr);
    replaceExtraAndVary (copy);
    return copy;
}

void BaseProcessor::applyState (const juce::ValueTree& state)
{
    for (auto* p : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr)
            continue;

        const auto child = findParam (state, ranged->getParameterID());
        if (child.isValid())
        {
            const auto& range = ranged->getNormalisableRange();
            float v = child.hasProperty (valueProperty) ? (float) child.getProperty (valueProperty) : 0.0f;
            if (! std::isfinite (v))
                v = range.convertFrom0to1 (ranged->getDefaultValue());
            setWithGesture (*ranged, range.convertTo0to1 (range.snapToLegalValue (v)));
        }
        else if (ranged->getValue() != ranged->getDefaultValue())
        {
            setWithGesture (*ranged, ranged->getDefaultValue());
        }
    }

    readExtraState (state.getChildWithName (extraType));
    varyState.read (state.getChildWithName (varyType));
}

void BaseProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto copy = parameters.copyState();
    copy.setProperty (presetProperty, currentProgram.load(), nullptr);
    copy.setProperty (presetNameProperty, getPresetName(), nullptr);
    replaceExtraAndVary (copy);

    if (auto xml = copy.createXml())
        copyXmlToBinary (*xml, destData);
}

void BaseProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (paramsType.toString()))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    // Values that are not finite numbers would reach the parameters as they are; give those
    // children the parameter's default instead.
    for (auto child : tree)
    {
        if (! child.hasProperty (valueProperty))
            continue;
        const double v = child.getProperty (valueProperty);
        if (! std::isfinite (v))
            if (auto* p = parameters.getParameter (child.getProperty (idProperty).toString()))
                child.setProperty (valueProperty, (double) p->convertFrom0to1 (p->getDefaultValue()), nullptr);
    }

    parameters.replaceState (tree);

    const auto newState = parameters.state;
    for (auto* p : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (! findParam (newState, ranged->getParameterID()).isValid() && ranged->getValue() != ranged->getDefaultValue())
                ranged->setValueNotifyingHost (ranged->getDefaultValue());

    currentProgram.store (newState.hasProperty (presetProperty) ? (int) newState.getProperty (presetProperty) : 0);
    setPresetName (newState.hasProperty (presetNameProperty) ? newState.getProperty (presetNameProperty).toString() : juce::String ("Init"));

    if (! parameters.state.hasProperty (randomAmountProperty))
        parameters.state.setProperty (randomAmountProperty, defaultRandomAmount, nullptr);

    readExtraState (newState.getChildWithName (extraType));
    varyState.read (newState.getChildWithName (varyType));

    juce::WeakReference<BaseProcessor> weak (this);
    juce::MessageManager::callAsync ([weak]
    {
        if (auto* self = weak.get())
        {
            self->history.clear();
            self->historyIndex = -1;
            self->recordHistory();
            self->sendChangeMessage();
        }
    });
}

float BaseProcessor::getRandomAmount() const
{
    const auto& value = parameters.state.getProperty (randomAmountProperty);
    return value.isVoid() ? 0.3f : (float) value;
}

void BaseProcessor::setRandomAmount (float amount)
{
    parameters.state.setProperty (randomAmountProperty, (double) juce::jlimit (0.0f, 1.0f, amount), nullptr);
}
} // namespace ombrel
