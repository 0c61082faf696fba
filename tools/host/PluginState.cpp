/*
 * Takes apart and rebuilds the nested layers of a saved VST 3 host state: an outer XML blob whose
 * child holds base 64 text, which decodes to the plug-in's own XML blob. The readers build on one
 * another, from component bytes to tree to parameter values or sample path, and a layer that does
 * not parse gives an empty result further up instead of an error. Changing the sample path saves
 * the instance, edits its tree, packs both layers again and restores the outcome.
 */
#include "PluginState.h"

#include "CommandLine.h"

#include <cmath>

namespace jhost
{
namespace
{
// Null for bytes without JUCE's binary XML header, an empty block included; the header's length
// bounds the text that is parsed, so bytes after it do no harm.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& blob)
{
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}
} // namespace

juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;
    if (auto xml = xmlOf (hostState); xml != nullptr && xml->hasTagName (hostStateRoot))
        if (auto* child = xml->getChildByName (componentStateChild))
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
    // A later child with the same id replaces the value of an earlier one.
    for (const auto& child : pluginTree)
        if (child.hasType ("PARAM"))
            values[child["id"].toString()] = child["value"].toString();
    return values;
}

bool sameStateValue (const juce::String& a, const juce::String& b)
{
    if (a == b)
        return true;
    double x = 0.0, y = 0.0;
    // The margin grows with a above 1 and is fixed below it: 20000 allows a difference of 0.2, 0.5
    // only 0.00001.
    return parseNumber (a, x) && parseNumber (b, y) && std::abs (x - y) <= 1.0e-5 * juce::jmax (1.0, std::abs (x));
}

juce::StringArray valuesNotHeld (const juce::ValueTree& expected, const juce::ValueTree& actual)
{
    const auto held = parameterValuesOf (actual);
    juce::StringArray missing;
    // Only the ids of expected are looked up, so extra ones in actual go unreported; the map gives
    // them in sorted order.
    for (const auto& [id, value] : parameterValuesOf (expected))
    {
        const auto it = held.find (id);
        const auto got = it != held.end() ? it->second : juce::String ("(missing)");
        if (it == held.end() || ! sameStateValue (value, got))
            missing.add (id + ": " + value + " -> " + got);
    }
    return missing;
}

juce::MemoryBlock hostStateFromFileData (const juce::MemoryBlock& fileData)
{
    if (auto xml = xmlOf (fileData); xml != nullptr && xml->hasTagName (hostStateRoot))
        return fileData;

    juce::XmlElement state (hostStateRoot);
    // MemoryBlock has its own base 64 form, with a byte count and a dot before the characters,
    // which fromBase64Encoding expects when the state is read back.
    state.createNewChildElement (componentStateChild)->addTextElement (fileData.toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (state, wrapped);
    return wrapped;
}

juce::String samplePathOf (const juce::MemoryBlock& hostState)
{
    return pluginTreeOf (hostState).getChildWithName ("EXTRA")["sample"].toString();
}

juce::MemoryBlock saveState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

namespace
{
/** The host state with its sample path replaced; empty when it holds no plug-in tree. */
juce::MemoryBlock withSamplePath (const juce::MemoryBlock& hostState, const juce::String& path)
{
    auto host = xmlOf (hostState);
    auto* child = host != nullptr && host->hasTagName (hostStateRoot) ? host->getChildByName (componentStateChild) : nullptr;
    const auto component = componentStateOf (hostState);
    auto tree = xmlOf (component);
    if (child == nullptr || tree == nullptr || component.getSize() < 8)
        return {};

    auto* extra = tree->getChildByName ("EXTRA");
    if (extra == nullptr)
        extra = tree->createNewChildElement ("EXTRA");
    extra->setAttribute ("sample", path);

    // The plug-in's blob is "VC2!", its length and the text; the wrapper's own bytes follow it.
    const auto* bytes = static_cast<const char*> (component.getData());
    const auto blobSize = (size_t) 8 + (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    juce::MemoryBlock replaced;
    juce::AudioProcessor::copyXmlToBinary (*tree, replaced);
    if (blobSize < component.getSize())
        replaced.append (bytes + blobSize, component.getSize() - blobSize);

    // addTextElement appends, and componentStateOf joins all the text it finds, so the old text
    // has to go first. child points into host, so writing host out picks up the new text.
    child->deleteAllTextElements();
    child->addTextElement (replaced.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*host, result);
    return result;
}
} // namespace

bool restoreNamingSample (juce::AudioPluginInstance& instance, const juce::String& path)
{
    const auto named = withSamplePath (saveState (instance), path);
    if (named.isEmpty())
        return false;
    instance.setStateInformation (named.getData(), (int) named.getSize());
    return true;
}
} // namespace jhost
