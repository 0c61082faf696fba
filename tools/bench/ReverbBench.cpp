// The reverb alone, stereo, mix 100 %, decay 20 s, at 48 kHz in blocks of 512: prints the
// processing speed as a multiple of real time (best and median of several runs).
#include "engine/Reverb.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Takes two optional arguments: the seconds of audio in one run (20 if absent) and the number of
// runs (7 if absent, at least 1).
int main (int argc, char** argv)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const double secondsPerRun = argc > 1 ? std::atof (argv[1]) : 20.0;
    const int runs = argc > 2 ? std::max (1, std::atoi (argv[2])) : 7;
    // Whole blocks only: 20 s gives 20 × 48000 / 512 = 1875. A length of zero, or text that atof
    // reads as 0, still runs one block, so the report works out its seconds from the block count.
    const int blocks = std::max (1, (int) (secondsPerRun * sampleRate / blockSize));

    vantrel::Reverb reverb;
    reverb.prepare (sampleRate);
    // "rsize" 65 %, "rdecay" 20 s, as the engine maps them.
    reverb.setParameters (65.0f * 0.0265f + 0.35f, 20.0f, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);

    // One second of stereo noise, cycled through.
    juce::Random random (1);
    std::vector<float> noise ((size_t) (2 * sampleRate));
    for (auto& x : noise)
        x = random.nextFloat() * 2.0f - 1.0f;
    // 48000 / 512 rounds down to 93 blocks, so the furthest read ends at float 93 × 1024 = 95232
    // of the 96000 and stays inside the noise.
    const int noiseBlocks = (int) (sampleRate / blockSize);

    // Flushes denormals to zero on this thread, as very small values in a decaying signal could
    // otherwise slow the arithmetic and distort the timing.
    juce::ScopedNoDenormals noDenormals;
    std::vector<float> left (blockSize), right (blockSize);
    std::vector<double> speeds, cpuSpeeds;
    double sum = 0.0;
    for (int run = 0; run < runs; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto cpuStart = std::clock();
        for (int b = 0; b < blocks; ++b)
        {
            const float* source = noise.data() + (size_t) (2 * blockSize * (b % noiseBlocks));
            // The noise is interleaved; splitting it into two channels is part of the timed work.
            for (int i = 0; i < blockSize; ++i)
            {
                left[(size_t) i] = source[2 * i];
                right[(size_t) i] = source[2 * i + 1];
            }
            for (int i = 0; i < blockSize; ++i)
                reverb.processMix (left[(size_t) i], right[(size_t) i], 1.0f, false);
            // Printing this sum at the end keeps the compiler from dropping the processing as
            // unused.
            sum += left[0] + right[blockSize - 1];
        }
        const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        const double cpu = (double) (std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double audio = (double) blocks * blockSize / sampleRate;
        speeds.push_back (audio / elapsed);
        // The floor avoids a division by zero when a short run ends within one tick of std::clock.
        cpuSpeeds.push_back (audio / std::max (cpu, 1.0e-9));
    }

    // Ascending order puts the fastest run last, so back() is the best.
    std::sort (speeds.begin(), speeds.end());
    std::sort (cpuSpeeds.begin(), cpuSpeeds.end());
    std::printf ("reverb alone, stereo, mix 100 %%, decay 20 s, 48 kHz, block %d, %d runs of %.0f s of audio\n"
                 "  wall clock: best %.0fx, median %.0fx real time\n"
                 "  CPU time:   best %.0fx, median %.0fx real time   (checksum %.3g)\n",
                 blockSize, runs, (double) blocks * blockSize / sampleRate, speeds.back(), speeds[speeds.size() / 2],
                 cpuSpeeds.back(), cpuSpeeds[cpuSpeeds.size() / 2], sum);
    return 0;
}
