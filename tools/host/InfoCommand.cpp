// info: what the host learns about the plug-in: name, vendor, version, buses and layouts,
// latency, tail, every parameter and the program list.
#include "Commands.h"
#include "PluginState.h"
#include "Report.h"
#include "Setup.h"
#include "SetupSteps.h"
#include "Vst3Arrangements.h"

namespace jhost
{
namespace
{
// Supplies the word for a channel count in report keys. The loops below pass only 0, 1 and 2, so
// "other" does not turn up in a key; a wider loop would give several counts the same key.
const char* channelName (int channels)
{
    switch (channels)
    {
        case 0: return "none";
        case 1: return "mono";
        case 2: return "stereo";
        default: return "other";
    }
}

// Walks the input buses, then the output buses, under keys such as "bus.in.0.name". A direction
// without buses reports a count of 0 and nothing more.
void reportBuses (juce::AudioPluginInstance& p)
{
    for (const bool isInput : { true, false })
    {
        const juce::String prefix = isInput ? "bus.in" : "bus.out";
        const int count = p.getBusCount (isInput);
        report (prefix + ".count", count);
        for (int i = 0; i < count; ++i)
        {
            auto* bus = p.getBus (isInput, i);
            const auto key = prefix + "." + juce::String (i);
            report (key + ".name", bus->getName());
            report (key + ".channels", bus->getNumberOfChannels());
            report (key + ".layout", bus->getCurrentLayout().getDescription());
            report (key + ".enabled", bus->isEnabled());
        }
    }
}

// Tries six main-bus pairs, three inputs by two outputs, first through JUCE's layout check and
// then through the VST 3 arrangement call. A refusal is just a reported value: it does not stop
// the command or change its exit code.
void reportLayouts (HostedPlugin& plugin)
{
    auto& p = plugin.processor();
    const auto original = p.getBusesLayout();

    for (const int in : { 2, 1, 0 })
        for (const int out : { 2, 1 })
        {
            // A fresh copy for each pair: buses past the main ones keep the layout they had on
            // entry.
            auto layout = original;
            // Element 0 is replaced below, so both lists need at least one bus. A plug-in without
            // an input or output bus gets no "layout." lines, but still gets the "arrangement."
            // ones.
            if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
                continue;
            layout.inputBuses.getReference (0) = channelSetFor (in);
            layout.outputBuses.getReference (0) = channelSetFor (out);
            const bool ok = p.checkBusesLayoutSupported (layout);
            report (juce::String ("layout.") + (in == 0 ? "disabled" : channelName (in)) + "_in_" + channelName (out) + "_out",
                    juce::String (ok ? "accepted" : "refused"));
        }

    // Puts back the layout read on entry, so that the arrangement questions, and the latency and
    // tail that runInfo reads later, do not depend on the pairs tried above.
    p.setBusesLayout (original);

    // What the VST 3 side answers for the same main-bus channel counts; only here can the host
    // ask for an input with no channels (JUCE's host turns that into a disabled bus instead).
    for (const int in : { 2, 1, 0 })
        for (const int out : { 2, 1 })
            report (juce::String ("arrangement.") + channelName (in) + "_in_" + channelName (out) + "_out",
                    juce::String (acceptsSpeakerArrangement (p, in, out) ? "accepted" : "refused"));
}

// Reports parameters under their index in the host's list, the same index findParameter takes as
// "#index". Leaving out the MIDI controllers therefore leaves gaps in the numbering instead of
// renumbering the rest.
void reportParameters (HostedPlugin& plugin, bool withMidiControllers)
{
    auto& p = plugin.processor();

    // The plug-in's own ids come from its state: JUCE's wrapper hashes them into VST 3 ids.
    std::map<juce::String, juce::String> keyForVstId;
    // A hash cannot be turned back into its id, so each id in the state is hashed and the map is
    // searched by the result. A parameter whose id is not in the state ends up with an empty key.
    for (const auto& [id, value] : parameterValuesOf (pluginTreeOf (saveState (p))))
        keyForVstId[vst3ParamIdFor (id)] = id;

    const auto& params = p.getParameters();
    int automatable = 0, withKey = 0, midiControllers = 0, listed = 0;
    auto* bypass = p.getBypassParameter();

    report ("param.all_count", params.size());

    for (int i = 0; i < params.size(); ++i)
    {
        auto* param = params[i];
        const auto name = param->getName (1024);
        const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param);
        const auto vstId = hosted != nullptr ? hosted->getParameterID() : juce::String();
        const auto keyIt = keyForVstId.find (vstId);
        const auto key = keyIt != keyForVstId.end() ? keyIt->second : juce::String();

        automatable += param->isAutomatable() ? 1 : 0;
        withKey += key.isNotEmpty() ? 1 : 0;
        const bool isMidiController = isMidiControllerStandIn (*param);
        midiControllers += isMidiController ? 1 : 0;

        if (param == bypass)
            report ("param.bypass_index", i);
        // Skips only the detail lines. The counts and the bypass index are already taken, so
        // without the controllers only listed_count drops.
        if (isMidiController && ! withMidiControllers)
            continue;
        ++listed;

        const auto prefix = "param." + juce::String (i);
        report (prefix + ".name", name);
        report (prefix + ".id", vstId);
        report (prefix + ".key", key);
        report (prefix + ".label", param->getLabel());
        report (prefix + ".automatable", param->isAutomatable());
        report (prefix + ".discrete", param->isDiscrete());
        report (prefix + ".steps", param->getNumSteps());
        report (prefix + ".default", (double) param->getDefaultValue());
        report (prefix + ".default_text", param->getText (param->getDefaultValue(), 1024));
        report (prefix + ".value", (double) param->getValue());
        report (prefix + ".text", param->getText (param->getValue(), 1024));
        for (const int percent : { 0, 25, 50, 75, 100 })
            report (prefix + ".text." + juce::String (percent), param->getText ((float) percent / 100.0f, 1024));

        const int steps = param->getNumSteps();
        // With one step, the division by steps - 1 would be by zero; above 64 steps the list is
        // left out. Five steps give 0, 0.25, 0.5, 0.75 and 1.
        if (param->isDiscrete() && steps > 1 && steps <= 64)
            for (int s = 0; s < steps; ++s)
                report (prefix + ".choice." + juce::String (s), param->getText ((float) s / (float) (steps - 1), 1024));
    }

