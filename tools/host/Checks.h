#pragma once

#include "CommandLine.h"
#include "DirectProcessor.h"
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

    /** Whether the last open that failed failed to load the bundle. */
    bool loadFailed() const { return notLoaded; }

private:
    std::optional<StateFile> state;
    GeneratedSample sample;
    int opened = 0;
    bool notLoaded = false;
};

/** Sets the next program of a walk through them (walked: how many it has set so far) and gives
    its index. */
int nextProgram (HostedPlugin& plugin, int& walked);

/** Renders s on the message thread with someNotes and the input, prepared first and released
    after. Reports key: "clean", "dirty" or "silent", then the NaN, Inf and subnormal counts and
    the peak; gives whether the output is clean and sounds. */
bool renderChecked (HostedPlugin& plugin, const RenderSettings& s, InputSignal& input, const juce::String& key);

/** The same through the plug-in's own VST 3 calls: the first render starts processing, every
    later one prepares again without a release, as some hosts do (JUCE's host always releases
    first). The caller stops the processor. */
bool renderPreparedAgain (DirectProcessor& direct, HostedPlugin& plugin, const RenderSettings& s, InputSignal& input,
                          const juce::String& key, bool first);
} // namespace jhost
