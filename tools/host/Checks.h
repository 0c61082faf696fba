#pragma once

#include "CommandLine.h"
#include "HostedPlugin.h"
#include "Renderer.h"
#include "StateFile.h"

#include <optional>

namespace jhost
{
/** Notes for a render of that length: three, one after another and overlapping. */
std::vector<Note> someNotes (double seconds);

/** A generated stereo sample file (two tones a fifth apart, one a side) in a folder of its own
    that goes with it: for the programs that play a sample. */
class GeneratedSample
{
public:
    GeneratedSample();
    ~GeneratedSample();

    /** Names the file in the instance's state and waits for the plug-in to decode it. */
    bool nameIn (HostedPlugin& plugin) const;

private:
    static constexpr double rate = 48000.0, seconds = 2.0;
    const juce::File folder;
    const juce::File file;
    bool written = false;
};

/** What validate and lifecycle give every instance they make: --state, when given, then a sample
    (the state's, when it names one that is there, else a generated one). */
class InstanceSetup
{
public:
    /** Reads and checks --state. Complains and gives false when it is not a state. */
    bool read (const CommandLine& args);

    /** A new instance with the state restored and a sample named and decoded; null, with the
        reason reported, when it does not load or does not take the state. Message thread. */
    std::unique_ptr<HostedPlugin> open (const CommandLine& args);

private:
    std::optional<StateFile> state;
    GeneratedSample sample;
    int opened = 0;
};

/** Renders s on the message thread with someNotes and the input, prepared first and released
    after unless release is false. Reports key: "clean", "dirty" or "silent", then the NaN, Inf
    and subnormal counts and the peak; gives whether the output is clean and sounds. */
bool renderChecked (HostedPlugin& plugin, const RenderSettings& s, InputSignal& input, const juce::String& key,
                    bool release = true);
} // namespace jhost
