// CPU of the engine as a multiple of real time at 48 kHz, block 512, for four loads:
// (a) eight held notes over a stereo sample, "1/32 T", jump 100 %, crossfade 50 ms;
// (b) the live voice alone; (c) idle, no sample and no notes;
// (d) the heaviest case: (a) plus delay mix, reverb mix 100 % and both LFOs at full depth.
// The filter and the delay line run in every case; the reverb only while its mix is above 0.

#include "engine/VantrelProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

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

/** Runs seconds of audio after setup; returns audio time / CPU time of the processing thread. */
double measure (const char* name, double seconds, const std::function<void (vantrel::VantrelProcessor&, juce::MidiBuffer&)>& setup)
{
    vantrel::VantrelProcessor p;
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer firstMidi;
    setup (p, firstMidi);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer none;
    const int blocks = (int) (seconds * sampleRate / blockSize);

    // One second of input, copied block by block.
    const int inputLength = (int) sampleRate;
    juce::AudioBuffer<float> input (2, inputLength);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < inputLength; ++i)
            input.setSample (ch, i, 0.3f * std::sin ((float) i * (0.02f + 0.005f * (float) ch)));
    auto fill = [&] (int block) {
        const int offset = (block * blockSize) % (inputLength - blockSize);
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, input, ch, offset, blockSize);
    };

    // Warm-up: the notes start and the heads fill.
    for (int b = 0; b < 200; ++b)
    {
        fill (b);
        p.processBlock (buffer, b == 0 ? firstMidi : none);
    }

    const double start = threadSeconds();
    for (int b = 0; b < blocks; ++b)
    {
        fill (b);
        p.processBlock (buffer, none);
    }
    const double busy = threadSeconds() - start;

    const double audio = blocks * (double) blockSize / sampleRate;
    const double ratio = audio / busy;
    std::printf ("%-44s %10.1f x real time  (%.3f s of audio in %.4f s)\n", name, ratio, audio, busy);
    return ratio;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    // An argument a, b, c or d runs that load alone (for profiling).
    const juce::String only = argc > 1 ? juce::String (argv[1]) : juce::String();
    const auto wanted = [&only] (const char* key) { return only.isEmpty() || only == key; };


    if (wanted ("a"))
    measure ("(a) 8 notes, 1/32 T, jump 100 %, xfade 50 ms", 60.0, [] (vantrel::VantrelProcessor& p, juce::MidiBuffer& midi) {
        p.sampleHolder.publish (stereoSample (44100 * 10));
        setParam (p, "rate", 16.0f);
        setParam (p, "jump", 100.0f);
        setParam (p, "xfade", 50.0f);
        for (int k = 0; k < 8; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k * 3, (juce::uint8) 100), 0);
    });

    if (wanted ("d"))
    measure ("(d) heaviest: (a) + delay, reverb 100 %, LFOs", 60.0, [] (vantrel::VantrelProcessor& p, juce::MidiBuffer& midi) {
        p.sampleHolder.publish (stereoSample (44100 * 10));
        setParam (p, "rate", 16.0f);
        setParam (p, "jump", 100.0f);
        setParam (p, "xfade", 50.0f);
        setParam (p, "dmix", 50.0f);
        setParam (p, "dfb", 60.0f);
        setParam (p, "rmix", 100.0f);
        setParam (p, "rdecay", 20.0f);
        setParam (p, "cutoff", 2000.0f);
        setParam (p, "reso", 4.0f);
        setParam (p, "l1depth", 100.0f);
        setParam (p, "l2depth", 100.0f);
        setParam (p, "l1shape", 0.0f);
        setParam (p, "l2shape", 0.0f);
        for (int k = 0; k < 8; ++k)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + k * 3, (juce::uint8) 100), 0);
    });

    if (wanted ("b"))
    measure ("(b) live voice alone", 120.0, [] (vantrel::VantrelProcessor& p, juce::MidiBuffer&) {
        setParam (p, "source", 1.0f);
    });

    if (wanted ("c"))
    measure ("(c) idle, no sample, no notes", 300.0, [] (vantrel::VantrelProcessor&, juce::MidiBuffer&) {});
    return 0;
}
