// Cost of the processor base's block frame (channel fix-up, Vary step, effective values) with
// the effect's 38 parameters, as a share of the audio's real duration. The effect's own
// processing is left out: the process hook does nothing.
#include "engine/VantrelProcessor.h"
#include "framework/BaseProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;
constexpr double secondsPerRun = 20.0;
constexpr int runs = 7;

// Takes the real effect's parameter layout and factory programs, so the base class does its
// per-block work on the same parameters as the product, while process costs one sample read and
// one addition.
class FrameOnly : public ombrel::BaseProcessor
{
public:
    FrameOnly()
        : BaseProcessor (vantrel::VantrelProcessor::createParameterLayout(), "random-playhead sampler",
                         juce::Colour (0xFFFFC24Au), vantrel::VantrelProcessor::createFactoryPrograms(), 25.0)
    {
    }
    void prepareToPlay (double, int) override {}
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { sink += buffer.getSample (0, 0); }
    float sink = 0.0f;
};

/** A transport that plays at 120 bpm and advances with the samples. */
class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        // Reports the position without moving it; measure advances ppq after each block, on the
        // same thread, so a plain double is enough.
        info.setPpqPosition (ppq);
        return info;
    }
    double ppq = 0.0;
};

struct Scenario
{
    const char* name;
    bool ranges;
    int rate;
};

double measure (const Scenario& scenario)
{
    FrameOnly processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    PlayingHead head;
    processor.setPlayHead (&head);

    int floats = 0;
    auto& vary = processor.varyState;
    // A null entry marks a parameter that is not counted as a float; its index is skipped, not
    // closed up, because entries and ranges share the same indices.
    for (int i = 0; i < (int) vary.entries.size(); ++i)
        if (vary.entries[(size_t) i] != nullptr)
        {
            vary.ranges[(size_t) i].store (scenario.ranges ? 0.5f : 0.0f);
            ++floats;
        }
    // The ranges were stored directly above, so the count is refreshed before activeCount is read
    // below.
    vary.countActive();
    vary.rate.store (scenario.rate);
    // A mismatch only prints a warning: the timing still runs, but the scenario's name then no
    // longer describes its load.
    if (scenario.ranges && vary.activeCount.load() != 24)
        std::printf ("warning: %d active ranges, expected 24 (%d float entries)\n", vary.activeCount.load(), floats);

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    // 20 s * 48000 / 64 = 15000 blocks per run.
    const int blocks = (int) (secondsPerRun * sampleRate / blockSize);
    // The 2.0 is quarter notes per second at the 120 bpm that PlayingHead reports, so the two must
    // change together: 64 / 48000 * 2 is about 0.00267 per block, 40 quarter notes per run.
    const double ppqPerBlock = blockSize / sampleRate * 2.0;

    auto runOnce = [&]
    {
        // This is wall time, so time taken by other processes counts too.
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < blocks; ++b)
        {
            processor.processBlock (buffer, midi);
            head.ppq += ppqPerBlock;
        }
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    };

    // The position is not reset, so the timed runs carry on from quarter note 40.
    runOnce(); // warm-up
    std::vector<double> times;
    for (int r = 0; r < runs; ++r)
        times.push_back (runOnce());
    std::sort (times.begin(), times.end());
    // The head is declared after the processor and so destroyed first; detaching it leaves no
    // dangling pointer.
    processor.setPlayHead (nullptr);

    const double median = times[times.size() / 2];
    // A median of 0.002 s, for example, is 0.01 % of 20 s, or about 133 ns per block.
    const double share = median / secondsPerRun * 100.0;
    std::printf ("%-44s %8.1f ns/block  %.4f %% of real time (best %.4f %%)\n", scenario.name,
                 median / blocks * 1.0e9, share, times.front() / secondsPerRun * 100.0);
    return share;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    std::printf ("block frame, %g Hz, %d-sample blocks, %g s of audio per run, median of %d runs\n",
                 sampleRate, blockSize, secondsPerRun, runs);

    const Scenario scenarios[] = {
        { "24 float ranges active, rate 1/1 (default)", true, 13 },
        { "24 float ranges active, rate 1/64", true, 0 },
        { "no range active", false, 13 },
    };
    double worst = 0.0;
    for (const auto& s : scenarios)
        worst = std::max (worst, measure (s));

    std::printf ("frame cost (worst case): %.4f %% of real time; aim under 0.1 %%: %s\n", worst,
                 worst < 0.1 ? "met" : "NOT met");
    // Missing the aim changes only the printed verdict, not the exit code.
    return 0;
}
