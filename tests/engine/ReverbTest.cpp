/*
 * Drives vantrel::Reverb directly, one stereo sample per call, and compares its output and its
 * internal members with values worked out here. Tests call prepare first, because it sizes the
 * buffers and puts default parameters in place, then setParameters for the settings under test,
 * then process or processMix. Because a Reverb can be copied with its whole state, several tests
 * keep a copy as the reference for what may or may not change. The decay tests go further and
 * measure the reverberation time from a rendered impulse response.
 */
#include "engine/Reverb.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <random>

namespace
{
using vantrel::Reverb;

// Line delays in milliseconds at size 1, in the index order of Reverb::delay and in ascending
// order, so entry 0 is the shortest line and entry 7 the longest. At 48 kHz entry 0 is 29.7 x 48 =
// 1425.6 samples.
constexpr float lineTimesMs[8] { 29.7f, 37.1f, 41.1f, 43.7f, 53.3f, 59.9f, 67.1f, 73.3f };

// The engine's fixed settings with "rsize" and "rdecay".
void setEngineParameters (Reverb& reverb, float sizePercent, float decaySeconds)
{
    // Maps 0 .. 100 % linearly onto a size factor of 0.35 .. 3.0; 65 % gives 2.0725. After size
    // and decay come the damping in Hz, modulation, diffusion, low cut in Hz and pre-delay in ms,
    // which stay fixed so that tests vary only the first two.
    reverb.setParameters (sizePercent * 0.0265f + 0.35f, decaySeconds, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);
}

void feedNoise (Reverb& reverb, int samples, unsigned seed = 3)
{
    // The generator is rebuilt on each call, so calls with the same seed feed the same noise and a
    // failure repeats exactly.
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (int n = 0; n < samples; ++n)
    {
        float l, r;
        reverb.process (noise (random), noise (random), l, r);
    }
}

struct SizeCase
{
    double sampleRate;
    int lineSize, preSize;
    // Indexed by channel, then stage. The second channel's lengths are about 7 % longer than the
    // first's. Fractions are cut, not rounded: 915 samples at 192 kHz correspond to 228.75 at 48
    // kHz, where 228 is expected.
    int allpassLengths[2][4];
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SizeCase; without it a failing case would be shown as raw bytes.
void PrintTo (const SizeCase& c, std::ostream* os) { *os << c.sampleRate << " Hz"; }

class ReverbPrepare : public ::testing::TestWithParam<SizeCase> {};

TEST_P (ReverbPrepare, SizesBuffersForTheRate)
{
    const auto& c = GetParam();
    Reverb reverb;
    reverb.prepare (c.sampleRate);
    EXPECT_EQ (reverb.sampleRate, (float) c.sampleRate);
    for (const auto& line : reverb.lines)
        EXPECT_EQ (line.size(), c.lineSize);
    EXPECT_EQ (reverb.pre[0].size(), c.preSize);
    EXPECT_EQ (reverb.pre[1].size(), c.preSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int n = 0; n < 4; ++n)
        {
            const auto& ap = reverb.allpass[ch][n];
            EXPECT_EQ (ap.length, c.allpassLengths[ch][n]) << ch << "/" << n;
            // The ring is a power of two, so indices can wrap with a mask, and has at least 6
            // samples beyond the length: 228 + 6 = 234 gives 256, 1222 + 6 = 1228 gives 2048.
            EXPECT_EQ (ap.ring.size(), juce::nextPowerOfTwo (ap.length + 6));
        }
    // The rings cover the longest read: size 3, the longest line and twice the deepest modulation.
    EXPECT_GT ((double) c.lineSize, 3.0 * 0.0733 * c.sampleRate + 2.0 * 0.004 * c.sampleRate + 2.0);

    // Steps of 0.785, about an eighth of a turn, spread the eight modulators over one cycle so
    // that the lines do not swing together. The comparison is exact, so these literals must match
    // the values prepare stores.
    const float phases[8] { 0.0f, 0.785f, 1.57f, 2.355f, 3.14f, 3.925f, 4.71f, 5.495f };
    for (int j = 0; j < 8; ++j)
        EXPECT_EQ (reverb.modPhase[j], phases[j]);
}

INSTANTIATE_TEST_SUITE_P (Rates, ReverbPrepare, ::testing::Values (
    SizeCase { 44100.0, 16384, 65536, { { 210, 158, 561, 410 }, { 225, 169, 601, 439 } } },
    SizeCase { 48000.0, 16384, 65536, { { 228, 172, 611, 446 }, { 245, 184, 654, 478 } } },
    SizeCase { 96000.0, 32768, 131072, { { 457, 344, 1222, 893 }, { 490, 369, 1308, 957 } } },
    SizeCase { 192000.0, 65536, 262144, { { 915, 689, 2444, 1787 }, { 980, 738, 2617, 1914 } } }));

TEST (Reverb, PrepareSetsTheDefaults)
{
    Reverb reverb;
    reverb.prepare (48000.0);
    // Copied after prepare so that both objects share the sample rate; the explicit call on the
    // copy then spells out the defaults that prepare alone has to produce.
    auto expected = reverb;
    expected.setParameters (1.0f, 3.0f, 8000.0f, 0.3f, 0.7f, 20.0f, 0.0f);
    for (int j = 0; j < 8; ++j)
    {
        EXPECT_EQ (reverb.delay[j], expected.delay[j]);
        EXPECT_EQ (reverb.gain[j], expected.gain[j]);
    }
    EXPECT_EQ (reverb.preDelay, 0.0f);
    EXPECT_EQ (reverb.allpass[1][3].gain, 0.7f * 0.72f);
}

struct LineCase
{
    float sizePercent;
    float scale; // of the base times
};

void PrintTo (const LineCase& c, std::ostream* os) { *os << "size " << c.sizePercent << " %"; }

class ReverbLines : public ::testing::TestWithParam<LineCase> {};

TEST_P (ReverbLines, DelaysScaleTheBaseTimes)
{
    const auto& c = GetParam();
    Reverb reverb;
    reverb.prepare (48000.0);
    setEngineParameters (reverb, c.sizePercent, 4.0f);
    // The longest delay is 3 x 73.3 x 48 = 10555.2 samples, where neighbouring floats are about
    // 0.001 apart, so the tolerance allows only about two rounding steps.
    for (int j = 0; j < 8; ++j)
        EXPECT_NEAR (reverb.delay[j], c.scale * lineTimesMs[j] * 48.0f, 2.0e-3f) << "line " << j;
}

INSTANTIATE_TEST_SUITE_P (Sizes, ReverbLines, ::testing::Values (
    LineCase { 0.0f, 0.35f },     // 10.4 .. 25.7 ms
    LineCase { 100.0f, 3.0f },    // 89.1 .. 219.9 ms
    LineCase { 50.0f, 1.675f }));

TEST (Reverb, SizeRangeAtZeroAndFull)
{
    Reverb reverb;
    reverb.prepare (48000.0);
    setEngineParameters (reverb, 0.0f, 4.0f);
    EXPECT_NEAR (reverb.delay[0] / 48.0f, 10.395f, 1.0e-3f);
    EXPECT_NEAR (reverb.delay[7] / 48.0f, 25.655f, 1.0e-3f);
    setEngineParameters (reverb, 100.0f, 4.0f);
    EXPECT_NEAR (reverb.delay[0] / 48.0f, 89.1f, 1.0e-3f);
    EXPECT_NEAR (reverb.delay[7] / 48.0f, 219.9f, 1.0e-3f);
    // Sizes outside 0.1 .. 3 are held at the limits: 0.01 gives 0.1 x 1425.6 = 142.56 samples and
    // 9 gives 3 x 1425.6 = 4276.8. Without the upper limit a read could reach past the ring.
    reverb.setParameters (0.01f, 4.0f, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);
    EXPECT_NEAR (reverb.delay[0], 0.1f * 29.7f * 48.0f, 1.0e-3f);
    reverb.setParameters (9.0f, 4.0f, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);
    EXPECT_NEAR (reverb.delay[0], 3.0f * 29.7f * 48.0f, 1.0e-3f);
}

TEST (Reverb, GainsFallSixtyDecibelsPerDecayTime)
{
    Reverb reverb;
    reverb.prepare (48000.0);
    for (const float decay : { 0.3f, 4.0f, 20.0f })
    {
        reverb.setParameters (1.0f, decay, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);
        // A longer line is passed less often per second, so it must lose more per pass for all
        // lines to fade together. At 0.3 s the 73.3 ms line loses 14.66 dB per pass; at 20 s the
        // 29.7 ms line loses 0.0891 dB.
        for (int j = 0; j < 8; ++j)
            EXPECT_NEAR (20.0 * std::log10 (reverb.gain[j]), -60.0 * lineTimesMs[j] / 1000.0 / decay, 1.0e-4) << decay;
    }
    // 4 s: a pass through the 29.7 ms line loses 60 x 0.0297 / 4 dB.
    reverb.setParameters (1.0f, 4.0f, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);
    EXPECT_NEAR (20.0 * std::log10 (reverb.gain[0]), -0.4455, 1.0e-5);

    // Both decays end up as the same floor value, so the gains can be compared exactly instead of
    // within a tolerance.
    auto shortest = reverb;
    shortest.setParameters (1.0f, 0.05f, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);
    reverb.setParameters (1.0f, 0.001f, 7000.0f, 0.5f, 0.8f, 70.0f, 12.0f);
    EXPECT_EQ (reverb.gain[3], shortest.gain[3]) << "decay floor 0.05 s";
}

TEST (Reverb, CoefficientsFollowTheirLaws)
{
    constexpr float sr = 48000.0f;
    Reverb reverb;
    reverb.prepare (sr);
    setEngineParameters (reverb, 65.0f, 4.0f);
    // The usual one-pole smoothing coefficient, worked out in double precision as the reference.
    // 7000 Hz at 48 kHz gives 1 - exp (-0.916), about 0.6; 70 Hz gives about 0.009.
    const auto onePole = [] (double hz, double rate) { return 1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * hz / rate); };
    EXPECT_NEAR (reverb.dampCoefficient[5], onePole (7000.0, sr), 1.0e-6);
    EXPECT_NEAR (reverb.lowCut[0].coefficient, onePole (70.0, sr), 1.0e-6);
    EXPECT_NEAR (reverb.modRate, 0.45 * 2.0 * juce::MathConstants<double>::pi / sr, 1.0e-10);
    EXPECT_FLOAT_EQ (reverb.modDepth, 96.0f);
    EXPECT_FLOAT_EQ (reverb.allpass[0][0].gain, 0.576f);
    EXPECT_FLOAT_EQ (reverb.preDelay, 576.0f);

