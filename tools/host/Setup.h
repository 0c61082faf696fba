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

/** --rate, --block, --random-blocks, --seed, --tempo, --no-tempo, --no-position, --stopped,
    --ppq, --in-channels, --out-channels, --input-seconds, --vst3-input-channels. */
bool renderSettingsFrom (const CommandLine& args, RenderSettings& settings);

/** Every --note. */
bool notesFrom (const CommandLine& args, std::vector<Note>& notes);

/** Why a render is silent, when the plug-in's own state tells: the Sample source with no sample
    or no note, or a source that waits for notes. Empty when nothing explains it. */
juce::String silenceReason (HostedPlugin& plugin, const std::vector<Note>& notes);

/** Reports output.silent and, when the state tells, output.silent_reason; whether it is silent. */
bool reportSilence (HostedPlugin& plugin, const SampleStats& stats, const std::vector<Note>& notes);
} // namespace jhost
