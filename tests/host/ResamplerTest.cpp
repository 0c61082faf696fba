// The host tool's resampler for input files: a tone keeps its frequency and level, and going down
// nothing above the new Nyquist frequency folds back.
#include "../../tools/host/Resampler.h"
#include "HostTool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using hosttest::sineTone;

struct ToneCase
{
    double from, to, hz;
    double worstError; // largest difference from the ideal tone at the new rate
};

class ResamplerTone : public ::testing::TestWithParam<ToneCase>
{
};

// One second of a whole number of cycles loops without a seam, so every sample is checked.
TEST_P (ResamplerTone, MatchesTheToneAtTheNewRate)
{
    const auto& c = GetParam();
    juce::AudioBuffer<float> out;
    juce::String error;
    ASSERT_TRUE (jhost::resampleLooped (sineTone (c.from, c.hz, (int) c.from), c.from, c.to, out, error)) << error;
    ASSERT_EQ (out.getNumSamples(), (int) c.to);

    const auto ideal = sineTone (c.to, c.hz, (int) c.to);
    double worst = 0.0;
    for (int i = 0; i < out.getNumSamples(); ++i)
        worst = std::max (worst, (double) std::abs (out.getSample (0, i) - ideal.getSample (0, i)));
    EXPECT_LT (worst, c.worstError);
}

INSTANTIATE_TEST_SUITE_P (Rates, ResamplerTone,
                          ::testing::Values (ToneCase { 48000.0, 96000.0, 1000.0, 1.0e-4 },
                                             ToneCase { 44100.0, 48000.0, 441.0, 1.0e-4 },
                                             ToneCase { 96000.0, 44100.0, 3000.0, 1.0e-4 },
                                             ToneCase { 48000.0, 22050.0, 9000.0, 5.0e-3 }));

TEST (Resampler, GoingDownRemovesWhatTheNewRateCannotHold)
{
    // 30 kHz at 96 kHz would fold back to 14.1 kHz at 44.1 kHz.
    juce::AudioBuffer<float> out;
    juce::String error;
    ASSERT_TRUE (jhost::resampleLooped (sineTone (96000.0, 30000.0, 96000), 96000.0, 44100.0, out, error)) << error;
    double peak = 0.0;
    for (int i = 0; i < out.getNumSamples(); ++i)
        peak = std::max (peak, (double) std::abs (out.getSample (0, i)));
    EXPECT_LT (juce::Decibels::gainToDecibels (peak / 0.5), -80.0);
}

TEST (Resampler, RefusesAResultPastTheLimit)
{
    juce::AudioBuffer<float> out;
    juce::String error;
    EXPECT_FALSE (jhost::resampleLooped (sineTone (8000.0, 100.0, 8000), 8000.0, 768000.0, out, error, 100000));
    EXPECT_TRUE (error.contains ("too long"));
}
} // namespace
