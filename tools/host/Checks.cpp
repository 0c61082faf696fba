/*
 * Gives a render test its notes, a sample, ready instances and a verdict. InstanceSetup::read
 * stores the state once; each open then loads an instance, restores that state and sees to a named
 * sample, so a caller gets a fully set-up plug-in or null. Both render functions send the same
 * notes and the input through a Renderer and hand its output to judge, which writes one report
 * line and decides pass or fail.
 */
#include "Checks.h"

#include "PluginState.h"
#include "Report.h"
#include "Setup.h"
#include "SetupSteps.h"

#include <cmath>

namespace jhost
{
std::vector<Note> someNotes (double seconds)
{
    return { { 60, 100, 0.0, seconds * 0.5 }, { 67, 80, seconds * 0.25, seconds * 0.5 }, { 48, 127, seconds * 0.5, seconds } };
}

GeneratedSample::GeneratedSample()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("jostrel-check", "")),
      file (folder.getChildFile ("two tones.wav"))
{
    folder.createDirectory();
    // Two tones a fifth apart, one a side, so that every stage has something to change.
    juce::AudioBuffer<float> tone (2, (int) (seconds * rate));
    for (int i = 0; i < tone.getNumSamples(); ++i)
    {
        const double t = (double) i / rate;
        tone.setSample (0, i, (float) (0.4 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t)));
        tone.setSample (1, i, (float) (0.4 * std::sin (juce::MathConstants<double>::twoPi * 330.0 * t)));
    }
    juce::String error;
    // A constructor cannot return the failure, so it is kept here and nameIn reports it.
    written = writeWav (file, tone, rate, error);
}

GeneratedSample::~GeneratedSample()
{
    folder.deleteRecursively();
}

bool GeneratedSample::nameIn (HostedPlugin& plugin) const
{
    if (! written)
        return fail ("cannot write the generated sample " + file.getFullPathName());
    if (! restoreNamingSample (plugin.processor(), file.getFullPathName()))
        return fail ("the plug-in's state holds no tree to name a sample in");
    pumpMessages ((int) (sampleDecodeWait (seconds) * 1000.0));
    return true;
}

bool InstanceSetup::read (const CommandLine& args)
{
    state.reset();
    if (! args.has ("state"))
        return true;
    StateFile file;
    juce::String error;
    if (! StateFile::read (juce::File::getCurrentWorkingDirectory().getChildFile (args.get ("state")), file, error))
        return fail ("--state: " + error);
    // Assigned only after a good read, so a refused file leaves the state empty.
    state = std::move (file);
    return true;
}

std::unique_ptr<HostedPlugin> InstanceSetup::open (const CommandLine& args)
{
    auto plugin = loadPlugin (args);
    // Set on each call, so loadFailed gives false when the bundle loaded but the state or the
    // sample failed.
    notLoaded = plugin == nullptr;
    if (plugin == nullptr)
        return nullptr;

    // The first instance reports what it took; any later one only what it did not.
    const bool first = opened++ == 0;
    // The kind is checked before the restore touches the instance. An instance that fails here has
    // been counted already, so at most one gets the setup.state key.
    if (state.has_value()
        && (! checkStateKind (*plugin, *state) || ! restoreState (plugin->processor(), *state, first ? "setup.state" : "")))
        return nullptr;

    // A positive wait means the state already names a sample to decode. Otherwise the generated
    // one is named, and nameIn does its own waiting.
    const auto wait = SetupSteps::sampleWait (*plugin);
    if (wait > 0.0)
        pumpMessages ((int) (wait * 1000.0));
    else if (! sample.nameIn (*plugin))
        return nullptr;
    if (first)
        report ("setup.sample", samplePathOf (saveState (plugin->processor())));
    return plugin;
}

namespace
{
bool judge (const SampleStats& stats, const juce::String& key)
{
    // Bad samples outrank silence: a quiet buffer holding a NaN is called dirty.
    const char* verdict = ! stats.clean() ? "dirty" : (stats.silent() ? "silent" : "clean");
    report (key, juce::String (verdict) + " nan " + juce::String (stats.nan) + " inf " + juce::String (stats.inf)
                     + " subnormal " + juce::String (stats.subnormal) + " peak " + formatNumber (stats.peak));
    return stats.clean() && ! stats.silent();
}
} // namespace

int nextProgram (HostedPlugin& plugin, int& walked)
{
    // With 3 programs the walk gives 0, 1, 2, 0; jmax keeps the remainder from dividing by zero
    // when the plug-in lists none.
    const int program = walked++ % juce::jmax (1, plugin.processor().getNumPrograms());
    plugin.processor().setCurrentProgram (program);
    return program;
}

bool renderChecked (HostedPlugin& plugin, const RenderSettings& s, InputSignal& input, const juce::String& key)
{
    Renderer renderer (plugin.processor(), s, input, someNotes (s.seconds));
    renderer.prepare();
    const auto stats = SampleStats::of (renderer.run());
    plugin.processor().releaseResources();
    return judge (stats, key);
}

bool renderPreparedAgain (DirectProcessor& direct, HostedPlugin& plugin, const RenderSettings& s, InputSignal& input,
                          const juce::String& key, bool first)
{
    // Channel counts go in only with the start; prepareAgain passes just the rate and block size.
    // renderer.prepare is not called here, since direct does the preparing.
    const bool started = first ? direct.start (s.sampleRate, s.blockSize, s.inputChannels, s.outputChannels)
                               : direct.prepareAgain (s.sampleRate, s.blockSize);
    if (! started)
        return fail (key + ": the plug-in did not " + (first ? "start processing" : "prepare again"));

    Renderer renderer (plugin.processor(), s, input, someNotes (s.seconds));
    renderer.processWith ([&direct] (auto& block, auto& midi, const auto& position) { direct.process (block, midi, position); });
    return judge (SampleStats::of (renderer.run()), key);
}
} // namespace jhost
