#include "engine/Divisions.h"
#include "engine/FeedbackDelay.h"
#include "engine/Lfo.h"
#include "engine/Reverb.h"
#include "engine/StereoFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <random>

namespace
{
// The effect stages in the engine's per-sample order, driven by ramps whose targets jump between
// the parameter extremes in every block.
struct EffectsChain
{
    double sampleRate = 48000.0;
    vantrel::Lfo lfo[2];
    vantrel::StereoFilter filter;
    vantrel::FeedbackDelay delay;
    vantrel::Reverb reverb;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> cutoff;
    juce::SmoothedValue<float> resonance, mode, depth1, depth2, feedback, delayMix, reverbMix;
    float lastSize = -1.0f, lastDecay = -1.0f;

    void prepare (double rate)
    {
        sampleRate = rate;
        filter.prepare (rate);
        delay.prepare (rate);
        reverb.prepare (rate);
        for (auto& l : lfo)
            l.reset();
        const int steps = (int) std::floor (0.03 * rate);
        cutoff.reset (steps);
        cutoff.setCurrentAndTargetValue (20000.0f);
        for (auto* ramp : { &resonance, &mode, &depth1, &depth2, &feedback, &delayMix, &reverbMix })
        {
            ramp->reset (steps);
            ramp->setCurrentAndTargetValue (0.0f);
        }
        resonance.setCurrentAndTargetValue (0.707f);
        lastSize = lastDecay = -1.0f;
    }

    void randomBlockSettings (std::mt19937& random)
    {
        const auto pick = [&random] (float a, float b) { return (random() & 1) ? a : b; };
        ombrel::HostPosition position;
        position.playing = (random() & 1) != 0;
        position.bpm = pick (20.0f, 999.0f);
        position.ppq = (double) (random() % 100000) / 97.0;
        for (auto& l : lfo)
            l.update (pick (0.0f, 1.0f), pick (0.02f, 20.0f), pick (0.0f, 16.0f), (float) (random() % 8), position,
                      sampleRate);

        cutoff.setTargetValue (pick (20.0f, 20000.0f));
        resonance.setTargetValue (pick (0.5f, 10.0f));
        mode.setTargetValue (pick (0.0f, 1.0f));
        depth1.setTargetValue (pick (0.0f, 1.0f));
        depth2.setTargetValue (pick (0.0f, 1.0f));
        feedback.setTargetValue (pick (0.0f, 0.95f));
        delayMix.setTargetValue (pick (0.0f, 1.0f));
        reverbMix.setTargetValue (pick (0.0f, 1.0f));

        const auto& rhythms = vantrel::stepDivisions();
        delay.setTarget (vantrel::FeedbackDelay::samplesFor (rhythms[random() % rhythms.size()].quarterNotes,
                                                             position.bpm, sampleRate));

        const float size = pick (0.0f, 100.0f), decay = pick (0.3f, 20.0f);
        if (size != lastSize || decay != lastDecay)
        {
            reverb.setParameters (size * 0.0265f + 0.35f, decay, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);
            lastSize = size;
            lastDecay = decay;
        }
    }

    void process (float& l, float& r)
    {
        const float fc = cutoff.getNextValue(), k = resonance.getNextValue(), m = mode.getNextValue();
        const float d1 = depth1.getNextValue(), d2 = depth2.getNextValue();
        const float fb = feedback.getNextValue(), dm = delayMix.getNextValue();
        const float rm = reverbMix.getNextValue();
        const float v1 = lfo[0].advance();
        const float v2 = lfo[1].advance();
        filter.updateCoefficients (fc, d1, v1, k, sampleRate);
        filter.process (l, r, m);
        const float g = vantrel::tremoloGain (v2, d2);
        l *= g;
        r *= g;
        delay.process (l, r, fb, dm);
        reverb.processMix (l, r, rm, reverbMix.isSmoothing());
    }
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
    EffectsChain chain;
    chain.prepare (c.sampleRate);
    std::mt19937 random (11);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    // Peaks per 30 s window.
    const auto window = (int64_t) (30.0 * c.sampleRate);
    const int windows = c.seconds / 30;
    std::vector<float> peaks ((size_t) windows);
    for (int64_t n = 0; n < windows * window; ++n)
    {
        if (n % c.blockSize == 0)
            chain.randomBlockSettings (random);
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
        EXPECT_LT (peaks[w], 4.0f * peaks[0]) << "window " << w << ": no growth over time";
        RecordProperty ("peak" + std::to_string (w), std::to_string (peaks[w]));
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, EffectsStress, ::testing::Values (
    StressCase { 48000.0, 512, 180 }, StressCase { 44100.0, 64, 180 }, StressCase { 96000.0, 1, 30 }));
} // namespace
