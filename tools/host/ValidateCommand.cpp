// validate: the sequences that professional plug-in validators run.
#include "Checks.h"
#include "Commands.h"
#include "PluginState.h"
#include "Report.h"
#include "Setup.h"
#include "SetupSteps.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace jhost
{
namespace
{
const double validatorRates[] = { 44100.0, 48000.0, 88200.0, 96000.0 };
const int validatorBlocks[] = { 64, 128, 256, 512, 1024 };

struct Context
{
    const CommandLine& args;
    double seconds;
    int instances;
    InstanceSetup& setup;

    /** A new instance with the state and a sample: see InstanceSetup. */
    std::unique_ptr<HostedPlugin> open() const { return setup.open (args); }
};

/** A render of s with noise for input, which must be clean and sound: see renderChecked. */
bool renderWithNoise (HostedPlugin& plugin, const RenderSettings& s, const juce::String& key)
{
    InputSignal input;
    juce::String error;
    input.parse ("noise:-12", s.sampleRate, error);
    return renderChecked (plugin, s, input, key);
}

/** The plug-in's parameters by their ids, as the host sees them. */
std::vector<std::pair<juce::String, juce::AudioProcessorParameter*>> parametersById (HostedPlugin& plugin)
{
    std::vector<std::pair<juce::String, juce::AudioProcessorParameter*>> result;
    for (const auto& [id, value] : parameterValuesOf (pluginTreeOf (saveState (plugin.processor()))))
        if (auto* p = plugin.findParameter (id))
            result.emplace_back (id, p);
    return result;
}

/** The host parameters that carry one of the plug-in's values. */
std::vector<juce::AudioProcessorParameter*> pluginParameters (HostedPlugin& plugin)
{
    std::vector<juce::AudioProcessorParameter*> result;
    for (const auto& [id, p] : parametersById (plugin))
        result.push_back (p);
    return result;
}

/** A value that the plug-in keeps exactly: whole steps for discrete parameters. */
float randomValueFor (const juce::AudioProcessorParameter& p, juce::Random& random)
{
    const int steps = p.getNumSteps();
    if (p.isDiscrete() && steps > 1)
        return (float) random.nextInt (steps) / (float) (steps - 1);
    return random.nextFloat();
}

void randomise (const std::vector<juce::AudioProcessorParameter*>& params, juce::Random& random)
{
    for (auto* p : params)
    {
        p->beginChangeGesture();
        p->setValueNotifyingHost (randomValueFor (*p, random));
        p->endChangeGesture();
    }
}

/** Every rate and block size, each under another program, with a sample named for the programs
    that play one and notes for those that wait for them: each render must make sound. */
bool checkRates (const Context& c)
{
    auto plugin = c.open();
    if (plugin == nullptr)
        return false;

    bool ok = true;
    int run = 0;
    for (const double rate : validatorRates)
        for (const int block : validatorBlocks)
        {
            const int program = nextProgram (*plugin, run);
            RenderSettings s;
            s.sampleRate = rate;
            s.blockSize = block;
            s.seconds = c.seconds;
            ok = renderWithNoise (*plugin, s, "validate.rates." + juce::String ((int) rate) + "." + juce::String (block) + ".program"
                                                  + juce::String (program))
                 && ok;
        }
    return ok;
}

bool checkRandomBlocks (const Context& c)
{
    auto plugin = c.open();
    if (plugin == nullptr)
        return false;

    bool ok = true;
    const int programs = juce::jmax (1, plugin->processor().getNumPrograms());
    for (const double rate : validatorRates)
        for (int program = 0; program < programs; ++program)
        {
            plugin->processor().setCurrentProgram (program);
            RenderSettings s;
            s.sampleRate = rate;
            s.blockSize = 1024;
            s.randomBlocks = true;
            s.seed = program * 7919 + (int) rate;
            s.seconds = c.seconds;
            ok = renderWithNoise (*plugin, s, "validate.random." + juce::String ((int) rate) + ".program" + juce::String (program)) && ok;
        }
    return ok;
}

/** prepareToPlay again at a new rate and block size with no release in between, through the
    plug-in's own VST 3 calls: JUCE's host would release first. */
bool checkReprepare (const Context& c)
{
    auto plugin = c.open();
    if (plugin == nullptr)
        return false;
    auto direct = DirectProcessor::open (plugin->processor());
    if (direct == nullptr)
        return fail ("the plug-in has no VST 3 IAudioProcessor");

    const std::pair<double, int> steps[] = { { 44100.0, 512 }, { 96000.0, 256 }, { 48000.0, 1024 }, { 48000.0, 64 } };
    bool ok = true, first = true;
    for (const auto& [rate, block] : steps)
    {
        RenderSettings s;
        s.sampleRate = rate;
        s.blockSize = block;
        s.seconds = c.seconds * 0.5;
        InputSignal input;
        juce::String error;
        input.parse ("noise:-12", rate, error);
        ok = renderPreparedAgain (*direct, *plugin, s, input,
                                  "validate.reprepare." + juce::String ((int) rate) + "." + juce::String (block), first)
             && ok;
        first = false;
    }
    direct->stop();
    return ok;
}

/** The message thread edits parameters and changes programs while the audio thread renders and
    automates: it starts once the audio thread has rendered its first block and spreads its edits
    over --seconds. An edit overlapped when the audio thread rendered a block since the one before;
    the check fails unless edits and program changes overlapped. */
bool checkThreads (const Context& c)
{
    auto plugin = c.open();
    if (plugin == nullptr)
        return false;

    const auto params = pluginParameters (*plugin);
    RenderSettings s;
    s.randomBlocks = true;
    s.blockSize = 512;
    s.seconds = 60.0; // an upper bound: the message thread ends the render
    InputSignal input;
    juce::String error;
    input.parse ("noise:-12", s.sampleRate, error);

    Renderer renderer (plugin->processor(), s, input, someNotes (10.0));
    renderer.prepare();

    std::atomic<bool> stop { false }, done { false };
    std::atomic<int> audioEdits { 0 }, audioBlocks { 0 };
    juce::AudioBuffer<float> output;

    std::thread audio ([&]
    {
        juce::Random random (42);
        output = renderer.run ([&] (int block)
        {
            audioBlocks = block;
            if (! params.empty())
            {
                auto* p = params[(size_t) random.nextInt ((int) params.size())];
                p->setValue (randomValueFor (*p, random));
                ++audioEdits;
            }
            // Paced a little, so that both threads are busy at the same time.
            std::this_thread::sleep_for (std::chrono::microseconds (100));
            return ! stop.load();
        });
        done = true;
    });

    // The edits start with the audio; if it never starts they run alone, and the check fails.
    const auto waitUntil = juce::Time::getMillisecondCounterHiRes() + 10000.0;
    while (audioBlocks.load() < 1 && ! done && juce::Time::getMillisecondCounterHiRes() < waitUntil)
        pumpMessages (1);

    juce::Random random (7);
    const int wantedEdits = juce::jmax (100, (int) (c.seconds * 400.0));
    const double editInterval = c.seconds * 1000.0 / wantedEdits;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    int messageEdits = 0, programChanges = 0, overlappedEdits = 0, overlappedChanges = 0;
    int blocksAtLastEdit = audioBlocks.load(), blocksAtLastChange = blocksAtLastEdit;
    while (! done && messageEdits < wantedEdits)
    {
        if (! params.empty())
        {
            auto* p = params[(size_t) random.nextInt ((int) params.size())];
            p->beginChangeGesture();
            p->setValueNotifyingHost (randomValueFor (*p, random));
            p->endChangeGesture();
        }
        ++messageEdits;
        const int blocks = audioBlocks.load();
        overlappedEdits += blocks != blocksAtLastEdit && ! done ? 1 : 0;
        blocksAtLastEdit = blocks;

        if (messageEdits % 50 == 0 && plugin->processor().getNumPrograms() > 1)
        {
            plugin->processor().setCurrentProgram (random.nextInt (plugin->processor().getNumPrograms()));
            ++programChanges;
            const int now = audioBlocks.load();
            overlappedChanges += now != blocksAtLastChange && ! done ? 1 : 0;
            blocksAtLastChange = now;
        }

        const auto next = start + editInterval * messageEdits;
        pumpMessages (juce::jmax (0, (int) (next - juce::Time::getMillisecondCounterHiRes())));
    }
    stop = true;
    audio.join();
    plugin->processor().releaseResources();

    juce::AudioBuffer<float> rendered (output.getNumChannels(), (int) renderer.samplesRendered());
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        rendered.copyFrom (ch, 0, output, ch, 0, rendered.getNumSamples());
    const auto stats = SampleStats::of (rendered);

    report ("validate.threads.audio_edits", audioEdits.load());
    report ("validate.threads.message_edits", messageEdits);
    report ("validate.threads.program_changes", programChanges);
    report ("validate.threads.overlapped_edits", overlappedEdits);
    report ("validate.threads.overlapped_program_changes", overlappedChanges);
    report ("validate.threads.blocks", renderer.blocksRendered());
    stats.report ("validate.threads.output");
    report ("validate.threads.output.silent", stats.silent() ? 1 : 0);
    const bool programsOverlapped = plugin->processor().getNumPrograms() <= 1 || overlappedChanges > 0;
    return stats.clean() && ! stats.silent() && renderer.blocksRendered() > 0 && audioEdits > 0 && overlappedEdits > 0
           && programsOverlapped;
}

bool checkState (const Context& c)
{
    auto plugin = c.open();
    if (plugin == nullptr)
        return false;

    auto params = pluginParameters (*plugin);
    if (auto* bypass = plugin->processor().getBypassParameter())
        params.push_back (bypass);

    juce::Random random (2024);
    randomise (params, random);
    pumpMessages (50);

    const auto saved = saveState (plugin->processor());
    std::vector<float> expected;
    for (auto* p : params)
        expected.push_back (p->getValue());
    const auto savedValues = parameterValuesOf (pluginTreeOf (saved));

    randomise (params, random);
    pumpMessages (50);
    plugin->processor().setStateInformation (saved.getData(), (int) saved.getSize());
    pumpMessages (50);

    int hostMismatches = 0;
    for (size_t i = 0; i < params.size(); ++i)
        if (std::abs (params[i]->getValue() - expected[i]) > 1.0e-5f)
        {
            ++hostMismatches;
            report ("validate.state.host_mismatch." + params[i]->getName (1024),
                    formatNumber (expected[i]) + " -> " + formatNumber (params[i]->getValue()));
        }

    // JUCE's parameter tree takes a restored float through its normalised form, which may move
    // a skewed value by a few units in the last place: count those apart from real mismatches.
    const auto restoredValues = parameterValuesOf (pluginTreeOf (saveState (plugin->processor())));
    int mismatches = 0, inexact = 0;
    for (const auto& [id, value] : savedValues)
    {
        const auto it = restoredValues.find (id);
        const auto restored = it == restoredValues.end() ? juce::String ("(missing)") : it->second;
        if (restored == value)
            continue;

        double a = 0.0, b = 0.0;
        const bool close = parseNumber (value, a) && parseNumber (restored, b)
                           && std::abs (a - b) <= 1.0e-5 * juce::jmax (1.0, std::abs (a));
        ++(close ? inexact : mismatches);
        report (juce::String ("validate.state.") + (close ? "inexact." : "mismatch.") + id, value + " -> " + restored);
    }
    report ("validate.state.inexact_count", inexact);

    report ("validate.state.params", (int) params.size());
    report ("validate.state.values", (int) savedValues.size());
    report ("validate.state.host_mismatch_count", hostMismatches);
    report ("validate.state.mismatch_count", mismatches);
    return ! savedValues.empty() && hostMismatches == 0 && mismatches == 0;
}

bool isStepped (const juce::AudioProcessorParameter& p)
{
    return p.isDiscrete() && p.getNumSteps() > 1;
}

/** A normalised value inside the step of index (or anywhere when index is negative). */
float insideStep (const juce::AudioProcessorParameter& p, int index, juce::Random& random)
{
    const int steps = p.getNumSteps();
    if (index < 0)
        index = random.nextInt (steps);
    return juce::jlimit (0.0f, 1.0f, ((float) index + 0.98f * random.nextFloat() - 0.49f) / (float) (steps - 1));
}

/** pluginval's state restoration at its highest strictness: every parameter at a random
    normalised value (switches and choices inside a step, not on it), a save, other such values
    (half of the stepped ones inside the step they were saved in), the restore. Each host value
    must then be the saved one: a continuous parameter's value as it was saved, a stepped one's
    saved step. */
bool checkRestore (const Context& c)
{
    auto plugin = c.open();
    if (plugin == nullptr)
        return false;

    const auto params = parametersById (*plugin);
    juce::Random random (213);
    int mismatches = 0, stepped = 0;

    for (int round = 0; round < 4; ++round)
    {
        for (const auto& [id, p] : params)
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (isStepped (*p) ? insideStep (*p, -1, random) : random.nextFloat());
            p->endChangeGesture();
        }
        pumpMessages (20);

        const auto saved = saveState (plugin->processor());
        const auto savedValues = parameterValuesOf (pluginTreeOf (saved));
        std::vector<float> expected;
        for (const auto& [id, p] : params)
        {
            double real = 0.0;
            const auto it = savedValues.find (id);
            const bool stepIndex = isStepped (*p) && it != savedValues.end() && parseNumber (it->second, real);
            expected.push_back (stepIndex ? (float) (real / (double) (p->getNumSteps() - 1)) : p->getValue());
        }

        for (size_t i = 0; i < params.size(); ++i)
        {
            auto* p = params[i].second;
            const bool sameStep = isStepped (*p) && i % 2 == 0;
            p->beginChangeGesture();
            p->setValueNotifyingHost (sameStep ? insideStep (*p, juce::roundToInt (expected[i] * (float) (p->getNumSteps() - 1)), random)
                                               : (isStepped (*p) ? insideStep (*p, -1, random) : random.nextFloat()));
            p->endChangeGesture();
        }
        pumpMessages (20);

        plugin->processor().setStateInformation (saved.getData(), (int) saved.getSize());
        pumpMessages (20);

        for (size_t i = 0; i < params.size(); ++i)
        {
            auto* p = params[i].second;
            stepped += isStepped (*p) ? 1 : 0;
            if (std::abs (p->getValue() - expected[i]) > (isStepped (*p) ? 1.0e-6f : 1.0e-5f))
            {
                ++mismatches;
                report ("validate.restore.mismatch." + params[i].first,
                        formatNumber (expected[i]) + " -> " + formatNumber (p->getValue()));
            }
        }
    }

    report ("validate.restore.params", (int) params.size());
    report ("validate.restore.stepped_checks", stepped);
    report ("validate.restore.mismatch_count", mismatches);
    return ! params.empty() && stepped > 0 && mismatches == 0;
}

/** Many instances one after another, then some alive together, processing in turn and
    destroyed in creation order; each plays another program and must sound. */
bool checkInstances (const Context& c)
{
    bool ok = true;
    RenderSettings s;
    s.seconds = 0.05;
    s.blockSize = 256;
    int made = 0;
    auto render = [&] (HostedPlugin& plugin, const juce::String& key)
    {
        const int program = nextProgram (plugin, made);
        return renderWithNoise (plugin, s, key + ".program" + juce::String (program));
    };

    for (int i = 0; i < c.instances; ++i)
    {
        auto plugin = c.open();
        if (plugin == nullptr)
            return false;
        ok = render (*plugin, "validate.instances.sequential." + juce::String (i)) && ok;
    }

    std::vector<std::unique_ptr<HostedPlugin>> alive;
    for (int i = 0; i < juce::jmax (2, c.instances / 4); ++i)
    {
        auto plugin = c.open();
        if (plugin == nullptr)
            return false;
        alive.push_back (std::move (plugin));
    }
    for (size_t i = 0; i < alive.size(); ++i)
        ok = render (*alive[i], "validate.instances.together." + juce::String ((int) i)) && ok;
    alive.clear();
    pumpMessages (10);

    report ("validate.instances.count", made);
    return ok;
}
} // namespace

