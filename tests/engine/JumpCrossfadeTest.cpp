// Jumps in short zones: every step jumps the voice, and the heads that fade out play on past the
// zone's edge instead of wrapping to its other edge, so a sine sample crossfades without a step
// larger than a clean crossfade gives. Also the zones and rates at their limits: no read outside
// the sample (its frames sit between NaN guards), no NaN, no head outside the sample.

#include "EngineTestSupport.h"
#include "tests/support/CrossfadeSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
constexpr double sineFileRate = 44100.0;
constexpr int sampleFrames = 88200; // 2 s
constexpr double sineHz = 220.0;
constexpr float sineLevel = 0.5f;
constexpr int noteVelocity = 127;

/** A stereo sample whose frames sit between NaN guards, so that a read outside them makes the
    output NaN. The sample refers to this storage, which must outlive the processor. */
struct GuardedSample
{
    static constexpr int guard = 64;

    explicit GuardedSample (int frames)
    {
        for (auto& channel : storage)
        {
            channel.assign ((size_t) (frames + 2 * guard), std::numeric_limits<float>::quiet_NaN());
            for (int i = 0; i < frames; ++i)
                channel[(size_t) (guard + i)] = sineLevel * (float) std::sin (juce::MathConstants<double>::twoPi * sineHz * i / sineFileRate);
        }
        float* channels[] { storage[0].data() + guard, storage[1].data() + guard };
        data = std::make_shared<ombrel::SampleData>();
        data->buffer.setDataToReferTo (channels, 2, frames);
        data->sampleRate = sineFileRate;
        data->path = data->name = "guarded sine";
    }

    std::vector<float> storage[2];
    std::shared_ptr<ombrel::SampleData> data;
};

struct Settings : crossfadesteps::VoiceSettings
{
    bool reverse = false;
};

/** A voice rig with one held note that jumps on every step of "1/8" at 120 bpm. */
struct JumpRig : VoiceRig
{
    JumpRig (const GuardedSample& sample, const Settings& s) : VoiceRig (sample.data, s.hostRate)
    {
        for (const auto& [id, v] : std::vector<std::pair<const char*, float>> {
                 { "start", s.start }, { "end", s.end }, { "jump", 100.0f }, { "reverse", s.reverse ? 100.0f : 0.0f },
                 { "octchance", s.octaveChance }, { "octrange", s.twoOctaves ? 1.0f : 0.0f }, { "pitch", s.pitch },
                 { "xfade", s.xfade }, { "length", s.gate }, { "attack", s.attack }, { "release", s.release } })
            setParam (*proc, id, v);
    }

    /** Every active head of every voice lies inside the sample. */
    bool headsInsideTheSample (int frames) const
    {
        for (int i = 0; i < 8; ++i)
            for (const auto& h : probe().voice (i).heads.heads)
                if (h.active && ! (h.position >= 0.0 && h.position < (double) frames))
                    return false;
        return true;
    }
};

/** The largest sample-to-sample step of both channels from sample from on, and whether every
    sample was finite, taken block by block. */
struct StepMeter
{
    explicit StepMeter (long fromSample) : from (fromSample) {}

    void add (const juce::AudioBuffer<float>& b)
    {
        for (int i = 0; i < b.getNumSamples(); ++i, ++index)
            for (int ch = 0; ch < 2; ++ch)
            {
                const float x = b.getSample (ch, i);
                finite = finite && std::isfinite (x);
                if (index >= from && std::fabs (x - last[ch]) > largest)
                {
                    largest = std::fabs (x - last[ch]);
                    at = index;
                }
                last[ch] = x;
            }
    }

    long from, index = 0, at = -1;
    float last[2] {};
    float largest = 0.0f;
    bool finite = true;
};

double stepBound (const Settings& s, int frames)
{
    return crossfadesteps::stepBound (s, frames, sineFileRate, sineHz, sineLevel * voiceGain (noteVelocity));
}

//==============================================================================
struct ShortZone
{
    const char* name;
    float start, end; // %
};

void PrintTo (const ShortZone& z, std::ostream* os) { *os << z.name; }

