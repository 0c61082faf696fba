// The engine's speed as a multiple of real time on one core, 48 kHz, blocks of 512, stereo noise
// in, each case the median of several runs (CPU time of the processing thread):
//   heavy       eight held notes on a stereo sample, "1/32 T", jump 100 %, crossfade 50 ms,
//               delay mix 50 %, reverb mix 100 %, decay 20 s, both LFO depths 100 %
//   voices      the same notes and voices with every effect mix and depth at 0
//   live        the factory program "Live Stutter Gate" as it is (its delay wired in)
//   idle        "Init": no sample, no notes
//   reverbpath  "Live Stutter Gate" with reverb mix 100 % and decay 20 s
//   reverb      the reverb alone (size 65 %, decay 20 s, mix 100 %)
//
//   jostrel_bench_engine [--runs N] [--seconds S] [--callgrind] [case ...]
//
// Pin it to one core for figures that compare: taskset -c 2 jostrel_bench_engine. --callgrind
// runs each case once for a short time and prints its sample count; tools/bench/instructions.sh
// runs it under callgrind, counting only inside measuredBlock, and prints instructions per sample.

#include "engine/VantrelProcessor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <time.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void setParam (vantrel::VantrelProcessor& p, const char* id, float value)
{
    auto* param = p.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

void useProgram (vantrel::VantrelProcessor& p, const char* name)
{
    for (int i = 0; i < p.getNumPrograms(); ++i)
        if (p.getProgramName (i) == name)
            p.setCurrentProgram (i);
}

std::shared_ptr<ombrel::SampleData> stereoSample (int frames)
{
    auto s = std::make_shared<ombrel::SampleData>();
    s->buffer.setSize (2, frames);
    juce::Random random (1234);
    for (int i = 0; i < frames; ++i)
    {
        s->buffer.setSample (0, i, 0.5f * std::sin ((float) i * 0.013f) + 0.1f * (random.nextFloat() - 0.5f));
        s->buffer.setSample (1, i, 0.5f * std::sin ((float) i * 0.017f) + 0.1f * (random.nextFloat() - 0.5f));
    }
    s->sampleRate = 44100.0; // a resampling ratio other than 1
    return s;
}

/** CPU time of the calling thread: unlike wall time, it does not count time other processes take. */
double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

/** One second of stereo noise at -6 dBFS, cycled through block by block. */
struct NoiseInput
{
    NoiseInput()
    {
        juce::Random random (1);
        for (auto& ch : channels)
        {
            ch.resize ((size_t) sampleRate);
            for (auto& x : ch)
                x = 0.5f * (random.nextFloat() * 2.0f - 1.0f);
        }
    }

    void fill (juce::AudioBuffer<float>& buffer, int block) const
    {
        const size_t offset = (size_t) (block * blockSize) % (channels[0].size() - blockSize);
        for (int ch = 0; ch < 2; ++ch)
            std::memcpy (buffer.getWritePointer (ch), channels[(size_t) ch].data() + offset, blockSize * sizeof (float));
    }

    std::vector<float> channels[2];
};

/** The code whose instructions the callgrind count covers; kept out of line for that. */
__attribute__ ((noinline)) void measuredBlock (vantrel::VantrelProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    p.processBlock (buffer, midi);
}

/** The reverb as the engine runs it: a block at a time, mix 100 % at rest. */
void reverbBlock (vantrel::Reverb& reverb, juce::AudioBuffer<float>& buffer)
{
    static const std::vector<float> fullMix (blockSize, 1.0f);
    reverb.processMix (buffer.getWritePointer (0), buffer.getWritePointer (1), fullMix.data(), 0, blockSize);
}

__attribute__ ((noinline)) void measuredBlock (vantrel::Reverb& reverb, juce::AudioBuffer<float>& buffer)
{
    reverbBlock (reverb, buffer);
}

struct Options
{
    int runs = 7;
    double seconds = 10.0;
    bool callgrind = false;
};

/** What a case runs per block: the block index, and whether it counts (else warm-up). */
using BlockFn = std::function<void (int, bool)>;

/** Runs `blocks` blocks through process and returns audio time / CPU time. */
double timeRun (int blocks, const BlockFn& process)
{
    const double start = threadSeconds();
    for (int b = 0; b < blocks; ++b)
        process (b, true);
    const double busy = threadSeconds() - start;
    return blocks * (double) blockSize / sampleRate / std::max (busy, 1.0e-9);
}

/** Warm-up, then the runs; prints the median (or, for callgrind, the sample count). */
void report (const char* name, const Options& o, const BlockFn& process)
{
    const int blocks = std::max (1, (int) (o.seconds * sampleRate / blockSize));

    // Warm-up, outside measuredBlock: notes start, heads and delay lines fill.
    for (int b = 0; b < 200; ++b)
        process (b, false);

    if (o.callgrind)
    {
        timeRun (blocks, process);
        std::printf ("%-12s samples: %d\n", name, blocks * blockSize);
        return;
    }

    std::vector<double> speeds;
    for (int run = 0; run < o.runs; ++run)
        speeds.push_back (timeRun (blocks, process));
    std::sort (speeds.begin(), speeds.end());
    std::printf ("%-12s %9.1f x real time  (median of %d runs of %.0f s; slowest %.1f, fastest %.1f)\n", name,
                 speeds[speeds.size() / 2], o.runs, o.seconds, speeds.front(), speeds.back());
}

void benchProcessor (const char* name, const Options& o,
                     const std::function<void (vantrel::VantrelProcessor&, juce::MidiBuffer&)>& setup)
{
    vantrel::VantrelProcessor p;
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    juce::MidiBuffer firstMidi;
    setup (p, firstMidi);
    p.prepareToPlay (sampleRate, blockSize);

    const NoiseInput input;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer none;
    bool first = true;
    report (name, o, [&] (int b, bool measured) {
        input.fill (buffer, b);
        auto& midi = first ? firstMidi : none;
        if (measured)
            measuredBlock (p, buffer, midi);
        else
            p.processBlock (buffer, midi);
        first = false;
    });
}

void heavyNotes (vantrel::VantrelProcessor& p, juce::MidiBuffer& midi)
{
    p.sampleHolder.publish (stereoSample (44100 * 10));
    setParam (p, "rate", 16.0f); // "1/32 T"
    setParam (p, "jump", 100.0f);
    setParam (p, "xfade", 50.0f);
    for (int k = 0; k < 8; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k * 3, (juce::uint8) 100), 0);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    Options o;
    std::vector<juce::String> only;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String a (argv[i]);
        if (a == "--runs" && i + 1 < argc)
            o.runs = std::max (1, std::atoi (argv[++i]));
        else if (a == "--seconds" && i + 1 < argc)
            o.seconds = std::max (0.1, std::atof (argv[++i]));
        else if (a == "--callgrind")
            o.callgrind = true;
        else
            only.push_back (a);
    }
    if (o.callgrind)
        o.seconds = std::min (o.seconds, 2.0);
    const auto wanted = [&only] (const char* key) {
        return only.empty() || std::find (only.begin(), only.end(), juce::String (key)) != only.end();
    };

    if (! o.callgrind)
        std::printf ("engine at %.0f Hz, blocks of %d, stereo noise in; CPU time of one thread\n", sampleRate, blockSize);

    if (wanted ("heavy"))
        benchProcessor ("heavy", o, [] (vantrel::VantrelProcessor& p, juce::MidiBuffer& midi) {
            heavyNotes (p, midi);
            setParam (p, "dmix", 50.0f);
            setParam (p, "rmix", 100.0f);
            setParam (p, "rdecay", 20.0f);
            setParam (p, "l1depth", 100.0f);
            setParam (p, "l2depth", 100.0f);
        });

    if (wanted ("voices"))
        benchProcessor ("voices", o, heavyNotes);

    if (wanted ("live"))
        benchProcessor ("live", o, [] (vantrel::VantrelProcessor& p, juce::MidiBuffer&) { useProgram (p, "Live Stutter Gate"); });

    if (wanted ("idle"))
        benchProcessor ("idle", o, [] (vantrel::VantrelProcessor&, juce::MidiBuffer&) {});

    if (wanted ("reverbpath"))
        benchProcessor ("reverbpath", o, [] (vantrel::VantrelProcessor& p, juce::MidiBuffer&) {
            useProgram (p, "Live Stutter Gate");
            setParam (p, "rmix", 100.0f);
            setParam (p, "rdecay", 20.0f);
        });

    if (wanted ("reverb"))
    {
        vantrel::Reverb reverb;
        reverb.prepare (sampleRate);
        // "rsize" 65 %, "rdecay" 20 s, as the engine maps them.
        reverb.setParameters (65.0f * 0.0265f + 0.35f, 20.0f, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);
        const NoiseInput input;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::ScopedNoDenormals noDenormals;
        report ("reverb", o, [&] (int b, bool measured) {
            input.fill (buffer, b);
            if (measured)
                measuredBlock (reverb, buffer);
            else
                reverbBlock (reverb, buffer);
        });
    }
    return 0;
}
