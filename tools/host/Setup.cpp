/*
 * Turns parsed command-line options into a loaded plug-in, render settings and notes, and explains
 * silent output afterwards. Failures are written to stderr here, so callers need only look at the
 * null or false they get back. The explanation for silence comes from a freshly saved plug-in
 * state combined with the notes that were given.
 */
#include "Setup.h"

#include "PluginState.h"
#include "Report.h"

namespace jhost
{
juce::File bundleFrom (const CommandLine& args)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (args.get ("plugin")); // the build's by default
}

std::unique_ptr<HostedPlugin> loadPlugin (const CommandLine& args, double sampleRate, int blockSize)
{
    juce::String error;
    auto plugin = HostedPlugin::load (bundleFrom (args), sampleRate, blockSize, error);
    if (plugin == nullptr)
        complain ("cannot load the plug-in: " + error);
    return plugin;
}

bool renderSettingsFrom (const CommandLine& args, RenderSettings& s)
{
    // The ranges are the option table's, checked with the command line.
    s.sampleRate = args.getInt ("rate");
    s.blockSize = args.getInt ("block");
    s.randomBlocks = args.has ("random-blocks");
    s.seed = args.getInt ("seed");
    s.bpm = args.getDouble ("tempo");
    s.tempo = ! args.has ("no-tempo");
    s.position = ! args.has ("no-position");
    s.playing = ! args.has ("stopped");
    s.startPpq = args.getDouble ("ppq");
    s.inputChannels = args.getInt ("in-channels");
    s.outputChannels = args.getInt ("out-channels");
    // The two optional settings are written only when given, so otherwise the caller's
    // RenderSettings keeps the values it came with.
    if (args.has ("input-seconds"))
        s.inputSeconds = args.getDouble ("input-seconds");
    if (args.has ("vst3-input-channels"))
        s.processInputChannels = args.getInt ("vst3-input-channels");
    if (s.inputChannels == 0 && args.has ("input"))
        return fail ("--input feeds no channel with --in-channels 0");
    return true;
}

bool notesFrom (const CommandLine& args, std::vector<Note>& notes)
{
    for (const auto& text : args.getAll ("note"))
    {
        Note note;
        juce::String error;
        if (! Note::parse (text, note, error))
            return fail ("--note " + text + ": " + error);
        // Notes are appended in command-line order. A bad one stops the loop with the earlier ones
        // already in the vector, so the result must not be used after false.
        notes.push_back (note);
    }
    return true;
}

juce::String silenceReason (HostedPlugin& plugin, const std::vector<Note>& notes)
{
    const auto state = saveState (plugin.processor());
    const auto values = parameterValuesOf (pluginTreeOf (state));
    // A value the state does not hold counts as off; a held one is on from 0.5 upwards.
    auto on = [&values] (const char* id)
    {
        const auto it = values.find (id);
        return it != values.end() && it->second.getDoubleValue() >= 0.5;
    };
    // Without a source value the state says nothing these rules can judge, so no reason is given.
    if (values.find ("source") == values.end())
        return {};

    const bool live = on ("source"), manual = on ("manual"), freeRun = on ("freerun");
    if (! live)
    {
        const auto path = samplePathOf (state);
        if (path.isEmpty())
            return "the source is Sample and no sample is named (--sample FILE)";
        // The absolute-path test comes first because juce::File expects a full path in its
        // constructor.
        if (! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
            return "the source is Sample and its file is missing: " + path;
        // With no notes, Manual decides the message even when freerun is on. Manual off with
        // freerun on passes through to the empty result, since notes are then not what is lacking.
        if (notes.empty() && (manual || ! freeRun))
            return manual ? "the source is Sample, Manual is on and no note plays (--note)"
                          : "the source is Sample and no note plays (--note, or --param freerun=on)";
    }
    else if (manual && notes.empty())
    {
        return "Manual is on and no note plays (--note)";
    }
    return {};
}

bool reportSilence (HostedPlugin& plugin, const SampleStats& stats, const std::vector<Note>& notes)
{
    report ("output.silent", stats.silent() ? 1 : 0);
    // The state is saved and searched only for silent output, and the reason line is left out when
    // nothing explains it.
    if (stats.silent())
        if (const auto why = silenceReason (plugin, notes); why.isNotEmpty())
            report ("output.silent_reason", why);
    return stats.silent();
}
} // namespace jhost