int runValidate (const CommandLine& args)
{
    InstanceSetup setup;
    if (! setup.read (args))
        return exitUsage;
    const Context context { args, args.getDouble ("seconds"), args.getInt ("instances"), setup };

    const std::vector<std::pair<const char*, bool (*) (const Context&)>> checks {
        { "rates", checkRates },   { "random", checkRandomBlocks }, { "reprepare", checkReprepare },
        { "threads", checkThreads }, { "state", checkState },       { "restore", checkRestore },
        { "instances", checkInstances },
    };

    auto wanted = juce::StringArray::fromTokens (args.get ("checks"), ",", "");
    wanted.trim();
    for (const auto& name : wanted)
    {
        bool known = name == "all";
        for (const auto& check : checks)
            known = known || name == check.first;
        if (! known)
        {
            complain ("--checks: unknown check " + name + " (rates, random, reprepare, threads, state, restore, instances, all)");
            return exitUsage;
        }
    }

    bool pass = true;
    for (const auto& [name, run] : checks)
    {
        if (! wanted.contains ("all") && ! wanted.contains (name))
            continue;
        const bool ok = run (context);
        if (setup.loadFailed())
            return exitLoadFailed; // said why already
        report (juce::String ("validate.") + name, juce::String (ok ? "pass" : "fail"));
        pass = pass && ok;
    }

    report ("result", juce::String (pass ? "pass" : "fail"));
    return pass ? exitOk : exitFailed;
}
} // namespace jhost
