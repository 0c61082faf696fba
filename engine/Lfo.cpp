/*
 * Turns a phase in cycles into an LFO value and sets how fast that phase moves. update picks the
 * shape and the increment, and in sync with a playing host it also pins the phase to the song
 * position.
 */
#include "engine/Lfo.h"

#include "engine/Divisions.h"
#include "engine/ValueClamps.h"
#include "framework/Xorshift.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;
} // namespace

float Lfo::valueAt (double a) const noexcept
{
    switch (shape)
    {
        case sine:          return (float) std::sin (twoPi * a);
        case triangle:      return (float) (1.0 - 4.0 * std::abs (a - 0.5));
        case sawUp:         return (float) (2.0 * a - 1.0);
        case sawDown:       return (float) (1.0 - 2.0 * a);
        case square:        return a < 0.5 ? 1.0f : -1.0f;
        case pulse:         return a < 0.25 ? 1.0f : -1.0f;
        case sampleAndHold: return random;
        case smoothRandom:
        {
            // Smoothstep, flat at both ends. The next cycle starts from this one's end value, as
            // redraw moves random into previousRandom.
            const auto t = (float) a;
            return previousRandom + (random - previousRandom) * t * t * (3.0f - 2.0f * t);
        }
        default:            return 0.0f;
    }
}

float Lfo::draw() noexcept
{
    const auto x = ombrel::xorshift32 (state);
    // The top 24 bits fit a float exactly, so u stays below 1.
    const float u = (float) (x >> 8) * (1.0f / 16777216.0f);
    return 2.0f * u - 1.0f;
}

void Lfo::redraw() noexcept
{
    previousRandom = random;
    random = draw();
}

void Lfo::update (float syncValue, float rateHz, float divisionValue, float shapeValue,
                  const ombrel::HostPosition& position, double sampleRate) noexcept
{
    shape = choiceIndex (shapeValue, numShapes - 1);

    // Negated so that a NaN runs free.
    if (! (syncValue > 0.5f))
    {
        increment = (double) rateHz / sampleRate;
        return;
    }

    const auto& divisions = lfoDivisions();
    const double q = divisions[(size_t) choiceIndex (divisionValue, (int) divisions.size() - 1)].quarterNotes;
    // At 120 bpm and q = 2 this is 2 / 2 = 1 cycle per second.
    increment = position.bpm / 60.0 / q / sampleRate;

    if (position.playing)
    {
        const double x = position.ppq / q;
        const double f = x - std::floor (x);
        // Only a fall of over half a cycle counts as a wrap: 0.98 to 0.01 redraws, 0.40 to 0.39
        // does not.
        if (phase - 0.5 > f)
            redraw();
        phase = f;
    }
}

void Lfo::reset() noexcept
{
    phase = 0.0;
    random = 0.0f;
    previousRandom = 0.0f;
}
} // namespace vantrel