    // Each argument after the decay is out of range here. The expected results show the limits:
    // damping at least 1 Hz, low cut at most 0.49 of the sample rate, modulation depth at most 4
    // ms (192 samples), allpass gain at most 0.72 and pre-delay at most 500 ms (24000 samples).
    reverb.setParameters (1.0f, 4.0f, 0.5f, 2.0f, 1.5f, 30000.0f, 900.0f);
    EXPECT_NEAR (reverb.dampCoefficient[0], onePole (1.0, sr), 1.0e-6);
    EXPECT_NEAR (reverb.lowCut[1].coefficient, onePole (0.49 * sr, sr), 1.0e-6);
    EXPECT_FLOAT_EQ (reverb.modDepth, 192.0f);
    EXPECT_NEAR (reverb.modRate, 1.35 * 2.0 * juce::MathConstants<double>::pi / sr, 1.0e-9);
    EXPECT_FLOAT_EQ (reverb.allpass[1][2].gain, 0.72f);
    EXPECT_FLOAT_EQ (reverb.preDelay, 24000.0f);

    // Negative modulation, diffusion and pre-delay must give exactly zero; a negative delay would
    // read ahead of the write position.
    reverb.setParameters (1.0f, 4.0f, 7000.0f, -1.0f, -1.0f, 70.0f, -5.0f);
    EXPECT_EQ (reverb.modDepth, 0.0f);
    EXPECT_EQ (reverb.allpass[0][1].gain, 0.0f);
    EXPECT_EQ (reverb.preDelay, 0.0f);
}

TEST (Reverb, NaNParametersFallToTheLowerLimits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Reverb reverb;
    reverb.prepare (48000.0);
    // Comparisons with NaN are false, so a clamp that returns its input when neither limit is
    // crossed lets NaN through. Once inside the feedback loop it would keep circulating, which is
    // why a whole second of output is checked.
    reverb.setParameters (nan, nan, nan, nan, nan, nan, nan);
    float l = 0.0f, r = 0.0f;
    for (int n = 0; n < 48000; ++n)
    {
        reverb.process (n == 0 ? 1.0f : 0.0f, 0.0f, l, r);
        ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << n;
    }
}

TEST (Reverb, SineMatchesTheLibrary)
{
    double worst = 0.0;
    for (int n = -400000; n <= 400000; ++n)
    {
        // Covers two full turns on either side of zero in steps of about 3.1e-5 rad. The reference
        // takes the phase already rounded to float, so only the error of sine itself counts and
        // not that of rounding its argument.
        const float phase = (float) (4.0 * juce::MathConstants<double>::pi * n / 400000.0);
        worst = std::max (worst, std::abs ((double) Reverb::sine (phase) - std::sin ((double) phase)));
    }
    EXPECT_LT (worst, 5.0e-7);
}

TEST (Reverb, ReparameterisingTouchesNoBuffer)
{
    Reverb reverb;
    reverb.prepare (48000.0);
    setEngineParameters (reverb, 65.0f, 4.0f);
    feedNoise (reverb, 5000);
    // The noise leaves signal in the buffers and filters, so a parameter change that cleared,
    // resized or shifted them would differ from this copy. That matters because parameters can
    // change while the tail is sounding.
    const auto before = reverb;

    reverb.setParameters (2.9f, 19.0f, 3000.0f, 0.9f, 0.2f, 200.0f, 300.0f);
    for (int j = 0; j < 8; ++j)
    {
        EXPECT_EQ (reverb.lines[j].buffer, before.lines[j].buffer);
        EXPECT_EQ (reverb.lines[j].writeIndex, before.lines[j].writeIndex);
        EXPECT_EQ (reverb.dampState[j], before.dampState[j]);
        EXPECT_EQ (reverb.modPhase[j], before.modPhase[j]);
    }
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (reverb.pre[ch].buffer, before.pre[ch].buffer);
        EXPECT_EQ (reverb.pre[ch].writeIndex, before.pre[ch].writeIndex);
        EXPECT_EQ (reverb.lowCut[ch].state, before.lowCut[ch].state);
        for (int n = 0; n < 4; ++n)
        {
            EXPECT_EQ (reverb.allpass[ch][n].ring.buffer, before.allpass[ch][n].ring.buffer);
            EXPECT_EQ (reverb.allpass[ch][n].ring.writeIndex, before.allpass[ch][n].ring.writeIndex);
            EXPECT_EQ (reverb.allpass[ch][n].length, before.allpass[ch][n].length);
        }
    }
}

