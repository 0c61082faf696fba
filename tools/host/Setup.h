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

/** Applies every --state FILE, --program P and --param id=value in command-line order. */
bool applySetup (HostedPlugin& plugin, const CommandLine& args);

/** --rate, --block, --random-blocks, --seed, --seconds, --tempo, --no-tempo, --no-position,
    --stopped, --ppq, --in-channels, --out-channels, --input-seconds, --vst3-input-channels. */
bool renderSettingsFrom (const CommandLine& args, RenderSettings& settings);

/** Every --note. */
bool notesFrom (const CommandLine& args, std::vector<Note>& notes);

/** Runs the message loop for --settle seconds (default given). */
void settle (const CommandLine& args, double defaultSeconds);
} // namespace jhost
