// The reverb alone, stereo, mix 100 %, decay 20 s, at 48 kHz in blocks of 512: prints the
// processing speed as a multiple of real time.
#include "engine/Reverb.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main (int argc, char** argv)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const double seconds = argc > 1 ? std::atof (argv[1]) : 120.0;
    const int blocks = (int) (seconds * sampleRate / blockSize);

    vantrel::Reverb reverb;
    reverb.prepare (sampleRate);
    // "rsize" 65 %, "rdecay" 20 s, as the engine maps them.
    reverb.setParameters (65.0f * 0.0265f + 0.35f, 20.0f, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);

    std::vector<float> left (blockSize), right (blockSize);
    juce::Random random (1);
    juce::ScopedNoDenormals noDenormals;

    double peak = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            left[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
            right[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
        }
        for (int i = 0; i < blockSize; ++i)
            reverb.processMix (left[(size_t) i], right[(size_t) i], 1.0f, false);
        peak = std::max (peak, (double) std::abs (left[0]));
    }
    const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    const double audio = (double) blocks * blockSize / sampleRate;

    std::printf ("reverb, stereo, mix 100 %%, decay 20 s, 48 kHz, block %d: %.1f s of audio in %.3f s = %.0fx real time"
                 " (peak %.2f)\n", blockSize, audio, elapsed, audio / elapsed, peak);
    return 0;
}
