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

double sampleDecodeWait (double sampleSeconds)
{
    // The plug-in decodes far faster than 250 times real time; a busy machine still gets its share.
    return juce::jlimit (0.25, 10.0, 0.25 + sampleSeconds / 250.0);
}

bool SetupSteps::read (const CommandLine& args)
{
    steps.clear();
    hasSettle = args.has ("settle");
    settleSeconds = args.getDouble ("settle", 0.0);
    if (hasSettle && ! (settleSeconds >= 0.0 && settleSeconds <= 600.0))
        return fail ("--settle must be 0 .. 600");

    for (const auto& [option, value] : args.inOrder ({ "state", "program", "param", "sample" }))
    {
        Step step;
        step.text = value;
        if (option == "state")
        {
            step.kind = Step::Kind::state;
            step.file = fileFrom (value);
            juce::MemoryBlock data;
            if (! step.file.existsAsFile())
                return fail ("--state: no such file: " + step.file.getFullPathName());
            if (step.file.getSize() > 0 && ! step.file.loadFileAsData (data))
                return fail ("--state: cannot read " + step.file.getFullPathName());
            step.state = hostStateFromFileData (data);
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
            double seconds = 0.0;
            juce::String error;
            if (! audioFileSeconds (step.file, seconds, error))
                return fail ("--sample: " + error);
        }
        steps.push_back (std::move (step));
    }
    return true;
}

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
    }
    return true;
}

bool SetupSteps::changesValuesBehindTheHost() const
{
    for (const auto& step : steps)
        if (step.kind != Step::Kind::param)
            return true;
    return false;
}

void SetupSteps::apply (HostedPlugin& plugin) const
{
    auto& processor = plugin.processor();
    for (const auto& step : steps)
    {
        switch (step.kind)
        {
            case Step::Kind::state:
                processor.setStateInformation (step.state.getData(), (int) step.state.getSize());
                report ("setup.state", step.file.getFullPathName());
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
}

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
    const double seconds = hasSettle ? settleSeconds : juce::jmax (defaultSeconds, sampleWait (plugin));
    if (seconds > 0.0)
        pumpMessages ((int) (seconds * 1000.0));
}
} // namespace jhost
