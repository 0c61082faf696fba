#include "engine/Divisions.h"
#include "engine/EffectsChain.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
// The engine's effect chain, driven by ramps whose targets jump between the parameter extremes
// in every block.
struct StressedChain
{
    double sampleRate = 48000.0;
    vantrel::EffectsChain chain;
    vantrel::EngineRamps ramps;

    void prepare (double rate)
    {
        sampleRate = rate;
        chain.prepare (rate);
        ramps.reset ((int) std::floor (0.03 * rate));
        ramps.setCurrentAndTargets ({ 20000.0f, 0.707f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f });
    }

    void randomBlockSettings (std::mt19937& random)
    {
        const auto pick = [&random] (float a, float b) { return (random() & 1) ? a : b; };
        ombrel::HostPosition position;
        position.playing = (random() & 1) != 0;
        position.bpm = pick (20.0f, 999.0f);
        position.ppq = (double) (random() % 100000) / 97.0;

        vantrel::EffectsChain::Settings s;
        for (size_t i = 0; i < 2; ++i)
        {
            s.lfoSync[i] = pick (0.0f, 1.0f);
            s.lfoRate[i] = pick (0.02f, 20.0f);
            s.lfoDivision[i] = pick (0.0f, 16.0f);
            s.lfoShape[i] = (float) (random() % 8);
        }
        s.delayTime = (float) (random() % vantrel::stepDivisions().size());
        s.reverbSize = pick (0.0f, 100.0f);
        s.reverbDecay = pick (0.3f, 20.0f);
        chain.update (s, position, 60.0 / position.bpm * sampleRate);

        ramps.setTargets ({ pick (20.0f, 20000.0f), pick (0.5f, 10.0f), pick (0.0f, 1.0f), pick (0.0f, 1.0f),
                            pick (0.0f, 1.0f), pick (0.0f, 0.95f), pick (0.0f, 1.0f), pick (0.0f, 1.0f), 1.0f, 0.0f, 0.0f });
    }

    void process (float& l, float& r) { chain.process (&l, &r, 1, ramps); }
};

struct StressCase
{
    double sampleRate;
    int blockSize;
    int seconds;
};

void PrintTo (const StressCase& c, std::ostream* os) { *os << c.sampleRate << " Hz, block " << c.blockSize << ", " << c.seconds << " s"; }

class EffectsStress : public ::testing::TestWithParam<StressCase> {};

TEST_P (EffectsStress, ExtremeAutomationStaysFiniteAndBounded)
{
    const auto& c = GetParam();
    juce::ScopedNoDenormals noDenormals;
    StressedChain chain;
    chain.prepare (c.sampleRate);
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    // Peaks per 15 s window: each holds ten seconds of one kind of input and five of the other,
    // and the shortest run has two of them.
    const auto window = (int64_t) (15.0 * c.sampleRate);
    const int windows = c.seconds / 15;
    std::vector<float> peaks ((size_t) windows);
    // New extremes at most block starts; one change in four is held for two seconds, so that
    // every extreme also stands long enough to run away if it can.
    int64_t nextChange = 0;
    for (int64_t n = 0; n < windows * window; ++n)
    {
        if (n % c.blockSize == 0 && n >= nextChange)
        {
            chain.randomBlockSettings (random);
            nextChange = n + (random() % 4 == 0 ? (int64_t) (2.0 * c.sampleRate) : 0);
        }
        // Full-scale noise with a loud tone on top, silent every other ten seconds.
        const bool quiet = (n / (int64_t) (10.0 * c.sampleRate)) % 2 == 1;
        const float tone = 0.5f * (float) std::sin (2.0 * 3.14159265358979 * 440.0 * (double) n / c.sampleRate);
        float l = quiet ? 0.0f : noise (random) + tone, r = quiet ? 0.0f : noise (random) - tone;
        chain.process (l, r);
        ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << "sample " << n;
        auto& peak = peaks[(size_t) (n / window)];
        peak = std::max ({ peak, std::abs (l), std::abs (r) });
    }

    for (size_t w = 0; w < peaks.size(); ++w)
    {
        EXPECT_LT (peaks[w], 100.0f) << "window " << w;
        RecordProperty ("peak" + std::to_string (w), std::to_string (peaks[w]));
    }
    // No growth over time: the later half of the run is not much louder than the earlier half.
    const auto half = peaks.begin() + (std::ptrdiff_t) (peaks.size() / 2);
    const float earlier = *std::max_element (peaks.begin(), half);
    const float later = *std::max_element (half, peaks.end());
    EXPECT_LT (later, 4.0f * earlier);
}

INSTANTIATE_TEST_SUITE_P (Rates, EffectsStress, ::testing::Values (
    StressCase { 48000.0, 512, 180 }, StressCase { 44100.0, 64, 180 }, StressCase { 96000.0, 1, 30 }));
} // namespace
