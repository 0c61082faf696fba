#pragma once

namespace vantrel
{
/** The engine's settings for one block, read from the parameters at its start. Audio thread. */
struct BlockSettings
{
    bool live = false;
    bool manual = false;
    bool keyTrack = true;
    bool freeRun = false;
    bool hostPlaying = false;
    double zoneStart = 0.0; ///< start/end zone as fractions 0..1, at least 0.002 wide
    double zoneEnd = 1.0;
    double pitch = 0.0; ///< semitones
    double stepLength = 1000.0; ///< samples per step, at least 16
    double gateFraction = 0.8;
    double historyLength = 1000.0; ///< live history in samples
    float attackStep = 0.01f; ///< per-sample level change of a voice
    float releaseStep = 0.01f;
    float octaveChance = 0.0f;
    float jumpChance = 1.0f;
    float reverseChance = 0.0f;
    int octaveRange = 1;
    double xfadeSamples = 256.0;
};
} // namespace vantrel