TEST (Reverb, PreDelayAndAllpassesDelayTheFirstArrival)
{
    // Line reads lag the write by the line delay plus one sample and the modulation (0 .. 2 depth).
    Reverb reverb;
    reverb.prepare (48000.0);
    setEngineParameters (reverb, 0.0f, 4.0f);
    int first = -1;
    for (int n = 0; n < 4000 && first < 0; ++n)
    {
        float l, r;
        reverb.process (n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f, l, r);
        if (std::abs (l) > 1.0e-6f || std::abs (r) > 1.0e-6f)
            first = n;
    }
    // At size 0 the shortest line is 0.35 x 1425.6 = 498.96 samples, cut to 498, so the arrival
    // must lie between 1074 and 1269. If nothing arrives, first stays -1 and the lower bound
    // fails.
    const int earliest = 576 + (int) reverb.delay[0]; // pre-delay and the shortest line
    EXPECT_GE (first, earliest);
    EXPECT_LE (first, earliest + 1 + 2 * 96 + 2);
}

TEST (Reverb, MonoInputGivesDifferentChannels)
{
    Reverb reverb;
    reverb.prepare (48000.0);
    setEngineParameters (reverb, 65.0f, 4.0f);
    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    double ll = 0, rr = 0, lr = 0;
    for (int n = 0; n < 96000; ++n)
    {
        const float x = noise (random);
        float l, r;
        reverb.process (x, x, l, r);
        // The first half second is left out so that the build-up does not count; the longest line
        // at this size is about 7292 samples, or 152 ms.
        if (n >= 24000)
        {
            ll += l * l;
            rr += r * r;
            lr += l * r;
        }
    }
    EXPECT_GT (ll, 0.0);
    EXPECT_GT (rr, 0.0);
    // The normalised correlation is 1 for equal channels and -1 for an inverted copy; taking the
    // magnitude rejects both.
    EXPECT_LT (std::abs (lr) / std::sqrt (ll * rr), 0.5) << "left and right are decorrelated";
}

