#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace jhost
{
/** A file given as --state: a host state as this tool writes it (JUCE's "VST3PluginState" blob,
    its component part the plug-in's own blob), or the plug-in's own blob (JUCE's binary XML:
    "VC2!", the text's length, the text, a zero byte, then at most the wrapper's trailer). */
struct StateFile
{
    juce::File file;
    juce::MemoryBlock hostState; // what a host restores: a plug-in blob wrapped as its component part
    juce::ValueTree tree;        // the plug-in's own tree
    bool isHostState = false;

    /** Reads and checks the file. False, with one line that says what the file is and is not
        ("... is empty", "... holds no plug-in state", "... is cut short"), for anything else. */
    static bool read (const juce::File& file, StateFile& result, juce::String& error);

    /** "host state" or "plug-in state". */
    juce::String form() const { return isHostState ? "host state" : "plug-in state"; }
};

/** Why bytes are not a plug-in's blob; empty when they are one, with its XML. */
juce::String checkPluginBlob (const juce::MemoryBlock& bytes, std::unique_ptr<juce::XmlElement>& xml);
} // namespace jhost
