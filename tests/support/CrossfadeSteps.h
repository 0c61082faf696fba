#pragma once

// The largest sample-to-sample step that clean crossfades between playheads reading a sine can
// give, for the engine's and the host-level tests of jumps in short zones.

#include <algorithm>
#include <cmath>

namespace crossfadesteps
{
/** A sample voice's settings, as far as its crossfades go. */
struct VoiceSettings
{
    float start = 0.0f, end = 100.0f; ///< zone, %
    float octaveChance = 0.0f;        ///< %
    bool twoOctaves = false;          ///< "Octave Range" +-2
    float pitch = 0.0f;               ///< semitones
    float xfade = 10.0f;              ///< ms
    float gate = 80.0f;               ///< "Gate Length", %
    float attack = 4.0f, release = 30.0f; ///< ms
    double hostRate = 48000.0;
};

/** The voice's shortest crossfade (samples) and its fastest rate (frames per sample), for a
    sample of frames at sampleRate played by note 60: "Crossfade", at most a quarter of the time
    the fastest head takes to cross the zone, at least 8 samples. */
struct Fade
{
    double samples;
    double fastestRate;
};

inline Fade shortestFade (const VoiceSettings& s, int frames, double sampleRate)
{
    const double octave = s.octaveChance > 0.0f ? (s.twoOctaves ? 4.0 : 2.0) : 1.0;
    const double rate = std::clamp (std::pow (2.0, s.pitch / 12.0) * octave * sampleRate / s.hostRate, 1.0 / 64.0, 16.0);
    const double width = std::max (std::fabs (s.end - s.start) * 0.01, 0.002);
    const double cap = std::max (width * frames, 4.0) * 0.25 / rate;
    const double xfade = std::max (std::max (s.xfade, 2.0f) * 0.001 * s.hostRate, 8.0);
    return { cap < 8.0 ? 8.0 : std::min (xfade, cap), rate };
}

/** The bound for a sine of sineHz in the sample, at amplitude on the output, once the note's
    first attack is over. A head's equal-power weight sin (g pi / 2) moves by at most
    cos (g pi / 2) pi / 2L a sample over a fade of L samples, its sine by at most amplitude x w
    (w: the fastest head's phase advance a sample) and the gate's level by e (1 / the attack's or
    the release's samples, 0 while the gate stays open); at most three heads sound at once (a
    jump's new head that meets the loop crossfade before the jump's fade ends), whose weights
    sum to at most sqrt 2 and whose cosines to at most 1 + sqrt 2. So no step exceeds
    amplitude x ((1 + sqrt 2) pi / 2L + sqrt 2 (w + e)); the margin covers the cubic read and
    fades that end a sample or two early at the sample's ends. */
inline double stepBound (const VoiceSettings& s, int frames, double sampleRate, double sineHz, double amplitude,
                         double margin = 0.1)
{
    const double pi = 3.14159265358979323846, root2 = 1.41421356237309505;
    const auto fade = shortestFade (s, frames, sampleRate);
    const double w = 2.0 * pi * sineHz / sampleRate * fade.fastestRate;
    const double e = s.gate >= 99.5f ? 0.0 : 1000.0 / (std::min (s.attack, s.release) * s.hostRate);
    return amplitude * ((1.0 + root2) * pi / (2.0 * fade.samples) + root2 * (w + e)) * (1.0 + margin);
}
} // namespace crossfadesteps
