// render: runs audio, MIDI notes and a play head through the plug-in and writes the result.
#include "Commands.h"
#include "DirectProcessor.h"
#include "PluginState.h"
#include "Report.h"
#include "Setup.h"
#include "SetupSteps.h"

#include <cmath>

namespace jhost
{
namespace
{
/** A parameter change during the render: "--automate ID=VALUE@SECONDS". */
struct Automation
{
    juce::String text;
    juce::String assignment;
    // Position from the start of the render; -1 once the change has been applied.
    juce::int64 sample = 0;
    // Blank until resolveAutomation fills it from the loaded plug-in.
    ParameterAssignment resolved;
};

/** Whether a time the command line gives falls inside the render: a note or a change at or after
    its end would never reach the plug-in. */
bool insideTheRender (const juce::String& what, double seconds, const RenderSettings& s)
{
    // Compared as rounded sample positions, the ones the renderer works with: in a 2 s render at
    // 48000 Hz, 1.99999 s rounds to sample 96000, which is the end, and is refused.
    if (std::llround (seconds * s.sampleRate) < std::llround (s.seconds * s.sampleRate))
        return true;
    return fail (what + " " + formatNumber (seconds) + " s, at or after the end of the render (" + formatNumber (s.seconds)
                 + " s: --seconds)");
}

bool automationFrom (const CommandLine& args, const RenderSettings& s, std::vector<Automation>& result)
{
    for (const auto& text : args.getAll ("automate"))
    {
        const auto assignment = text.upToLastOccurrenceOf ("@", false, false);
        double seconds = 0.0;
        juce::String error;
        if (! text.containsChar ('@') || ! ParameterAssignment::checkForm (assignment, error)
            || ! parseNumber (text.fromLastOccurrenceOf ("@", false, false), seconds) || ! (seconds >= 0.0))
            return fail ("--automate takes ID=VALUE@SECONDS, got \"" + text + "\"");
        if (! insideTheRender ("--automate " + text + " comes at", seconds, s))
            return false;
        result.push_back ({ text, assignment, (juce::int64) std::llround (seconds * s.sampleRate), {} });
    }
    return true;
}

// Notes and option texts are paired by index, so notes must hold one entry for each --note, in
// command-line order. Only the start is checked: a note may last beyond the end, and its note-off
// is then not sent.
bool notesInsideTheRender (const CommandLine& args, const std::vector<Note>& notes, const RenderSettings& s)
{
    const auto texts = args.getAll ("note");
    for (size_t i = 0; i < notes.size(); ++i)
        if (! insideTheRender ("--note " + texts[(int) i] + " starts at", notes[i].start, s))
            return false;
    return true;
}

bool resolveAutomation (const HostedPlugin& plugin, std::vector<Automation>& automation)
{
    for (auto& a : automation)
    {
        juce::String error;
        if (! plugin.resolveAssignment (a.assignment, a.resolved, error))
            return fail ("--automate " + a.text + ": " + error);
    }
    return true;
}

} // namespace

// Works in stages that depend on one another: check the options, load, resolve ids, agree the
// channels, apply the setup, start processing, render, report. Blocks go through JUCE's
// processBlock or, when direct is set, through DirectProcessor, with the same Renderer driving
// both. Bad options and ids end in exitUsage, a failed load in exitLoadFailed, and a refusal by
// the plug-in or output that is not clean in exitFailed.
int runRender (const CommandLine& args)
{
    // Everything the command line says is checked before the bundle loads.
    RenderSettings settings;
    std::vector<Note> notes;
    std::vector<Automation> automation;
    SetupSteps setup;
    settings.seconds = args.getDouble ("seconds");
    const auto outFile = args.outputFile ("out");
    // The order matters: the checks on notes and changes need the sample rate and length in
    // settings, and the notes must be read before their starts are compared.
    if (! renderSettingsFrom (args, settings) || ! notesFrom (args, notes) || ! notesInsideTheRender (args, notes, settings)
        || ! automationFrom (args, settings, automation) || ! setup.read (args))
        return exitUsage;

    InputSignal input;
    juce::String error;
    if (! input.parse (args.get ("input"), settings.sampleRate, error))
    {
        complain (error);
        return exitUsage;
    }

    auto plugin = loadPlugin (args, settings.sampleRate, settings.blockSize);
    if (plugin == nullptr)
        return exitLoadFailed;
    if (! setup.resolve (*plugin) || ! resolveAutomation (*plugin, automation))
        return exitUsage;

    // --vst3-input-channels: the host's own VST 3 calls, with no JUCE host in between.
    std::unique_ptr<DirectProcessor> direct;
    if (settings.processInputChannels > 0)
    {
        direct = DirectProcessor::open (plugin->processor());
        if (direct == nullptr)
        {
            complain ("the plug-in has no VST 3 IAudioProcessor");
            return exitFailed;
        }
    }

    // Only the bus layout is agreed here. The direct route may then use a different input channel
    // count in its process calls, since processInputChannels goes to start and not to arrange.
    const bool arranged = direct != nullptr ? direct->arrange (settings.inputChannels, settings.outputChannels)
                                            : plugin->setMainLayout (settings.inputChannels, settings.outputChannels);
    if (! arranged)
    {
        complain ("the plug-in refuses " + juce::String (settings.inputChannels) + " in, "
                  + juce::String (settings.outputChannels) + " out");
        return exitFailed;
    }

    if (! setup.apply (*plugin))
    {
        report ("result", "fail");
        return exitFailed;
    }
    if (input.resampledFrom() > 0.0)
        report ("setup.input_resampled", formatNumber (input.resampledFrom()) + " -> " + formatNumber (settings.sampleRate));

    // The renderer keeps references to the processor and the input and clears the play head when
    // destroyed, so both are declared before it and outlive it.
    Renderer renderer (plugin->processor(), settings, input, notes);
    if (direct != nullptr)
    {
        if (! direct->start (settings.sampleRate, settings.blockSize, settings.processInputChannels, settings.outputChannels))
        {
            complain ("the plug-in did not start processing");
            return exitFailed;
        }
        // Captures the object direct points to by reference. prepare is left out on this route, as
        // start takes its place.
        renderer.processWith ([&d = *direct] (auto& block, auto& midi, const auto& position) { d.process (block, midi, position); });
    }
    else
    {
        renderer.prepare();
    }
    setup.settle (*plugin, 0.1);

    // Each change reaches the plug-in with the first block that starts at or after its time.
    size_t applied = 0;
    const auto output = renderer.run ([&] (int)
    {
        // samplesRendered is the start of the coming block here: with blocks of 512, a change at
        // sample 600 waits for the block at 1024. Changes due together are applied in command-line
        // order, so the last one given wins for a parameter.
        for (auto& a : automation)
            if (a.sample >= 0 && a.sample <= renderer.samplesRendered())
            {
                a.resolved.apply();
                // Without this mark the change would be applied again before every later block and
                // undo newer ones.
                a.sample = -1;
                ++applied;
            }
        return true;
    });
    if (direct != nullptr)
    {
        direct->stop();
        report ("vst3.arranged_input_channels", direct->arrangedChannels (true));
        report ("vst3.arranged_output_channels", direct->arrangedChannels (false));
        report ("vst3.process_input_channels", settings.processInputChannels);
        report ("vst3.failed_calls", direct->failedCalls());
    }
    else
    {
        plugin->processor().releaseResources();
    }

    report ("render.sample_rate", settings.sampleRate);
    report ("render.block_size", settings.randomBlocks ? juce::String ("random") : juce::String (settings.blockSize));
    report ("render.blocks", renderer.blocksRendered());
    report ("render.smallest_block", renderer.smallestBlock());
    report ("render.largest_block", renderer.largestBlock());
    report ("render.seconds", settings.seconds);
    report ("render.samples", output.getNumSamples());
    report ("render.channels", output.getNumChannels());
    report ("render.tempo", settings.tempo ? formatNumber (settings.bpm) : juce::String ("none"));
    report ("render.transport", juce::String (settings.playing ? "playing" : "stopped"));
    report ("render.input", input.describe());
    report ("render.notes", (int) notes.size());
    // The counts differ when a change falls after the start of the last block: 2 s at 48000 Hz in
    // blocks of 512 ends with the block at 95744, so a change at 95900 is not applied.
    report ("render.automation", juce::String ((int) applied) + " of " + juce::String ((int) automation.size()));

    const auto stats = SampleStats::of (output);
    stats.report ("output");
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        SampleStats::of (output, ch).report ("output.ch" + juce::String (ch));

    // Silence can be the right answer; the report says so, and why when the state tells.
    reportSilence (*plugin, stats, notes);
    report ("plugin.session_changes", plugin->sessionChangesTold());

    // Comes before the verdict, so a render that fails on its samples can still leave its audio to
    // listen to.
    if (outFile != juce::File())
    {
        if (! writeWav (outFile, output, settings.sampleRate, error))
        {
            complain (error);
            return exitFailed;
        }
        report ("output.file", outFile.getFullPathName());
    }

    report ("result", juce::String (stats.clean() ? "pass" : "fail"));
    return stats.clean() ? exitOk : exitFailed;
}
} // namespace jhost
