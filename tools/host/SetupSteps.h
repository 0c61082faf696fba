#pragma once

#include "CommandLine.h"
#include "HostedPlugin.h"
#include "StateFile.h"

namespace jhost
{
/** The set-up of a command: every --state FILE, --program P, --param ID=VALUE and --sample PATH
    in command-line order. Read and checked before the bundle loads (files, the form of each
    assignment), resolved against the loaded plug-in (programs, parameters, values) before anything
    is applied, then applied. Message thread. */
class SetupSteps
{
public:
    /** Reads and checks the state files, checks the samples and the form of the assignments. */
    bool read (const CommandLine& args);

    /** Finds every program and parameter, checks every value and that each state is one of
        the plug-in's kind; changes nothing. */
    bool resolve (const HostedPlugin& plugin);

    /** Applies the steps in order and reports each (setup.*). False, with what it did not take,
        when the plug-in does not restore a state's values. */
    bool apply (HostedPlugin& plugin) const;

    /** Runs the message loop for --settle seconds, or, without --settle, for defaultSeconds or
        as long as the sample that the plug-in names may take to decode, whichever is longer. */
    void settle (HostedPlugin& plugin, double defaultSeconds) const;

    /** How long the sample that the plug-in names may take to decode in the background (the
        plug-in tells no host when it is done); 0 when it names none that can be read. */
    static double sampleWait (HostedPlugin& plugin);

    /** Whether a step changes values that JUCE's host does not follow (a program, a state, a
        sample: see HostedPlugin::refreshHostValues). */
    bool changesValuesBehindTheHost() const;

private:
    struct Step
    {
        enum class Kind { state, program, param, sample };
        Kind kind;
        juce::String text;               // as given
        juce::File file;                 // state, sample
        StateFile state;
        int program = -1;
        ParameterAssignment assignment;  // param
    };

    std::vector<Step> steps;
    bool hasSettle = false;
    double settleSeconds = 0.0;
};

/** How long a sample file of this many seconds may take the plug-in to decode in the background. */
double sampleDecodeWait (double sampleSeconds);

/** Restores a checked state into the instance and reports it under key (setup.state ...; nothing
    when key is empty and it restores). False, with every value it did not take reported, when
    the plug-in does not restore it. */
bool restoreState (juce::AudioPluginInstance& instance, const StateFile& state, const juce::String& key);

/** Whether the state's tree is of the kind the instance saves (its root's name, in any case);
    complains when it is not. */
bool checkStateKind (const HostedPlugin& plugin, const StateFile& state);
} // namespace jhost