    report ("param.listed_count", listed);
    report ("param.automatable_count", automatable);
    report ("param.plugin_count", withKey);
    report ("param.midi_cc_count", midiControllers);
}
} // namespace

// Reads the set-up options before loading, so a mistake there costs no plug-in load; resolving
// them needs the instance and comes after, yet still counts as a usage error.
int runInfo (const CommandLine& args)
{
    SetupSteps setup;
    if (! setup.read (args))
        return exitUsage;
    auto plugin = loadPlugin (args);
    if (plugin == nullptr)
        return exitLoadFailed;
    if (! setup.resolve (*plugin))
        return exitUsage;
    if (! setup.apply (*plugin))
        return exitFailed;
    setup.settle (*plugin, 0.05);
    // Has to come before the reports: reportParameters reads values from the host's parameter
    // objects, which would otherwise still show those from before the change.
    if (setup.changesValuesBehindTheHost())
        plugin->refreshHostValues();

    auto& p = plugin->processor();
    const auto& d = plugin->description();

    report ("plugin.file", d.fileOrIdentifier);
    report ("plugin.format", d.pluginFormatName);
    report ("plugin.name", d.name);
    report ("plugin.instance_name", p.getName());
    report ("plugin.vendor", d.manufacturerName);
    report ("plugin.category", d.category);
    report ("plugin.version", d.version);
    report ("plugin.uid", juce::String::toHexString (d.uniqueId));
    report ("plugin.is_instrument", d.isInstrument);
    report ("plugin.accepts_midi", p.acceptsMidi());
    report ("plugin.produces_midi", p.producesMidi());
    report ("plugin.has_editor", p.hasEditor());

    reportBuses (p);
    reportLayouts (*plugin);

    report ("latency.samples", p.getLatencySamples());
    report ("tail.seconds", p.getTailLengthSeconds());

    reportParameters (*plugin, ! args.has ("no-midi-cc"));

    report ("program.count", p.getNumPrograms());
    for (int i = 0; i < p.getNumPrograms(); ++i)
        report ("program." + juce::String (i) + ".name", p.getProgramName (i));
    report ("program.current", p.getCurrentProgram());

    return exitOk;
}
} // namespace jhost