// Widths whose length is no whole number of the sine's periods (10 % is 44 of them, so a wrap
// at its edges would not show).
const ShortZone zones[] {
    { "Start1", 0.0f, 1.0f },    { "Start4", 0.0f, 4.0f },    { "Start7", 0.0f, 7.0f },
    { "Middle1", 40.0f, 41.0f }, { "Middle2", 40.0f, 42.0f }, { "Middle4", 40.0f, 44.0f }, { "Middle7", 45.0f, 52.0f },
    { "End1", 99.0f, 100.0f },   { "End4", 96.0f, 100.0f },   { "End7", 93.0f, 100.0f },
};

using StepParams = std::tuple<ShortZone, float, bool, bool, float, double>; // zone, gate %, reverse, octaves, xfade ms, host rate

class JumpCrossfade : public ::testing::TestWithParam<StepParams> {};

// A held note in a short zone of a sine sample, jumping on every step for 4 s: with "Gate Length"
// 80 % (as "Init") the level is 0 when the step comes and each step starts afresh; with the gate
// open each jump crossfades.
TEST_P (JumpCrossfade, NeverStepsMoreThanACleanCrossfade)
{
    const auto& [zone, gate, reverse, octaves, xfade, hostRate] = GetParam();
    Settings s;
    s.start = zone.start;
    s.end = zone.end;
    s.gate = gate;
    s.reverse = reverse;
    s.octaveChance = octaves ? 100.0f : 0.0f;
    s.xfade = xfade;
    s.hostRate = hostRate;

    const GuardedSample sample (sampleFrames);
    JumpRig rig (sample, s);
    rig.noteOn (60, noteVelocity);
    StepMeter meter ((long) (0.01 * hostRate)); // past the first attack
    rig.run ((juce::int64) (4.0 * hostRate), 512, [&] (const juce::AudioBuffer<float>& b) { meter.add (b); });
    EXPECT_TRUE (meter.finite);
    EXPECT_TRUE (rig.headsInsideTheSample (sampleFrames));

    const double bound = stepBound (s, sampleFrames);
    EXPECT_LE (meter.largest, bound) << "at " << (double) meter.at / hostRate << " s, bound " << bound;
    // The figures of every case, in the XML report only (--gtest_output=xml), not in the log.
    RecordProperty ("largest_step", std::to_string (meter.largest));
    RecordProperty ("bound", std::to_string (bound));
}

std::string stepName (const ::testing::TestParamInfo<StepParams>& info)
{
    const auto& [zone, gate, reverse, octaves, xfade, hostRate] = info.param;
    return std::string (zone.name) + (gate < 99.5f ? "Gated" : "Open") + (reverse ? "Reverse" : "Forward")
           + (octaves ? "Octaves" : "") + "Xfade" + std::to_string ((int) xfade) + "ms" + (hostRate < 50000.0 ? "At44k1" : "At96k");
}

// "Crossfade" starts at 2 ms, its minimum.
INSTANTIATE_TEST_SUITE_P (Cases, JumpCrossfade,
                          ::testing::Combine (::testing::ValuesIn (zones), ::testing::Values (80.0f, 100.0f),
                                              ::testing::Bool(), ::testing::Bool(),
                                              ::testing::Values (2.0f, 10.0f, 50.0f), ::testing::Values (44100.0, 96000.0)),
                          stepName);

//==============================================================================
struct LimitCase
{
    const char* name;
    int frames;
    Settings settings;
    bool clean; // a sine long enough for the step bound to mean something
};

void PrintTo (const LimitCase& c, std::ostream* os) { *os << c.name; }

Settings limits (float start, float end, bool reverse, float octaveChance = 0.0f, bool twoOctaves = false,
                 float pitch = 0.0f, double hostRate = 48000.0, float xfade = 10.0f)
{
    Settings s;
    s.start = start;
    s.end = end;
    s.reverse = reverse;
    s.octaveChance = octaveChance;
    s.twoOctaves = twoOctaves;
    s.pitch = pitch;
    s.hostRate = hostRate;
    s.xfade = xfade;
    s.gate = 100.0f; // every jump crossfades
    return s;
}

