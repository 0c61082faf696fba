// lifecycle: create, prepare at changing rates and block sizes, process, release, destroy, again.
#include "Commands.h"
#include "Report.h"
#include "Setup.h"

namespace jhost
{
namespace
{
std::vector<double> numbersFrom (const juce::String& list)
{
    std::vector<double> numbers;
    for (const auto& token : juce::StringArray::fromTokens (list, ",", ""))
    {
        double v = 0.0;
        if (parseNumber (token, v))
            numbers.push_back (v);
    }
    return numbers;
}
} // namespace

int runLifecycle (const CommandLine& args)
{
    const int cycles = args.getInt ("cycles", 3);
    const auto rates = numbersFrom (args.get ("rates", "44100,48000,96000"));
    const auto blocks = numbersFrom (args.get ("blocks", "64,512,1024"));
    const double seconds = args.getDouble ("seconds", 0.25);
    if (cycles < 1 || rates.empty() || blocks.empty())
    {
        complain ("lifecycle needs --cycles >= 1, --rates and --blocks lists");
        return exitUsage;
    }

    InputSignal input;
    juce::String error;
    input.parse (args.get ("input", "noise"), rates.front(), error);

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
