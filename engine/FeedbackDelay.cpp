#include "engine/FeedbackDelay.h"

#include "engine/Silence.h"
#include "engine/WetDry.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
// Reads the echo `time` samples before the write index (single precision, linear interpolation),
// writes feedback x echo + x (also into written) and returns the echo.
inline float runLine (DelayLine& line, float time, float x, float feedback, float& written) noexcept
{
    float* const buf = line.buffer.data();
    const int mask = line.mask;
    const int w = line.writeIndex;
    const float r = (float) (w - 1) - time;
    const float fi = std::floor (r);
    const int i = (int) fi;
    const float a = buf[i & mask];
    const float echo = a + (buf[(i + 1) & mask] - a) * (r - fi);
    written = feedback * echo + x;
    buf[w] = written;
    line.writeIndex = (w + 1) & mask;
    return echo;
}
} // namespace

void FeedbackDelay::prepare (double sampleRate)
{
    const int size = (int) (6.0 * sampleRate) + 12;
    left.prepare (size);
    right.prepare (size);
    maximumTime = 6.0 * sampleRate - 8.0;
    time = target = 0.5 * sampleRate;
    zeroWrites = left.size();
    coefficient = 1.0 - std::exp (-1.0 / (0.08 * sampleRate));
}

void FeedbackDelay::setTarget (double samples) noexcept
{
    target = samples >= 16.0 ? std::min (samples, maximumTime) : 16.0;
}

void FeedbackDelay::process (float& l, float& r, float feedback, float mix) noexcept
{
    time += (target - time) * coefficient;
    const auto t = (float) time;
    float writtenL, writtenR;
    const float echoL = runLine (left, t, l, feedback, writtenL);
    const float echoR = runLine (right, t, r, feedback, writtenR);
    zeroWrites = isPositiveZero (writtenL) && isPositiveZero (writtenR) ? std::min (zeroWrites + 1, left.size()) : 0;
    const float wet = wetGain (mix);
    const float dry = dryGain (mix);
    l = wet * echoL + dry * l;
    r = wet * echoR + dry * r;
}

void FeedbackDelay::glideTime (int n) noexcept
{
    // Once a step leaves the time where it is, every later step does too.
    for (int k = 0; k < n; ++k)
    {
        const double next = time + (target - time) * coefficient;
        if (next == time)
            return;
        time = next;
    }
}

void FeedbackDelay::process (float* l, float* r, const float* feedback, const float* mix, int n) noexcept
{
    // Lines that hold only +0 fed +0: every echo reads 0, every write puts back the 0 that was
    // there and the output is 0 (the samples stay as they are). Only the time and the write
    // indices move on.
    if (zeroWrites >= left.size() && isSilent (l, n) && isSilent (r, n))
    {
        glideTime (n);
        left.writeIndex = (left.writeIndex + n) & left.mask;
        right.writeIndex = (right.writeIndex + n) & right.mask;
        return;
    }

    for (int k = 0; k < n; ++k)
        process (l[k], r[k], feedback[k], mix[k]);
}
} // namespace vantrel