const LimitCase limitCases[] {
    { "NarrowestZone", sampleFrames, limits (40.0f, 40.0f, false), true },
    { "NarrowestZoneReverse", sampleFrames, limits (40.0f, 40.0f, true), true },
    { "StartAboveEnd", sampleFrames, limits (60.0f, 58.0f, false), true },
    { "NarrowestZoneAtTheFirstFrame", sampleFrames, limits (0.0f, 0.0f, true), true },
    { "NarrowestZoneAtTheLastFrame", sampleFrames, limits (100.0f, 100.0f, false), true },
    { "ZoneAtTheFirstFrameTwoOctaves", sampleFrames, limits (0.0f, 1.0f, true, 100.0f, true), true },
    { "ZoneAtTheLastFrameTwoOctaves", sampleFrames, limits (99.0f, 100.0f, false, 100.0f, true), true },
    { "TwoOctavesUpAtTheFastestRate", sampleFrames, limits (98.0f, 100.0f, false, 100.0f, true, 24.0f), false },
    { "TwoOctavesDownAtTheSlowestRate", sampleFrames, limits (0.0f, 0.2f, true, 100.0f, true, -24.0f, 96000.0, 2.0f), true },
    { "FourFrames", 4, limits (0.0f, 100.0f, false, 100.0f, true), false },
    { "FourFramesReverseFastest", 4, limits (0.0f, 100.0f, true, 100.0f, true, 24.0f), false },
    { "FourFramesSlowest", 4, limits (50.0f, 50.0f, true, 100.0f, true, -24.0f, 96000.0), false },
};

class JumpCrossfadeLimits : public ::testing::TestWithParam<LimitCase> {};

// 4 s of jumps on every step.
TEST_P (JumpCrossfadeLimits, ReadInsideTheSampleWithoutNaNOrClick)
{
    const auto& c = GetParam();
    const GuardedSample sample (c.frames);
    JumpRig rig (sample, c.settings);
    rig.noteOn (60, noteVelocity);
    StepMeter meter ((long) (0.01 * c.settings.hostRate));
    bool inside = true;
    rig.run ((juce::int64) (4.0 * c.settings.hostRate), 256, [&] (const juce::AudioBuffer<float>& b) {
        meter.add (b);
        inside = inside && rig.headsInsideTheSample (c.frames);
    });
    EXPECT_TRUE (meter.finite);
    EXPECT_TRUE (inside);
    if (c.clean)
    {
        EXPECT_LE (meter.largest, stepBound (c.settings, c.frames));
    }
}

// The step comes on the sample after a loop crossfade (at most once a half step): the head that
// just started at the zone's edge (the zone start forward, its last frame backwards) fades out
// from there at once.
TEST_P (JumpCrossfadeLimits, AJumpOnTheSampleAfterALoopCrossfade)
{
    const auto& c = GetParam();
    const GuardedSample sample (c.frames);
    JumpRig rig (sample, c.settings);
    rig.head.playing = true;
    const double stepSamples = 0.25 * c.settings.hostRate; // "1/8" at 120 bpm
    rig.head.ppq = 0.25;
    rig.noteOn (60, noteVelocity);

    StepMeter meter ((long) (0.01 * c.settings.hostRate));
    bool inside = true, edgeJump = false;
    juce::int64 step = 0;
    const auto total = (juce::int64) (2.0 * c.settings.hostRate);
    while (rig.position < total)
    {
        // One sample at a time; the host's song position moves on to the next step as soon as
        // the current head is a new one with no gain yet, or when the step is over.
        const auto& v = rig.probe().voice (0);
        const auto* h = v.heads.currentActive();
        const bool fresh = h != nullptr && h->gain == 0.0f && v.level > 0.0f;
        const double since = (double) (rig.position - step);
        if ((fresh && since >= 0.5 * stepSamples) || since >= stepSamples)
        {
            edgeJump = edgeJump || fresh;
            step = rig.position;
            rig.head.ppq = std::floor (rig.head.ppq * 2.0 + 1.0) * 0.5;
        }
        meter.add (rig.block (1));
        inside = inside && rig.headsInsideTheSample (c.frames);
    }
    EXPECT_TRUE (edgeJump);
    EXPECT_TRUE (meter.finite);
    EXPECT_TRUE (inside);
    if (c.clean)
    {
        EXPECT_LE (meter.largest, stepBound (c.settings, c.frames));
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, JumpCrossfadeLimits, ::testing::ValuesIn (limitCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
