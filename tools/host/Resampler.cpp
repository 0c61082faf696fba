/*
 * Builds one side of a symmetric low-pass kernel as a table, then forms each output sample as a
 * weighted sum of the input samples around its position in the input. Distances are measured in
 * input samples throughout, and table lookups interpolate between neighbouring points. The Bessel
 * series serves only the window, while the table is rebuilt on each call because its width depends
 * on the two rates.
 */
#include "Resampler.h"

#include <cmath>
#include <vector>

namespace jhost
{
namespace
{
constexpr int zeroCrossings = 16;
constexpr double kaiserBeta = 9.0;   // about 90 dB down outside the passband
constexpr int tableResolution = 512; // kernel points per input sample

double besselI0 (double x)
{
    // Each term comes from the one before it, multiplied by (x / 2k) squared, so no factorial is
    // formed that could overflow. The loop ends once a term no longer matters at double precision.
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 64; ++k)
    {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
        if (term < 1.0e-15 * sum)
            break;
    }
    return sum;
}
} // namespace

bool resampleLooped (const juce::AudioBuffer<float>& in, double fromRate, double toRate, juce::AudioBuffer<float>& out,
                     juce::String& error, juce::int64 maxSamples)
{
    const int n = in.getNumSamples();
    const double ratio = toRate / fromRate; // output samples per input sample
    const auto outLength = (juce::int64) std::llround ((double) n * ratio);
    // An empty input, or one so short that its length rounds to 0, succeeds with no samples: 1
    // sample from 48000 to 16000 Hz gives llround (0.33) = 0.
    if (n <= 0 || outLength <= 0)
    {
        out.setSize (in.getNumChannels(), 0);
        return true;
    }
    if (outLength > maxSamples)
    {
        error = "the input is too long to resample to " + juce::String (toRate) + " Hz";
        return false;
    }

    // The kernel over distances 0 .. halfWidth input samples, tabulated.
    const double cutoff = 0.95 * juce::jmin (1.0, ratio);
    const double halfWidth = zeroCrossings / cutoff;
    // From 48000 to 24000 Hz the cutoff is 0.475 and the half width about 33.7 input samples, so
    // the table has 17249 points. Those at or past the half width stay zero.
    std::vector<double> kernel ((size_t) std::ceil (halfWidth * tableResolution) + 2);
    const double windowNorm = besselI0 (kaiserBeta);
    for (size_t i = 0; i < kernel.size(); ++i)
    {
        const double d = (double) i / tableResolution;
        const double r = d / halfWidth;
        if (r >= 1.0)
            continue;
        const double x = juce::MathConstants<double>::pi * cutoff * d;
        const double sinc = d == 0.0 ? 1.0 : std::sin (x) / x;
        // The leading cutoff offsets the wider sinc, whose weights would otherwise sum to about 1
        // / cutoff and raise the level.
        kernel[i] = cutoff * sinc * besselI0 (kaiserBeta * std::sqrt (1.0 - r * r)) / windowNorm;
    }

    out.setSize (in.getNumChannels(), (int) outLength);
    const int reach = (int) std::ceil (halfWidth);
    for (int ch = 0; ch < in.getNumChannels(); ++ch)
    {
        const float* x = in.getReadPointer (ch);
        float* y = out.getWritePointer (ch);
        for (juce::int64 j = 0; j < outLength; ++j)
        {
            const double t = (double) j / ratio;
            const auto centre = (juce::int64) std::floor (t);
            double sum = 0.0;
            for (juce::int64 k = centre - reach + 1; k <= centre + reach; ++k)
            {
                const double at = std::abs (t - (double) k) * tableResolution;
                const auto i = (size_t) at;
                if (i + 1 >= kernel.size())
                    continue;
                const double frac = at - (double) i;
                const double w = kernel[i] + frac * (kernel[i + 1] - kernel[i]);
                // The double modulo brings negative indices into range: with n = 100, k = -3 gives
                // 97. An input shorter than the kernel is passed through several times.
                sum += w * x[((k % n) + n) % n];
            }
            y[j] = (float) sum;
        }
    }
    return true;
}
} // namespace jhost