// A second-order low-pass (bilinear, Q 0.707) in double precision, for band-limiting a response.
struct LowPass
{
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    LowPass (double hz, double sampleRate)
    {
        const double w = 2.0 * juce::MathConstants<double>::pi * hz / sampleRate, alpha = std::sin (w) / (2.0 * 0.70710678), c = std::cos (w);
        const double a0 = 1.0 + alpha;
        // Dividing by a0 lets operator() leave it out. The gain at 0 Hz is exactly 1, as numerator
        // and denominator both sum to 2 (1 - c) / a0.
        b0 = b2 = (1.0 - c) / 2.0 / a0;
        b1 = (1.0 - c) / a0;
        a1 = -2.0 * c / a0;
        a2 = (1.0 - alpha) / a0;
    }

    double operator() (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values have to move first; storing x or y first would overwrite the sample
        // that x2 or y2 still needs.
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
};

// Decay time of the impulse response below 250 Hz, where the damping takes almost nothing: the
// energy decay by backward integration (Schroeder), fitted between -5 and -35 dB.
double measuredDecaySeconds (float sizePercent, float decay, double sampleRate)
{
    juce::ScopedNoDenormals noDenormals;
    Reverb reverb;
    reverb.prepare (sampleRate);
    setEngineParameters (reverb, sizePercent, decay);
    // The response lasts 1.2 decay times plus a second: at 4 s that is 5.8 s, or 87 dB of decay,
    // and at 20 s it is 25 s, or 75 dB.
    const auto length = (size_t) ((1.2 * decay + 1.0) * sampleRate);
    // Two sections in series give 24 dB per octave above 250 Hz. Each channel needs its own pair
    // because the filters carry state from sample to sample.
    LowPass bandL[2] { { 250.0, sampleRate }, { 250.0, sampleRate } }, bandR[2] { { 250.0, sampleRate }, { 250.0, sampleRate } };
    std::vector<double> energy (length);
    for (size_t n = 0; n < length; ++n)
    {
        float l, r;
        reverb.process (n == 0 ? 1.0f : 0.0f, 0.0f, l, r);
        const double bl = bandL[1] (bandL[0] (l)), br = bandR[1] (bandR[0] (r));
        energy[n] = bl * bl + br * br;
    }
    // The window ends more than 70 dB down, so cutting it there hardly bends the fitted range.
    std::vector<double> integral (length);
    double sum = 0.0;
    // The test runs before the decrement, so the unsigned index visits 0 and then stops. Summing
    // from the end gives a curve that never rises with time, which makes the fitted range one
    // unbroken stretch.
    for (size_t n = length; n-- > 0;)
        integral[n] = (sum += energy[n]);
    const double total = integral[0];

    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int count = 0;
    for (size_t n = 0; n < length; ++n)
    {
        const double db = 10.0 * std::log10 (integral[n] / total);
        if (db <= -5.0 && db >= -35.0)
        {
            const double t = (double) n / sampleRate;
            sx += t; sy += db; sxx += t * t; sxy += t * db;
            ++count;
        }
    }
    // Least-squares slope of level over time. A slope of -15 dB per second returns -60 / -15 = 4
    // s.
    const double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx); // dB per second
    return -60.0 / slope;
}

