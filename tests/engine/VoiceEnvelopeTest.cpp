// The level of a sample voice over time, measured from the rendered output of a steady sample:
// the attack and release times, the sustain pedal, and the gate that stays open from step to step.

#include "EngineTestSupport.h"
#include "tests/support/AudioMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
constexpr float dc = 0.5f;

/** The output of a held voice at full level over the steady sample (note velocity 100). */
float plateau()
{
    return dc * voiceGain (100);
}

struct EnvelopeCase
{
    double rate;
    float milliseconds;
};

void PrintTo (const EnvelopeCase& c, std::ostream* os) { *os << c.milliseconds << " ms at " << c.rate << " Hz"; }

/** Samples the voice's level takes from 10 % to 90 % of a change over a ramp of that time. */
double tenToNinety (const EnvelopeCase& c)
{
    return 0.8 * std::max (c.milliseconds * 0.001 * c.rate, 1.0);
}

class EnvelopeTimes : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P (EnvelopeTimes, TheRiseFollowsAttack)
{
    const auto& c = GetParam();
    VoiceRig rig (makeDcSample ((int) c.rate * 2, c.rate, dc), c.rate);
    setParam (*rig.proc, "attack", c.milliseconds);
    rig.noteOn (60);
    const auto out = rig.record ((juce::int64) (0.6 * c.rate));
    const long n = (long) out.size();
    const auto rise = (double) (measure::firstAtOrAbove (out.data(), 0, n, plateau(), 0.9f)
                                - measure::firstAtOrAbove (out.data(), 0, n, plateau(), 0.1f));
    // The first sample is the note's own block; the filter delays both crossings alike.
    EXPECT_NEAR (rise, tenToNinety (c), 1.5 + 0.002 * tenToNinety (c));
}

TEST_P (EnvelopeTimes, TheFallAfterTheNoteIsReleasedFollowsRelease)
{
    const auto& c = GetParam();
    VoiceRig rig (makeDcSample ((int) c.rate * 2, c.rate, dc), c.rate);
    setParam (*rig.proc, "release", c.milliseconds);
    rig.noteOn (60);
    rig.record ((juce::int64) (0.05 * c.rate));
    rig.noteOff (60);
    const auto out = rig.record ((juce::int64) (0.6 * c.rate));
    const long n = (long) out.size();
    const long t90 = measure::firstAtOrBelow (out.data(), 0, n, plateau(), 0.9f);
    ASSERT_GE (t90, 0);
    const long t10 = measure::firstAtOrBelow (out.data(), t90, n, plateau(), 0.1f);
    ASSERT_GT (t10, t90);
    EXPECT_NEAR ((double) (t10 - t90), tenToNinety (c), 1.5 + 0.002 * tenToNinety (c));
}

INSTANTIATE_TEST_SUITE_P (Cases, EnvelopeTimes, ::testing::Values (
    EnvelopeCase { 48000.0, 1.0f }, EnvelopeCase { 48000.0, 4.0f }, EnvelopeCase { 48000.0, 40.0f },
    EnvelopeCase { 48000.0, 500.0f }, EnvelopeCase { 44100.0, 30.0f }, EnvelopeCase { 96000.0, 10.0f }));

//==============================================================================
// Controller 64 at 64 or above holds the pedal down, below 64 lifts it; a note released while
// the pedal is down sounds on, gated by the steps.
struct PedalCase
{
    const char* name;
    int down;   // controller value before the note's release
    int after;  // a second value after the release, or -1
    bool sounds;
};

void PrintTo (const PedalCase& c, std::ostream* os) { *os << c.name; }

class SustainPedal : public ::testing::TestWithParam<PedalCase> {};

