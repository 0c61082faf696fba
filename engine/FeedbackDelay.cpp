#include "engine/FeedbackDelay.h"

#include "engine/WetDry.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
// Reads the echo `time` samples before the write index (single precision, linear interpolation),
// writes feedback x echo + x and returns the echo.
inline float runLine (DelayLine& line, float time, float x, float feedback) noexcept
{
    float* const buf = line.buffer.data();
    const int mask = line.mask;
    const int w = line.writeIndex;
    const float r = (float) (w - 1) - time;
    const float fi = std::floor (r);
    const int i = (int) fi;
    const float a = buf[i & mask];
    const float echo = a + (buf[(i + 1) & mask] - a) * (r - fi);
    buf[w] = feedback * echo + x;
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
    const float echoL = runLine (left, t, l, feedback);
    const float echoR = runLine (right, t, r, feedback);
    const float wet = wetGain (mix);
    const float dry = dryGain (mix);
    l = wet * echoL + dry * l;
    r = wet * echoR + dry * r;
}
} // namespace vantrel
