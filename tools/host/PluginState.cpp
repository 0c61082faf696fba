#include "PluginState.h"

namespace jhost
{
namespace
{
const char* const hostRoot = "VST3PluginState";
const char* const componentChild = "IComponent";

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& blob)
{
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}
} // namespace

juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    if (auto xml = xmlOf (hostState); xml != nullptr && xml->hasTagName (hostRoot))
        if (auto* child = xml->getChildByName (componentChild))
            component.fromBase64Encoding (child->getAllSubText());
    return component;
}

juce::ValueTree pluginTreeOf (const juce::MemoryBlock& hostState)
{
    const auto component = componentStateOf (hostState);
    if (auto xml = xmlOf (component))
        return juce::ValueTree::fromXml (*xml);
    return {};
}

std::map<juce::String, juce::String> parameterValuesOf (const juce::ValueTree& pluginTree)
{
    std::map<juce::String, juce::String> values;
    for (const auto& child : pluginTree)
        if (child.hasType ("PARAM"))
            values[child["id"].toString()] = child["value"].toString();
    return values;
}

juce::MemoryBlock hostStateFromFileData (const juce::MemoryBlock& fileData)
{
    if (auto xml = xmlOf (fileData); xml != nullptr && xml->hasTagName (hostRoot))
        return fileData;

    juce::XmlElement state (hostRoot);
    state.createNewChildElement (componentChild)->addTextElement (fileData.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (state, wrapped);
    return wrapped;
}

juce::MemoryBlock saveState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}
} // namespace jhost
