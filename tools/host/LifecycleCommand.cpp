// lifecycle: create, prepare at changing rates and block sizes, process, release, destroy, again.
#include "Commands.h"
#include "Report.h"
#include "Setup.h"

#include <cmath>

namespace jhost
{
namespace
{
/** A list "a,b,c" of numbers, each within low .. high. */
bool numbersFrom (const CommandLine& args, const char* option, const char* fallback, double low, double high,
                  std::vector<double>& numbers)
{
    for (const auto& token : juce::StringArray::fromTokens (args.get (option, fallback), ",", ""))
    {
        double v = 0.0;
        if (! parseNumber (token, v) || v < low || v > high)
            return fail ("--" + juce::String (option) + " takes a list of numbers " + formatNumber (low) + " .. "
                         + formatNumber (high) + ", got \"" + args.get (option) + "\"");
        numbers.push_back (v);
    }
    return ! numbers.empty() || fail ("--" + juce::String (option) + " needs at least one number");
}
} // namespace

int runLifecycle (const CommandLine& args)
{
    const int cycles = args.getInt ("cycles", 3);
    const double seconds = args.getDouble ("seconds", 0.25);
    std::vector<double> rates, blocks;
    if (! numbersFrom (args, "rates", "44100,48000,96000", 1000.0, 768000.0, rates)
        || ! numbersFrom (args, "blocks", "64,512,1024", 1.0, 65536.0, blocks))
        return exitUsage;
    if (cycles < 1 || cycles > 1000 || ! (seconds >= 0.0 && seconds <= 60.0))
    {
        complain ("--cycles must be 1 .. 1000, --seconds 0 .. 60");
        return exitUsage;
    }
    for (const double block : blocks)
        if (block != std::floor (block))
        {
            complain ("--blocks takes whole numbers");
            return exitUsage;
        }

    // A file is resampled to the first rate.
    InputSignal input;
    juce::String error;
    if (! input.parse (args.get ("input", "noise"), rates.front(), error))
    {
        complain (error);
        return exitUsage;
    }

    int prepares = 0, blocksRendered = 0, created = 0;
    SampleStats worst;

    auto renderOnce = [&] (HostedPlugin& plugin, double rate, int block, bool prepare)
    {
        RenderSettings s;
        s.sampleRate = rate;
        s.blockSize = block;
        s.seconds = seconds;
        Renderer renderer (plugin.processor(), s, input, { Note { 60, 100, 0.0, seconds * 0.5 } });
        if (prepare)
        {
            renderer.prepare();
            ++prepares;
        }
        const auto stats = SampleStats::of (renderer.run());
        blocksRendered += renderer.blocksRendered();
        worst.nan += stats.nan;
        worst.inf += stats.inf;
        worst.subnormal += stats.subnormal;
        worst.peak = juce::jmax (worst.peak, stats.peak);
    };

    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        auto plugin = loadPlugin (args, rates.front(), (int) blocks.front());
        if (plugin == nullptr)
            return exitLoadFailed;
        ++created;

        for (size_t r = 0; r < rates.size(); ++r)
            for (size_t b = 0; b < blocks.size(); ++b)
            {
                renderOnce (*plugin, rates[r], (int) blocks[b], true);
                plugin->processor().releaseResources();
            }

        // A new rate without releaseResources in between, as some hosts do.
        for (size_t r = 0; r < rates.size(); ++r)
            renderOnce (*plugin, rates[(r + (size_t) cycle) % rates.size()], (int) blocks[r % blocks.size()], true);
        plugin->processor().releaseResources();
        plugin.reset();
        pumpMessages (5);
    }

    report ("lifecycle.cycles", cycles);
    report ("lifecycle.instances", created);
    report ("lifecycle.prepares", prepares);
    report ("lifecycle.blocks", blocksRendered);
    worst.report ("output");
    report ("result", juce::String (worst.clean() ? "pass" : "fail"));
    return worst.clean() ? exitOk : exitFailed;
}
} // namespace jhost
