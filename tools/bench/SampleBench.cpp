// Decoding speed of a 10-minute stereo 48 kHz WAV (with its overview) as a multiple of real time,
// and readCubic reads per second. A plain timing program: jostrel_bench_sample [minutes]
#include "framework/SampleData.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// Writes stereo noise at 48 kHz. The writer is destroyed on return, which completes the WAV header
// and closes the file before the caller reads it.
bool writeTestFile (const juce::File& file, int bits, double seconds)
{
    constexpr double rate = 48000.0;
    auto out = std::make_unique<juce::FileOutputStream> (file);
    if (! out->openedOk())
        return false;
    // The writer takes over the stream only if it is created, so out keeps ownership until the
    // null check has passed; releasing it earlier would leak the stream on failure, and not at all
    // would delete it twice.
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (out.get(), rate, 2, bits, {}, 0));
    if (writer == nullptr)
        return false;
    out.release();

    juce::AudioBuffer<float> block (2, 48000);
    juce::Random random (1);
    const auto total = (juce::int64) (seconds * rate);
    for (juce::int64 done = 0; done < total; done += block.getNumSamples())
    {
        // The samples stay within ±0.4, clear of full scale at each bit depth.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (c, i, 0.8f * (random.nextFloat() - 0.5f));
        // The last block is cut to what remains: 1.5 s is 72000 frames, written as 48000 and then
        // 24000.
        if (! writer->writeFromAudioSampleBuffer (block, 0, (int) juce::jmin ((juce::int64) block.getNumSamples(), total - done)))
            return false;
    }
    return true;
}

void benchDecode (const juce::File& folder, int bits, double seconds)
{
    const auto file = folder.getChildFile ("bench" + juce::String (bits) + ".wav");
    if (! writeTestFile (file, bits, seconds))
    {
        std::printf ("could not write %s\n", file.getFullPathName().toRawUTF8());
        return;
    }

    // Wall time and the process's CPU time (user + system: the file read and the page faults of
    // the new buffer count); on a busy machine the CPU time is the steadier figure.
    double best = 1.0e9, bestCpu = 1.0e9;
    int frames = 0;
    // The best of five runs is kept, as other load on the machine can only lengthen a run.
    for (int run = 0; run < 5; ++run)
    {
        const auto start = Clock::now();
        const auto cpuStart = std::clock();
        juce::String error;
        auto sample = ombrel::loadSampleData (file, 600.0, &error);
        // Both clocks are read before sample goes out of scope, so freeing the decoded buffer is
        // not timed.
        bestCpu = juce::jmin (bestCpu, (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC);
        best = juce::jmin (best, secondsSince (start));
        // A failed load shows up as 0 frames in the report.
        frames = sample != nullptr ? sample->buffer.getNumSamples() : 0;
    }

    std::printf ("decode + overview, %d-bit stereo 48 kHz WAV of %.0f s (%d frames): best %.3f s wall = %.0fx real time,"
                 " %.3f s CPU = %.0fx\n",
                 bits, seconds, frames, best, seconds / best, bestCpu, seconds / bestCpu);
    file.deleteFile();
}

// Times the overview without any file reading or decoding, on a fixed 600 s × 48000 = 28800000
// frames whatever length the command line asks for. Filling the buffer first also keeps its page
// faults out of the timing.
void benchOverview()
{
    ombrel::SampleData s;
    s.buffer.setSize (2, 28800000);
    juce::Random random (2);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < s.buffer.getNumSamples(); ++i)
            s.buffer.setSample (c, i, random.nextFloat() - 0.5f);

    double best = 1.0e9;
    for (int run = 0; run < 3; ++run)
    {
        const auto start = Clock::now();
        s.buildOverview();
        best = juce::jmin (best, secondsSince (start));
    }
    std::printf ("overview alone, 600 s stereo 48 kHz: best %.3f s = %.0fx real time\n", best, 600.0 / best);
}

void benchCubic()
{
    ombrel::SampleData s;
    s.buffer.setSize (2, 480000);
    juce::Random random (3);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < s.buffer.getNumSamples(); ++i)
            s.buffer.setSample (c, i, random.nextFloat() - 0.5f);

    // A playhead moving at a pitch ratio through a zone, wrapping, as the voices read it.
    constexpr int reads = 50000000;
    const int start = 1000, end = 470000;
    double position = 1234.5;
    const double step = 1.4983;
    float sum = 0.0f;
    const auto t0 = Clock::now();
    // Channels alternate with each read while one position moves on for both. Subtracting the zone
    // length of 469000 keeps the fraction, so 470000.7 wraps to 1000.7, and as a step is far
    // shorter than the zone, one subtraction is enough.
    for (int i = 0; i < reads; ++i)
    {
        sum += s.readCubic (i & 1, position, start, end);
        position += step;
        if (position >= end)
            position -= end - start;
    }
    const auto elapsed = secondsSince (t0);
    // Showing the sum makes the reads count as used, so the loop cannot be optimised away.
    std::printf ("readCubic: %.1f million reads per second (checksum %g)\n", reads / elapsed / 1.0e6, (double) sum);
}
} // namespace

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) * 60.0 : 600.0;
    // An unused name is picked, so the recursive delete at the end removes just what this run
    // created.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("jostrel-bench-", "", false);
    folder.createDirectory();

    benchDecode (folder, 16, seconds);
    benchDecode (folder, 24, seconds);
    benchDecode (folder, 32, seconds);
    benchOverview();
    benchCubic();

    folder.deleteRecursively();
    return 0;
}
