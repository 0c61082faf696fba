/*
 * Carries the set-up options through four stages that must run in order: read, resolve, apply,
 * settle. The steps vector is the shared state: reading fills it from the command line, resolving
 * adds what only the loaded plug-in can tell, and applying walks it without changing it. Restoring
 * a state is checked by saving the plug-in again and comparing the values. Settling then gives
 * background decoding time to finish before the caller goes on.
 */
#include "SetupSteps.h"

#include "PluginState.h"
#include "Report.h"
#include "Signals.h"

namespace jhost
{
namespace
{
juce::File fileFrom (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

// A sample of 100 seconds gives 0.25 + 0.4 = 0.65 seconds. The upper limit of 10 is reached at
// 2437.5 seconds of audio.
double sampleDecodeWait (double sampleSeconds)
{
    // The plug-in decodes far faster than 250 times real time; a busy machine still gets its share.
    return juce::jlimit (0.25, 10.0, 0.25 + sampleSeconds / 250.0);
}

bool SetupSteps::read (const CommandLine& args)
{
    // A second read starts afresh instead of adding to the first. After a refusal the steps read
    // so far remain, so the object must not be resolved or applied then.
    steps.clear();
    hasSettle = args.has ("settle");
    settleSeconds = args.getDouble ("settle");

    // The four options are taken as one sequence because a later step can overwrite an earlier
    // one: a --param after a --state changes the restored value, while one before it may be lost.
    for (const auto& [option, value] : args.inOrder ({ "state", "program", "param", "sample" }))
    {
        Step step;
        step.text = value;
        if (option == "state")
        {
            step.kind = Step::Kind::state;
            step.file = fileFrom (value);
            juce::String error;
            if (! StateFile::read (step.file, step.state, error))
                return fail ("--state: " + error);
        }
        else if (option == "program")
        {
            step.kind = Step::Kind::program;
        }
        else if (option == "param")
        {
            step.kind = Step::Kind::param;
            juce::String error;
            if (! ParameterAssignment::checkForm (value, error))
                return fail ("--param " + error);
        }
        else
        {
            step.kind = Step::Kind::sample;
            step.file = fileFrom (value);
            // The length is not kept; asking for it shows that the file opens as audio before any
            // plug-in is loaded.
            double seconds = 0.0;
            juce::String error;
            if (! audioFileSeconds (step.file, seconds, error))
                return fail ("--sample: " + error);
        }
        steps.push_back (std::move (step));
    }
    return true;
}

// Works on every step before apply touches the first, so a misspelt program or parameter late on
// the command line cannot leave the plug-in half set up.
bool SetupSteps::resolve (const HostedPlugin& plugin)
{
    for (auto& step : steps)
    {
        juce::String error;
        if (step.kind == Step::Kind::program)
        {
            step.program = plugin.findProgram (step.text);
            if (step.program < 0)
                return fail ("--program: no program \"" + step.text + "\" (" + plugin.programList() + ")");
        }
        else if (step.kind == Step::Kind::param && ! plugin.resolveAssignment (step.text, step.assignment, error))
        {
            return fail ("--param " + step.text + ": " + error);
        }
        else if (step.kind == Step::Kind::sample && ! pluginTreeOf (saveState (plugin.processor())).isValid())
        {
            return fail ("--sample: the plug-in's state holds no tree to name a sample in");
        }
        else if (step.kind == Step::Kind::state && ! checkStateKind (plugin, step.state))
        {
            return false;
        }
    }
    return true;
}

bool SetupSteps::changesValuesBehindTheHost() const
{
    // Only parameter assignments go through the host's own parameters, so a single step of another
    // kind is enough for true.
    for (const auto& step : steps)
        if (step.kind != Step::Kind::param)
            return true;
    return false;
}

bool restoreState (juce::AudioPluginInstance& instance, const StateFile& state, const juce::String& key)
{
    instance.setStateInformation (state.hostState.getData(), (int) state.hostState.getSize());
    const auto values = parameterValuesOf (state.tree);
    // The plug-in is saved again straight after restoring, and the two trees are compared:
    // setStateInformation returns nothing that would tell whether the values were taken.
    const auto notHeld = valuesNotHeld (state.tree, pluginTreeOf (saveState (instance)));
    if (key.isEmpty() && notHeld.isEmpty())
        return true;

    // What the plug-in did not take is always told.
    const auto shown = key.isNotEmpty() ? key : juce::String ("setup.state");
    report (shown, state.file.getFullPathName());
    report (shown + "_form", state.form());
    // With 40 values in the file and 2 not held this reads "38 of 40".
    report (shown + "_restored", juce::String ((int) values.size() - notHeld.size()) + " of " + juce::String ((int) values.size()));
    for (const auto& line : notHeld)
        report (shown + "_not_restored", line);
    if (notHeld.isEmpty())
        return true;
    return fail ("the plug-in did not restore " + juce::String (notHeld.size()) + " of the " + juce::String ((int) values.size())
                 + " values of " + state.file.getFullPathName() + " (" + shown + "_not_restored)");
}

// A plug-in whose own state yields no valid tree passes, since there is no root name to compare
// with.
bool checkStateKind (const HostedPlugin& plugin, const StateFile& state)
{
    const auto own = pluginTreeOf (saveState (plugin.processor()));
    // Plug-ins read their root's name ignoring case, as JUCE's parameter tree does.
    if (! own.isValid() || own.getType().toString().equalsIgnoreCase (state.tree.getType().toString()))
        return true;
    return fail ("--state: " + state.file.getFullPathName() + " holds a \"" + state.tree.getType().toString()
                 + "\" state; the plug-in's is \"" + own.getType().toString() + "\"");
}

// Needs a successful resolve first, because until then a program step holds -1 and an assignment
// is not bound to the plug-in. A state that is not fully restored ends the loop, leaving the
// earlier steps applied and the later ones untouched.
bool SetupSteps::apply (HostedPlugin& plugin) const
{
    auto& processor = plugin.processor();
    for (const auto& step : steps)
    {
        switch (step.kind)
        {
            case Step::Kind::state:
                if (! restoreState (processor, step.state, "setup.state"))
                    return false;
                break;
            case Step::Kind::program:
                processor.setCurrentProgram (step.program);
                report ("setup.program", step.program);
                report ("setup.program_name", processor.getProgramName (step.program));
                break;
            case Step::Kind::param:
                step.assignment.apply();
                report ("setup.param", step.text);
                break;
            case Step::Kind::sample:
                restoreNamingSample (processor, step.file.getFullPathName()); // resolve saw a tree to name it in
                report ("setup.sample", step.file.getFullPathName());
                break;
        }
    }
    return true;
}

// Reads the path from the plug-in's current state, not from the steps, so a sample named by a
// restored state or a program is waited for as well.
double SetupSteps::sampleWait (HostedPlugin& plugin)
{
    const auto path = samplePathOf (saveState (plugin.processor()));
    double seconds = 0.0;
    juce::String ignored;
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! audioFileSeconds (juce::File (path), seconds, ignored))
        return 0.0;
    return sampleDecodeWait (seconds);
}

void SetupSteps::settle (HostedPlugin& plugin, double defaultSeconds) const
{
    // An explicit --settle wins even when shorter, and 0 skips the message loop altogether.
    // Otherwise a default of 0.3 with a sample of 62.5 seconds waits max (0.3, 0.5) = 0.5 seconds,
    // which is 500 ms.
    const double seconds = hasSettle ? settleSeconds : juce::jmax (defaultSeconds, sampleWait (plugin));
    if (seconds > 0.0)
        pumpMessages ((int) (seconds * 1000.0));
}
} // namespace jhost