TEST_P (SustainPedal, KeepsAReleasedNoteSoundingFromValue64)
{
    const auto& c = GetParam();
    VoiceRig rig (makeDcSample (96000, 48000.0, dc));
    setParam (*rig.proc, "release", 1.0f);
    juce::MidiBuffer pedal;
    pedal.addEvent (juce::MidiMessage::controllerEvent (1, 64, c.down), 0);
    rig.block (1, &pedal);
    rig.noteOn (60);
    rig.record (4800);
    rig.noteOff (60);
    if (c.after >= 0)
    {
        juce::MidiBuffer again;
        again.addEvent (juce::MidiMessage::controllerEvent (1, 64, c.after), 0);
        rig.block (1, &again);
    }
    const auto out = rig.record (14400);
    const double level = measure::rms (out.data(), 4800, (long) out.size());
    if (c.sounds)
        EXPECT_NEAR (level, plateau(), 0.05 * plateau());
    else
        EXPECT_LT (level, 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P (Values, SustainPedal, ::testing::Values (
    PedalCase { "Down127", 127, -1, true },
    PedalCase { "Down64", 64, -1, true },
    PedalCase { "Up63", 63, -1, false },
    PedalCase { "Up0", 0, -1, false },
    PedalCase { "DownThenUp63", 64, 63, false },
    PedalCase { "DownThenStillDown64", 127, 64, true }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

//==============================================================================
// "Gate Length" 99.5 % and more keeps a gate open to the next step, 99.4 % closes it 0.6 % of a
// step early: for a step's own gate, for a note that joins a running step and for the free-run
// voice that starts inside one.
enum class GateUse { step, joiningNote, freeRun };

struct OpenGateCase
{
    const char* name;
    GateUse use;
    float length;
    bool open;
};

void PrintTo (const OpenGateCase& c, std::ostream* os) { *os << c.name; }

class OpenGate : public ::testing::TestWithParam<OpenGateCase> {};

TEST_P (OpenGate, Length995KeepsTheGateOpenToTheNextStep)
{
    const auto& c = GetParam();
    VoiceRig rig (makeDcSample (240000, 48000.0, dc));
    constexpr int step = 96000; // "1/1" at 120 bpm
    for (const auto& [id, v] : std::vector<std::pair<const char*, float>> {
             { "rate", 0.0f }, { "length", c.length }, { "release", 1.0f } })
        setParam (*rig.proc, id, v);

    switch (c.use)
    {
        case GateUse::step: // the note restarts the stopped clock: a step at sample 0
            rig.noteOn (60);
            break;
        case GateUse::joiningNote: // the host plays: a note a quarter into the step joins it
            rig.head.playing = true;
            rig.record (step / 4);
            rig.head.ppq = (double) rig.position / 24000.0;
            rig.noteOn (60);
            break;
        case GateUse::freeRun: // the free-run voice starts a quarter into the step
            rig.record (step / 4);
            setParam (*rig.proc, "freerun", 1.0f);
            break;
    }
    const auto start = (long) rig.position;
    const auto out = rig.record (step + 4800 - start);

    // The last 300 samples before the next step: silent once a 99.4 % gate has closed (576
    // samples early, with a 1 ms release), at full level while it stays open.
    const double before = measure::rms (out.data(), step - 300 - start, step - start);
    const float velocity = c.use == GateUse::freeRun ? 0.8f : 100.0f / 127.0f; // the free-run voice's own
    const float full = dc * (velocity * 0.75f + 0.25f) * 0.7f;
    if (c.open)
        EXPECT_NEAR (before, full, 0.02 * full);
    else
        EXPECT_LT (before, 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P (Uses, OpenGate, ::testing::Values (
    OpenGateCase { "StepAt995", GateUse::step, 99.5f, true },
    OpenGateCase { "StepAt994", GateUse::step, 99.4f, false },
    OpenGateCase { "JoiningNoteAt995", GateUse::joiningNote, 99.5f, true },
    OpenGateCase { "JoiningNoteAt994", GateUse::joiningNote, 99.4f, false },
    OpenGateCase { "FreeRunAt995", GateUse::freeRun, 99.5f, true },
    OpenGateCase { "FreeRunAt994", GateUse::freeRun, 99.4f, false }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
