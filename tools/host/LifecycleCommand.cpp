// lifecycle: create, prepare at changing rates and block sizes, process, release, destroy, again.
#include "Checks.h"
#include "Commands.h"
#include "Report.h"

#include <map>

namespace jhost
{
namespace
{
/** A list "a,b,c" of whole numbers, each within low .. high. */
bool wholeNumbersFrom (const CommandLine& args, const char* option, int low, int high, std::vector<int>& numbers)
{
    for (const auto& token : juce::StringArray::fromTokens (args.get (option), ",", ""))
    {
        int v = 0;
        if (! parseInteger (token, v) || v < low || v > high)
            return fail ("--" + juce::String (option) + " takes a list of whole numbers " + juce::String (low) + " .. "
                         + juce::String (high) + ", got \"" + args.get (option) + "\"");
        numbers.push_back (v);
    }
    return ! numbers.empty() || fail ("--" + juce::String (option) + " needs at least one number");
}
} // namespace

int runLifecycle (const CommandLine& args)
{
    const int cycles = args.getInt ("cycles");
    const double seconds = args.getDouble ("seconds");
    std::vector<int> rates, blocks;
    InstanceSetup setup;
    if (! wholeNumbersFrom (args, "rates", 1000, 768000, rates) || ! wholeNumbersFrom (args, "blocks", 1, 65536, blocks)
        || ! setup.read (args))
        return exitUsage;

    // The input at every rate (a file resampled to each), read before anything loads.
    std::map<int, InputSignal> inputs;
    for (const int rate : rates)
    {
        juce::String error;
        if (! inputs[rate].parse (args.get ("input"), rate, error))
        {
            complain (error);
            return exitUsage;
        }
    }
    for (const auto& [rate, input] : inputs)
        if (input.resampledFrom() > 0.0)
            report ("setup.input_resampled." + juce::String (rate), formatNumber (input.resampledFrom()) + " -> " + juce::String (rate));

    int renders = 0, failed = 0, created = 0;
    // Each render walks on to the next program; with direct, it prepares again without a release.
    auto renderOnce = [&] (HostedPlugin& plugin, int cycle, int rate, int block, DirectProcessor* direct, bool first)
    {
        const int program = nextProgram (plugin, renders);
        RenderSettings s;
        s.sampleRate = rate;
        s.blockSize = block;
        s.seconds = seconds;
        const auto key = "lifecycle.cycle" + juce::String (cycle + 1) + (direct != nullptr ? ".again." : ".") + juce::String (rate)
                         + "." + juce::String (block) + ".program" + juce::String (program);
        const bool ok = direct != nullptr ? renderPreparedAgain (*direct, plugin, s, inputs[rate], key, first)
                                          : renderChecked (plugin, s, inputs[rate], key);
        failed += ok ? 0 : 1;
    };

    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        auto plugin = setup.open (args);
        if (plugin == nullptr)
        {
            if (setup.loadFailed())
                return exitLoadFailed;
            report ("result", "fail");
            return exitFailed;
        }
        ++created;

        for (const int rate : rates)
            for (const int block : blocks)
                renderOnce (*plugin, cycle, rate, block, nullptr, false);

        // A new rate without a release in between, as some hosts do.
        auto direct = DirectProcessor::open (plugin->processor());
        if (direct == nullptr)
        {
            complain ("the plug-in has no VST 3 IAudioProcessor");
            return exitFailed;
        }
        for (size_t r = 0; r < rates.size(); ++r)
            renderOnce (*plugin, cycle, rates[(r + (size_t) cycle) % rates.size()], blocks[r % blocks.size()], direct.get(), r == 0);
        direct.reset();
        plugin.reset();
        pumpMessages (5);
    }

    report ("lifecycle.cycles", cycles);
    report ("lifecycle.instances", created);
    report ("lifecycle.prepares", renders); // each render prepares: after a release, or again without one
    report ("lifecycle.renders", renders);
    report ("lifecycle.failed_renders", failed);
    report ("result", juce::String (failed == 0 ? "pass" : "fail"));
    return failed == 0 ? exitOk : exitFailed;
}
} // namespace jhost
