#pragma once

#include "CommandLine.h"
#include "HostedPlugin.h"
#include "Renderer.h"

namespace jhost
{
/** --plugin, or the bundle this build made. */
juce::File bundleFrom (const CommandLine& args);

/** Loads --plugin and reports the failure on stderr. Message thread. */
std::unique_ptr<HostedPlugin> loadPlugin (const CommandLine& args, double sampleRate = 48000.0, int blockSize = 512);

/** --rate, --block, --random-blocks, --seed, --seconds, --tempo, --no-tempo, --no-position,
    --stopped, --ppq, --in-channels, --out-channels, --input-seconds, --vst3-input-channels. */
bool renderSettingsFrom (const CommandLine& args, RenderSettings& settings);

/** Every --note. */
bool notesFrom (const CommandLine& args, std::vector<Note>& notes);

/** The file an output option names (relative to the working directory), when its folder exists;
    an empty file when the option is not given. Complains and gives false otherwise. */
bool outputFileFrom (const CommandLine& args, const juce::String& option, juce::File& file);
} // namespace jhost