struct DecayCase
{
    float sizePercent, decay;
    double sampleRate;
};

void PrintTo (const DecayCase& c, std::ostream* os) { *os << "size " << c.sizePercent << " %, decay " << c.decay << " s, " << c.sampleRate << " Hz"; }

class ReverbDecay : public ::testing::TestWithParam<DecayCase> {};

// Every line loses 60 dB in "decay" seconds of its base delay. The real loop is one sample and the
// modulation (0 .. 2 x depth) longer, which stretches the time by at most that much over the
// shortest line; the damping shortens it a little even low down.
TEST_P (ReverbDecay, Rt60MatchesTheDecayTime)
{
    const auto& c = GetParam();
    const double measured = measuredDecaySeconds (c.sizePercent, c.decay, c.sampleRate);
    const double scale = c.sizePercent * 0.0265 + 0.35;
    const double shortestLine = scale * 0.0297 * c.sampleRate;
    // For 65 %, 4 s and 48 kHz the shortest line is 2954.6 samples and the extra 1 + 192, so the
    // limit is 4 x 1.0653 = 4.26 s. The 0.002 is the modulation depth in seconds at the fixed
    // setting of 0.5.
    const double upper = c.decay * (shortestLine + 1.0 + 2.0 * 0.002 * c.sampleRate) / shortestLine;
    EXPECT_GE (measured, 0.95 * c.decay);
    EXPECT_LE (measured, upper);
    RecordProperty ("rt60", std::to_string (measured));
}

INSTANTIATE_TEST_SUITE_P (Decays, ReverbDecay, ::testing::Values (
    DecayCase { 65.0f, 1.0f, 48000.0 }, DecayCase { 65.0f, 4.0f, 48000.0 }, DecayCase { 100.0f, 12.0f, 44100.0 },
    DecayCase { 20.0f, 2.0f, 96000.0 }, DecayCase { 65.0f, 20.0f, 48000.0 }));

