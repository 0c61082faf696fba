#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

namespace jhost
{
/** The root of a host state that JUCE's VST 3 host saves; its child "IComponent" holds the
    component's bytes in base 64. */
inline constexpr const char* hostStateRoot = "VST3PluginState";
inline constexpr const char* componentStateChild = "IComponent";

/** The component's bytes inside a host state (JUCE's "VST3PluginState" XML blob): the plug-in's
    own blob followed by the wrapper's trailer. Empty when the state holds none. */
juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState);

/** The plug-in's own state tree ("PARAMS") inside a host state; invalid when it does not parse. */
juce::ValueTree pluginTreeOf (const juce::MemoryBlock& hostState);

/** Parameter id to the "value" text of every "PARAM" child. */
std::map<juce::String, juce::String> parameterValuesOf (const juce::ValueTree& pluginTree);

/** Whether two "value" texts of a state give the same value: the same text, or numbers as close
    as JUCE's parameter tree keeps a float it takes through its normalised form (a few units in
    the last place). */
bool sameStateValue (const juce::String& a, const juce::String& b);

/** Every "PARAM" value of expected that actual does not hold, as "id: expected -> actual". */
juce::StringArray valuesNotHeld (const juce::ValueTree& expected, const juce::ValueTree& actual);

/** A host state from a file: a host state as it is, anything else (the plug-in's own blob, or
    arbitrary bytes) wrapped as the component's state. */
juce::MemoryBlock hostStateFromFileData (const juce::MemoryBlock& fileData);

/** The sample file a host state names ("EXTRA"'s "sample"), empty when it names none. */
juce::String samplePathOf (const juce::MemoryBlock& hostState);

/** Names a sample in the instance: restores its own state with the sample path replaced and
    everything else kept, the wrapper's trailer too. False, with nothing restored, when its state
    holds no plug-in tree. Message thread. */
bool restoreNamingSample (juce::AudioPluginInstance& instance, const juce::String& path);

/** The instance's host state, as a host saves it. Message thread. */
juce::MemoryBlock saveState (juce::AudioPluginInstance& instance);
} // namespace jhost
