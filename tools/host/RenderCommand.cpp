// render: runs audio, MIDI notes and a play head through the plug-in and writes the result.
#include "Commands.h"
#include "DirectProcessor.h"
#include "Report.h"
#include "Setup.h"

#include <cmath>

namespace jhost
{
namespace
{
/** A parameter change during the render: "--automate ID=VALUE@SECONDS". */
struct Automation
{
    juce::String assignment;
    juce::int64 sample = 0;
};

bool automationFrom (const CommandLine& args, double sampleRate, std::vector<Automation>& result)
{
    for (const auto& text : args.getAll ("automate"))
    {
        double seconds = 0.0;
        if (! text.containsChar ('@') || ! text.upToLastOccurrenceOf ("@", false, false).containsChar ('=')
            || ! parseNumber (text.fromLastOccurrenceOf ("@", false, false), seconds) || ! (seconds >= 0.0))
        {
            complain ("--automate takes ID=VALUE@SECONDS, got " + text);
            return false;
        }
        result.push_back ({ text.upToLastOccurrenceOf ("@", false, false), (juce::int64) std::llround (seconds * sampleRate) });
    }
    return true;
}
} // namespace

int runRender (const CommandLine& args)
{
    RenderSettings settings;
    std::vector<Note> notes;
    std::vector<Automation> automation;
    if (! renderSettingsFrom (args, settings) || ! notesFrom (args, notes)
        || ! automationFrom (args, settings.sampleRate, automation))
        return exitUsage;

    InputSignal input;
    juce::String error;
    if (! input.parse (args.get ("input", "silence"), settings.sampleRate, error))
    {
        complain (error);
        return exitUsage;
    }

    auto plugin = loadPlugin (args, settings.sampleRate, settings.blockSize);
    if (plugin == nullptr)
        return exitLoadFailed;

    // --vst3-input-channels: the host's own VST 3 calls, with no JUCE host in between.
    std::unique_ptr<DirectProcessor> direct;
    if (settings.processInputChannels > 0)
    {
        if (! notes.empty())
        {
            complain ("--note is not sent with --vst3-input-channels");
            return exitUsage;
        }
        direct = DirectProcessor::open (plugin->processor());
        if (direct == nullptr)
        {
            complain ("the plug-in has no VST 3 IAudioProcessor");
            return exitFailed;
        }
    }

    const bool arranged = direct != nullptr ? direct->arrange (settings.inputChannels, settings.outputChannels)
                                            : plugin->setMainLayout (settings.inputChannels, settings.outputChannels);
    if (! arranged)
    {
        complain ("the plug-in refuses " + juce::String (settings.inputChannels) + " in, "
                  + juce::String (settings.outputChannels) + " out");
        return exitFailed;
    }

    if (! applySetup (*plugin, args))
        return exitUsage;

    Renderer renderer (plugin->processor(), settings, input, notes);
    if (direct != nullptr)
    {
        if (! direct->start (settings.sampleRate, settings.blockSize, settings.processInputChannels, settings.outputChannels))
        {
            complain ("the plug-in did not start processing");
            return exitFailed;
        }
        renderer.processWith ([&d = *direct] (auto& block, auto&, const auto& position) { d.process (block, position); });
    }
    else
    {
        renderer.prepare();
    }
    settle (args, 0.1);

    // Each change reaches the plug-in with the first block that starts at or after its time.
    size_t applied = 0;
    bool automationFailed = false;
    const auto output = renderer.run ([&] (int)
    {
        for (auto& a : automation)
            if (a.sample >= 0 && a.sample <= renderer.samplesRendered())
            {
                juce::String why;
                if (! plugin->setParameter (a.assignment, why))
                {
                    complain (why);
                    automationFailed = true;
                    return false;
                }
                a.sample = -1;
                ++applied;
            }
        return true;
    });
    if (automationFailed)
        return exitUsage;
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
    report ("render.automation", juce::String ((int) applied) + " of " + juce::String ((int) automation.size()));

    const auto stats = SampleStats::of (output);
    stats.report ("output");
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        SampleStats::of (output, ch).report ("output.ch" + juce::String (ch));

    if (args.has ("out"))
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (args.get ("out"));
        if (! writeWav (file, output, settings.sampleRate, error))
        {
            complain (error);
            return exitFailed;
        }
        report ("output.file", file.getFullPathName());
    }

    report ("result", juce::String (stats.clean() ? "pass" : "fail"));
    return stats.clean() ? exitOk : exitFailed;
}
} // namespace jhost