TEST (Reverb, MixSkipsTheReverbOnlyWhileSettledAtZero)
{
    Reverb reverb;
    reverb.prepare (48000.0);
    setEngineParameters (reverb, 65.0f, 4.0f);
    feedNoise (reverb, 3000);

    auto frozen = reverb;
    float l = 0.3f, r = -0.4f;
    // A settled mix this small counts as zero: the input passes unchanged and no reverb state
    // advances. With the flag set, as below, the reverb runs even at mix 0.
    frozen.processMix (l, r, 0.0001f, false);
    EXPECT_EQ (l, 0.3f);
    EXPECT_EQ (r, -0.4f);
    EXPECT_EQ (frozen.lines[0].writeIndex, reverb.lines[0].writeIndex) << "the state stands still";
    EXPECT_EQ (frozen.modPhase[2], reverb.modPhase[2]);

    auto moving = reverb;
    moving.processMix (l, r, 0.0f, true);
    EXPECT_EQ (moving.lines[0].writeIndex, (reverb.lines[0].writeIndex + 1) & reverb.lines[0].mask);

    for (const float mix : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        auto mixed = reverb;
        auto plain = reverb;
        float yl = 0.3f, yr = -0.4f, wl, wr;
        mixed.processMix (yl, yr, mix, true);
        plain.process (0.3f, -0.4f, wl, wr);
        // Neither side dips in the middle: 0.25 gives wet 0.5 and dry 1, 0.5 gives both at 1, and
        // 0.75 gives wet 1 and dry 0.5. Exact comparison works because both copies start from the
        // same state.
        const float wet = std::min (2.0f * mix, 1.0f), dry = std::min (2.0f * (1.0f - mix), 1.0f);
        EXPECT_EQ (yl, wet * wl + dry * 0.3f) << mix;
        EXPECT_EQ (yr, wet * wr + dry * -0.4f) << mix;
    }
}

// The reverb flushes nothing itself (the block frame's mode does, see ChainBadInputTest): in
// the caller's mode its silent tail dies away.
TEST (Reverb, SilentTailDiesAway)
{
    Reverb reverb;
    reverb.prepare (48000.0);
    setEngineParameters (reverb, 0.0f, 0.3f);
    feedNoise (reverb, 4800);

    // 0.3 s decay: 200 dB per second, so 8 s take any float far below the smallest normal.
    float tail = 0.0f;
    for (int n = 0; n < 8 * 48000; ++n)
    {
        float l, r;
        reverb.process (0.0f, 0.0f, l, r);
        // Overwritten on every pass, so after the loop it holds only the level of the very last
        // sample.
        tail = std::max (std::abs (l), std::abs (r));
    }
    EXPECT_LT (tail, 1.0e-30f);
    float held = 0.0f;
    for (const auto& line : reverb.lines)
        for (const float v : line.buffer)
            held = std::max (held, std::abs (v));
    for (const auto& channel : reverb.allpass)
        for (const auto& ap : channel)
            for (const float v : ap.ring.buffer)
                held = std::max (held, std::abs (v));
    for (int j = 0; j < 8; ++j)
        held = std::max (held, std::abs (reverb.dampState[j]));
    for (const auto& cut : reverb.lowCut)
        held = std::max (held, std::abs (cut.state));
    // The bound lies well above the denormal range, which starts below about 1.2e-38, so tiny
    // values that rounding keeps alive there still pass.
    EXPECT_LT (held, 1.0e-30f);
}

TEST (Reverb, NewSampleRateStartsFromSilence)
{
    Reverb reverb;
    reverb.prepare (48000.0);
    setEngineParameters (reverb, 100.0f, 20.0f);
    feedNoise (reverb, 20000);
    reverb.prepare (96000.0);
    // Needed again because prepare has put the defaults back. Full size and a long decay make any
    // leftover from the old rate audible, and the 96000 samples cover the longest line (about
    // 21110 samples) more than four times.
    setEngineParameters (reverb, 100.0f, 20.0f);
    EXPECT_EQ (reverb.lines[0].size(), 32768);
    EXPECT_EQ (reverb.allpass[1][2].length, 1308);
    for (int n = 0; n < 96000; ++n)
    {
        float l, r;
        reverb.process (0.0f, 0.0f, l, r);
        ASSERT_EQ (l, 0.0f);
        ASSERT_EQ (r, 0.0f);
    }
}
} // namespace
