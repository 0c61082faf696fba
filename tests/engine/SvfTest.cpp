/*
 * Checks a state-variable filter first on its own, then as the stereo stage of an effects chain.
 * Sines run through tick are measured by a least-squares fit and compared with the analytic curve,
 * while other tests pin the coefficient arithmetic, the LFO sweep, the reset state and the decay
 * at high resonance. The stereo tests use the same coefficient function as their reference, to
 * tell at which sample new settings take hold. Many comparisons are exact, so even a reordered
 * float expression can fail them.
 */
#include "engine/EffectsChain.h"
#include "engine/StereoFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <random>

namespace
{
using vantrel::Svf;


// Amplitude of the sinusoid at frequency f that best fits y (least squares over sin and cos).
double fittedAmplitude (const std::vector<float>& y, size_t from, double f, double sampleRate)
{
    // These sums form the 2 x 2 normal equations ys = a ss + b sc and yc = a sc + b cc.
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (size_t n = from; n < y.size(); ++n)
    {
        const double s = std::sin (2.0 * juce::MathConstants<double>::pi * f * (double) n / sampleRate);
        const double c = std::cos (2.0 * juce::MathConstants<double>::pi * f * (double) n / sampleRate);
        ss += s * s; cc += c * c; sc += s * c;
        ys += y[n] * s; yc += y[n] * c;
    }
    // The determinant is zero when sine and cosine cannot be told apart over the window, as with
    // no samples or f = 0, so callers need a filled window and a frequency between 0 and half the
    // sample rate.
    const double det = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / det;
    const double b = (yc * ss - ys * sc) / det;
    // The length of (a, b) does not depend on phase, so the filter's phase shift needs no
    // correction.
    return std::sqrt (a * a + b * b);
}

// The test also plays twice the cutoff, so cutoff must stay below a quarter of sampleRate. The
// tightest case is 8000 Hz at 48000 Hz, which plays 16000 Hz against a limit of 24000 Hz.
struct ResponseCase
{
    double sampleRate;
    float cutoff;
    float k;
};

void PrintTo (const ResponseCase& c, std::ostream* os) { *os << c.cutoff << " Hz, k " << c.k << ", " << c.sampleRate << " Hz"; }

class SvfResponse : public ::testing::TestWithParam<ResponseCase> {};

// The trapezoidal SVF is the bilinear transform of 1 / (s^2 + k s + 1) with the cutoff prewarped:
// at frequency f the analog frequency is W = tan(pi f / sr) / g.
TEST_P (SvfResponse, MatchesTheAnalyticResponseAtAndAroundTheCutoff)
{
    const auto& c = GetParam();
    const auto coefficients = Svf::makeCoefficients (c.cutoff, c.k, c.sampleRate);

    for (const double ratio : { 0.5, 1.0, 2.0 })
    {
        const double f = c.cutoff * ratio;
        Svf filter;
        filter.setCoefficients (coefficients);
        const auto length = (size_t) (0.4 * c.sampleRate);
        std::vector<float> low (length), high (length);
        for (size_t n = 0; n < length; ++n)
        {
            const auto x = (float) std::sin (2.0 * juce::MathConstants<double>::pi * f * (double) n / c.sampleRate);
            const auto o = filter.tick (x);
            low[n] = Svf::morph (o, 0.0f);
            high[n] = Svf::morph (o, 1.0f);
        }

        const double w = std::tan (juce::MathConstants<double>::pi * f / c.sampleRate) / coefficients.g;
        const double denominator = std::sqrt ((1.0 - w * w) * (1.0 - w * w) + (c.k * w) * (c.k * w));
        // The first half, 0.2 s, is left out of the fit so that the start-up transient does not
        // count as amplitude.
        const size_t settled = length / 2;
        // The tolerance is a fraction of the expected gain, which keeps the check equally strict
        // at a resonant peak and far down a slope.
        EXPECT_NEAR (fittedAmplitude (low, settled, f, c.sampleRate), 1.0 / denominator, 2.0e-4 / denominator)
            << "low-pass at " << f << " Hz";
        EXPECT_NEAR (fittedAmplitude (high, settled, f, c.sampleRate), w * w / denominator, 2.0e-4 * w * w / denominator)
            << "high-pass at " << f << " Hz";
        if (ratio == 1.0)
        {
            // At the cutoff w is 1, so only k is left in the denominator: k = 0.5 gives a gain of
            // 2. This ties g to the prewarped cutoff, without which w would miss 1.
            EXPECT_NEAR (1.0 / denominator, 1.0 / c.k, 1.0e-6) << "1/k at the cutoff";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Cutoffs, SvfResponse, ::testing::Values (
    ResponseCase { 44100.0, 1000.0f, 1.4144272f }, ResponseCase { 48000.0, 200.0f, 1.4144272f },
    ResponseCase { 48000.0, 5000.0f, 1.4144272f }, ResponseCase { 96000.0, 1000.0f, 0.5f },
    ResponseCase { 48000.0, 8000.0f, 2.0f }, ResponseCase { 192000.0, 20000.0f, 0.2f }));

// The damping k is the reciprocal of the resonance, the fourth argument: 10 gives 0.1. Below the
// floor it stays at 1 / 0.05 = 20.
TEST (Svf, ResonanceMapsToDamping)
{
    EXPECT_EQ (Svf::makeCoefficients (1000.0f, 0.0f, 0.0f, 0.5f, 48000.0).k, 2.0f);
    EXPECT_EQ (Svf::makeCoefficients (1000.0f, 0.0f, 0.0f, 10.0f, 48000.0).k, 0.1f);
    EXPECT_EQ (Svf::makeCoefficients (1000.0f, 0.0f, 0.0f, 0.01f, 48000.0).k, 20.0f); // floor 0.05
}

// Equality is exact, so g has to be computed in double and rounded once, and a1 to a3 have to be
// built in this order of float operations.
TEST (Svf, CoefficientsFollowTheFormula)
{
    const auto c = Svf::makeCoefficients (1234.0f, 0.0f, 0.0f, 0.707f, 44100.0);
    const auto g = (float) std::tan (1234.0 * juce::MathConstants<double>::pi / 44100.0);
    EXPECT_EQ (c.g, g);
    EXPECT_EQ (c.a1, 1.0f / (1.0f + g * (g + c.k)));
    EXPECT_EQ (c.a2, c.a1 * g);
    EXPECT_EQ (c.a3, c.a2 * g);
}

struct SweepCase
{
    float cutoff, depth, lfo;
    double sampleRate;
    float expectedCutoff;  // after the LFO and the 20..20000 clamp
    double effectiveHz;    // after the 0.48 x sampleRate limit
};

void PrintTo (const SweepCase& c, std::ostream* os) { *os << c.cutoff << " Hz, depth " << c.depth << ", LFO " << c.lfo << ", " << c.sampleRate << " Hz"; }

class SvfSweep : public ::testing::TestWithParam<SweepCase> {};

// The cutoff is multiplied by 2 to the power 4 x depth x lfo, then clamped. From 1000 Hz, an LFO
// of -1 at full depth gives 1000 / 16 = 62.5 Hz, and half depth at +1 gives 1000 x 4 = 4000 Hz.
TEST_P (SvfSweep, LfoMovesTheCutoffFourOctavesAtFullDepth)
{
    const auto& c = GetParam();
    EXPECT_EQ (Svf::modulatedCutoff (c.cutoff, c.depth, c.lfo), c.expectedCutoff);
    // The sample rate limit applies to g only, not to modulatedCutoff: at 32000 Hz, 16000 Hz is
    // reported but g uses 15360 Hz. This keeps the tangent's argument below pi / 2, where it would
    // blow up.
    EXPECT_EQ (Svf::makeCoefficients (c.cutoff, c.depth, c.lfo, 0.707f, c.sampleRate).g,
               (float) std::tan (c.effectiveHz * juce::MathConstants<double>::pi / c.sampleRate));
}

INSTANTIATE_TEST_SUITE_P (Range, SvfSweep, ::testing::Values (
    SweepCase { 1000.0f, 1.0f, -1.0f, 48000.0, 62.5f, 62.5 },
    SweepCase { 1000.0f, 1.0f, 1.0f, 48000.0, 16000.0f, 16000.0 },
    SweepCase { 1000.0f, 1.0f, 1.0f, 32000.0, 16000.0f, 15360.0 },
    SweepCase { 1000.0f, 0.5f, 1.0f, 48000.0, 4000.0f, 4000.0 },
    SweepCase { 1000.0f, 0.0f, 1.0f, 48000.0, 1000.0f, 1000.0 },
    SweepCase { 20.0f, 1.0f, -1.0f, 48000.0, 20.0f, 20.0 },
    SweepCase { 20000.0f, 1.0f, 1.0f, 48000.0, 20000.0f, 20000.0 },
    SweepCase { 20000.0f, 0.0f, 0.0f, 32000.0, 20000.0f, 0.48 * 32000.0 },
    SweepCase { 20000.0f, 0.0f, 0.0f, 44100.0, 20000.0f, 20000.0 }));

TEST (Svf, ResetSetsTheOpenFilter)
{
    for (const double sr : { 32000.0, 44100.0, 48000.0, 96000.0 })
    {
        Svf filter;
        filter.ic1eq = 0.3f;
        filter.ic2eq = -0.2f;
        filter.reset (sr);
        EXPECT_EQ (filter.ic1eq, 0.0f);
        EXPECT_EQ (filter.ic2eq, 0.0f);
        EXPECT_EQ (filter.k, 1.4144272f);
        EXPECT_EQ (filter.g, (float) std::tan (std::min (20000.0, 0.48 * sr) * juce::MathConstants<double>::pi / sr)) << sr;
    }
}

class SvfStability : public ::testing::TestWithParam<double> {};

TEST_P (SvfStability, ResonanceTenStaysBoundedAndDecaysAtEveryCutoff)
{
    const double sr = GetParam();
    juce::ScopedNoDenormals noDenormals;
    // One generator with a fixed seed serves all the cutoffs, so changing the sample count of one
    // step changes the noise that later steps get.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (int step = 0; step <= 30; ++step)
    {
        // The 31 cutoffs are evenly spaced in pitch: step 0 is 20 Hz, step 10 is 200 Hz, step 20
        // is 2000 Hz and step 30 is 20000 Hz.
        const auto cutoff = (float) (20.0 * std::pow (1000.0, step / 30.0));
        Svf filter;
        filter.setCoefficients (Svf::makeCoefficients (cutoff, 0.0f, 0.0f, 10.0f, sr));
        float peak = 0.0f;
        for (int n = 0; n < (int) (0.25 * sr); ++n)
        {
            const auto o = filter.tick (noise (random));
            peak = std::max ({ peak, std::abs (o.low), std::abs (o.high), std::abs (o.band) });
        }
        ASSERT_TRUE (std::isfinite (peak));
        EXPECT_LT (peak, 100.0f) << cutoff << " Hz at " << sr;

        // Ring-out: the envelope falls by exp(-k w t / 2), slowest at 20 Hz (about 55 dB per second).
        float tail = 0.0f;
        const int silence = (int) (4.0 * sr);
        for (int n = 0; n < silence; ++n)
        {
            const auto o = filter.tick (0.0f);
            // The last 100 samples are a small part of a 20 Hz cycle, 2205 samples at 44100 Hz.
            // Summing the three outputs keeps a zero crossing of one of them from hiding a tail
            // that still rings.
            if (n >= silence - 100)
                tail = std::max (tail, std::abs (o.low) + std::abs (o.band) + std::abs (o.high));
        }
        EXPECT_LT (tail, 1.0e-4f) << cutoff << " Hz at " << sr;
    }
}

INSTANTIATE_TEST_SUITE_P (SampleRates, SvfStability, ::testing::Values (44100.0, 48000.0, 96000.0, 192000.0));

TEST (StereoFilter, CoefficientsRefreshOnEvery16thSampleOfTheChain)
{
    constexpr double sr = 48000.0;
    vantrel::EffectsChain chain;
    chain.prepare (sr);
    vantrel::EngineRamps ramps;
    ramps.reset (1440);
    auto targets = vantrel::EngineRamps::Targets { 1000.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
    ramps.setCurrentAndTargets (targets);

    const auto& filter = chain.filter;
    // This is a copy of the value left by prepare, whereas filter is a reference and shows each
    // later change.
    const float open = filter.left.g;
    const float at1000 = Svf::makeCoefficients (1000.0f, 0.0f, 0.0f, 2.0f, sr).g;
    const float at500 = Svf::makeCoefficients (500.0f, 0.0f, 0.0f, 2.0f, sr).g;

    float l = 0.0f, r = 0.0f;
    for (int n = 1; n <= 15; ++n)
    {
        // Calls of one sample show that the count carries over from call to call; a count
        // restarted with each block would never reach 16 here.
        chain.process (&l, &r, 1, ramps);
        ASSERT_EQ (filter.left.g, open) << n;
    }
    chain.process (&l, &r, 1, ramps);
    EXPECT_EQ (filter.left.g, at1000);
    EXPECT_EQ (filter.right.g, at1000);
    EXPECT_EQ (filter.left.k, 0.5f);
    EXPECT_EQ (filter.counter, 0);

    // The counter is back at 0, so the new cutoff waits another 15 samples and takes hold on the
    // 16th.
    targets.cutoff = 500.0f;
    ramps.setCurrentAndTargets (targets);
    for (int n = 1; n <= 15; ++n)
        chain.process (&l, &r, 1, ramps);
    EXPECT_EQ (filter.left.g, at1000);
    chain.process (&l, &r, 1, ramps);
    EXPECT_EQ (filter.left.g, at500);
}

TEST (StereoFilter, ModeGlidesBetweenLowAndHighPass)
{
    vantrel::StereoFilter filter;
    filter.prepare (48000.0);
    // The copy is taken before any sample runs, so both filters start from the same state and
    // coefficients.
    auto copy = filter;
    float l = 0.7f, r = -0.2f;
    filter.process (l, r, 0.25f);
    const auto ol = copy.left.tick (0.7f);
    // The name is doubled because "or" is a reserved token in C++.
    const auto orr = copy.right.tick (-0.2f);
    EXPECT_EQ (l, ol.low + (ol.high - ol.low) * 0.25f);
    EXPECT_EQ (r, orr.low + (orr.high - orr.low) * 0.25f);
    // Equal state after one sample shows that process ticks the channel once, whatever the mode
    // value.
    EXPECT_EQ (filter.left.ic1eq, copy.left.ic1eq);
}

// The filter flushes nothing itself (the block frame's mode does, see ChainBadInputTest): in
// the caller's mode its silent tail dies away.
TEST (StereoFilter, SilentTailDiesAway)
{
    vantrel::StereoFilter filter;
    filter.prepare (48000.0);
    float l = 1.0f, r = -1.0f;
    for (int n = 0; n < 48000; ++n)
    {
        // The caller sets the coefficients whenever the count wraps to 0, the same rhythm the
        // chain uses.
        if (filter.countSamples (1) == 0)
            filter.setCoefficients (Svf::makeCoefficients (2000.0f, 0.0f, 0.0f, 0.5f, 48000.0));
        filter.process (l, r, 0.5f);
        // process writes its output into l and r, so without this line the output would feed back
        // as input. Only the first sample carries a signal.
        l = r = 0.0f;
    }
    // The bound lies above the smallest normal float, about 1.2e-38, so the test passes whether
    // the tail ends at zero or in subnormal values.
    for (const float v : { filter.left.ic1eq, filter.left.ic2eq, filter.right.ic1eq, filter.right.ic2eq })
        EXPECT_LT (std::abs (v), 1.0e-36f);
}
} // namespace
