// The effect chain inside the processor: LFO 2 tremolo, the filter's response, the delay's echo
// offset, the reverb's freeze at mix 0, the LFO display values and the volume of the final mix.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vantrel;
using namespace vantrel::test;

// With a constant sample the output is the tremolo gain times a fixed level, so each output sample
// divided by that level can be compared with the LFO's own curve. Lowest and highest show the full
// swing, while worst catches a wrong rate or phase, which the two extremes alone would let
// through.
TEST (EffectsWiring, Lfo2SineAtFullDepthSwingsTheLevelBetweenZeroAndOneAtTheSyncedRate)
{
    // 480000 frames outlast the 144000 samples rendered below, so the constant never runs out.
    VoiceRig rig (makeDcSample (480000, 48000.0, 0.5f));
    setParam (*rig.proc, "l2sync", 1.0f);
    setParam (*rig.proc, "l2div", 10.0f); // "1/4": 24000 samples at 120 bpm
    setParam (*rig.proc, "l2shape", 0.0f);
    setParam (*rig.proc, "l2depth", 100.0f);
    rig.head.playing = true;
    rig.head.bpm = 120.0;

    rig.record (1); // the note below joins a playing host at once
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127), 0);
    rig.block (1, &m);
    // Brings the position to exactly 48000 (1 + 1 + 47998), two whole LFO cycles in, by which time
    // the 1 ms attack and the parameter ramps are over.
    const auto settle = rig.record (48000 - 2);
    juce::ignoreUnused (settle);

    const juce::int64 first = rig.position;
    const auto out = rig.record (96000);
    // The untouched level: 0.5 from the sample times 0.7 for velocity 127, so 0.35.
    const float c = 0.5f * voiceGain (127);
    float lowest = 1.0f, highest = 0.0f, worst = 0.0f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = (double) (first + (juce::int64) i);
        // The first recorded sample has t = 48000, whose fraction is 0, yet the LFO has already
        // taken one step of 1/24000 there. Leaving the step out would shift the whole expected
        // curve by a sample.
        const double phase = std::fmod (t / 24000.0, 1.0) + 1.0 / 24000.0; // advanced before use
        const float expected = (float) (0.5 + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * phase));
        lowest = std::min (lowest, out[i] / c);
        highest = std::max (highest, out[i] / c);
        worst = std::max (worst, std::abs (out[i] / c - expected));
    }
    EXPECT_LT (lowest, 1.0e-4f);
    EXPECT_GT (highest, 0.9999f);
    EXPECT_LT (worst, 1.0e-4f);
}

namespace
{
// One filter setting and the label of its test. A mode above 0.5 means high-pass, otherwise
// low-pass; the cutoff is in Hz.
struct FilterCase
{
    // Becomes part of the gtest name, so it may hold only letters, digits and underscores. The
    // cases built in place for svfMagnitude leave it empty because it is not read there.
    const char* name;
    float mode, cutoff, resonance;
};

/** The trapezoidal SVF's magnitude at f for cutoff fc and resonance (k = 1 / resonance). */
double svfMagnitude (const FilterCase& c, double f, double rate)
{
    // Both frequencies go through the tangent because the trapezoidal filter bends the frequency
    // axis that way; a plain f / fc would be off near the top. The cutoff stops at 0.48 of the
    // rate, 23040 Hz at 48 kHz, to keep the tangent finite and positive.
    const double w = std::tan (juce::MathConstants<double>::pi * f / rate) / std::tan (juce::MathConstants<double>::pi * std::min ((double) c.cutoff, 0.48 * rate) / rate);
    const double k = 1.0 / std::max (c.resonance, 0.05f);
    // At the cutoff w is 1, the first term vanishes and the gain is 1 / k, the resonance itself:
    // 10 gives +20 dB. For the high-pass at 20 kHz and a 4 kHz tone, w is 0.268 / 3.732 = 0.072,
    // so w squared gives about -46 dB.
    const double den = std::sqrt ((1.0 - w * w) * (1.0 - w * w) + (k * w) * (k * w));
    return (c.mode > 0.5f ? w * w : 1.0) / den;
}

class ProcessorFilterResponse : public ::testing::TestWithParam<FilterCase>
{
};

// Measures the gain as the RMS of the settled output against the RMS the same sine would have with
// no filter, and compares it in decibels with the formula.
TEST_P (ProcessorFilterResponse, ASineThroughTheProcessorHasTheFiltersGain)
{
    const auto& c = GetParam();
    constexpr double f = 4000.0; // 12 samples per period at 48 kHz
    VoiceRig rig (makeSample (96000, 48000.0, [] (int i, int) { return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * f * i / 48000.0); }));
    setParam (*rig.proc, "fmode", c.mode);
    setParam (*rig.proc, "cutoff", c.cutoff);
    setParam (*rig.proc, "reso", c.resonance);
    rig.noteOn (60, 127);
    // Half a second for the attack, the ramps and the filter's own ringing to die away before
    // measuring.
    rig.record (24000);

    // 24000 samples are exactly 2000 periods of the tone, so no partial period biases the RMS.
    const auto out = rig.record (24000);
    double sum = 0.0;
    for (float x : out)
        sum += (double) x * x;
    const double rms = std::sqrt (sum / (double) out.size());
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt (2); the voice scales it by 0.7, which
    // makes about 0.247.
    const double reference = 0.5 / std::sqrt (2.0) * voiceGain (127);
    const double measuredDb = 20.0 * std::log10 (rms / reference);
    const double expectedDb = 20.0 * std::log10 (svfMagnitude (c, f, 48000.0));
    EXPECT_NEAR (measuredDb, expectedDb, 0.05) << c.name;
}

// Covers both modes far from the cutoff, near it and right on it, where the resonance alone sets
// the gain.
INSTANTIATE_TEST_SUITE_P (Cases, ProcessorFilterResponse,
                          ::testing::Values (FilterCase { "LowPassOpen", 0.0f, 20000.0f, 0.707f },
                                             FilterCase { "LowPass500", 0.0f, 500.0f, 0.707f },
                                             FilterCase { "LowPass1000Resonant", 0.0f, 1000.0f, 4.0f },
                                             FilterCase { "LowPassAtTheToneResonance10", 0.0f, 4000.0f, 10.0f },
                                             FilterCase { "HighPassTop", 1.0f, 20000.0f, 0.707f },
                                             FilterCase { "HighPass1000", 1.0f, 1000.0f, 0.5f }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (EffectsWiring, Lfo1AtFullDepthSweepsTheCutoffFourOctavesEitherWay)
{
    // A square LFO 1 holds the cutoff at 1000 x 2^4 for half a cycle and 1000 / 2^4 for the other
    // half; the 4 kHz tone's gain follows the two cutoffs.
    VoiceRig rig (makeSample (480000, 48000.0, [] (int i, int) { return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 4000.0 * i / 48000.0); }));
    setParam (*rig.proc, "cutoff", 1000.0f);
    setParam (*rig.proc, "l1sync", 0.0f);
    setParam (*rig.proc, "l1rate", 0.5f); // 1 s high, 1 s low
    setParam (*rig.proc, "l1shape", 4.0f);
    setParam (*rig.proc, "l1depth", 100.0f);
    rig.noteOn (60, 127);
    // The note took one sample, so this ends at position 96000, one full 2 s cycle of the LFO.
    const auto out = rig.record (96000 - 1);

    // RMS of n samples from an index. The 12000 samples used below are 1000 whole periods of the
    // tone.
    const auto rmsOver = [&out] (size_t from, size_t n) {
        double s = 0.0;
        for (size_t i = from; i < from + n; ++i)
            s += (double) out[i] * out[i];
        return std::sqrt (s / (double) n);
    };
    const double reference = 0.5 / std::sqrt (2.0) * voiceGain (127);
    // Starts half a second into the high half, and the low window half a second into the low half,
    // so the filter has settled after each cutoff jump.
    const double highDb = 20.0 * std::log10 (rmsOver (24000, 12000) / reference);
    const double lowDb = 20.0 * std::log10 (rmsOver (72000, 12000) / reference);
    EXPECT_NEAR (highDb, 20.0 * std::log10 (svfMagnitude ({ "", 0.0f, 16000.0f, 0.707f }, 4000.0, 48000.0)), 0.05);
    // The tone lies six octaves above 62.5 Hz, so it should come out about 73 dB down; the filter
    // has to be accurate at that depth too.
    EXPECT_NEAR (lowDb, 20.0 * std::log10 (svfMagnitude ({ "", 0.0f, 62.5f, 0.707f }, 4000.0, 48000.0)), 0.05);
}

struct ProcessorEchoCase
{
    const char* name;
    double bpm;
    int division;       // "dtime" index
    double quarterNotes;
};

class ProcessorDelayEcho : public ::testing::TestWithParam<ProcessorEchoCase>
{
};

// Sends one click through the delay and finds the dry click and its first two echoes as peaks. The
// spacing must match to the sample, and the heights show the mix and the feedback separately.
TEST_P (ProcessorDelayEcho, LandsAtTheDivisionsOffsetPlusTheLinesOneSampleAndDecaysByTheFeedback)
{
    const auto& c = GetParam();
    // A click at 3 s, when the delay time has long finished its glide from 0.5 s.
    constexpr int click = 144000;
    // The click leaves 96000 samples after it; the longest case needs 2 x 28801 for its second
    // echo.
    VoiceRig rig (makeSample (240000, 48000.0, [] (int i, int) { return i == click ? 0.9f : 0.0f; }));
    setParam (*rig.proc, "dtime", (float) c.division);
    setParam (*rig.proc, "dmix", 50.0f); // echo and dry both at full level
    setParam (*rig.proc, "dfb", 50.0f);
    rig.head.bpm = c.bpm;
    rig.noteOn (60, 127);
    const auto out = rig.record (235000);

    // Index of the largest magnitude in [from, to); on a tie the earliest wins.
    const auto peakIn = [&out] (size_t from, size_t to) {
        size_t best = from;
        for (size_t i = from; i < to; ++i)
            if (std::abs (out[i]) > std::abs (out[best]))
                best = i;
        return best;
    };
    // Quarter notes to samples: 0.5 at 120 bpm is 0.25 s, so 12000 samples, and the echo is
    // expected 12001 after the dry click.
    const double d = c.quarterNotes * 60.0 / c.bpm * 48000.0;
    const auto offset = (size_t) d + 1; // the line reads one sample behind its write
    const size_t dry = peakIn ((size_t) click - 1000, (size_t) click + 1000);
    // Starting 100 samples later skips the dry peak and its filter ringing. The end lies 1000 past
    // the expected echo, well short of the second one, as the shortest offset is 8001.
    const size_t echo = peakIn (dry + 100, dry + offset + 1000);
    const size_t second = peakIn (echo + 100, echo + offset + 1000);
    // Without a real click the height comparisons below would pass on silence.
    ASSERT_GT (std::abs (out[dry]), 0.1f);
    EXPECT_EQ (echo - dry, offset);
    EXPECT_EQ (second - echo, offset);
    EXPECT_NEAR (out[echo], out[dry], 1.0e-5f);
    // The second echo has been through the feedback once, at 50 %, hence half the height.
    EXPECT_NEAR (out[second], 0.5f * out[dry], 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P (Cases, ProcessorDelayEcho,
                          ::testing::Values (ProcessorEchoCase { "Eighth120", 120.0, 9, 0.5 },
                                             ProcessorEchoCase { "Quarter100", 100.0, 6, 1.0 },
                                             ProcessorEchoCase { "Sixteenth90", 90.0, 12, 0.25 },
                                             ProcessorEchoCase { "DottedEighth150", 150.0, 7, 0.75 }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (EffectsWiring, DelayMixZeroPassesTheDryPathWhileTheLineRunsOn)
{
    // The click enters the delay while its mix is 0; raised after the click, the echo is there.
    constexpr int click = 144000;
    const auto clickSample = [] { return makeSample (240000, 48000.0, [] (int i, int) { return i == click ? 0.9f : 0.0f; }); };
    VoiceRig delayed (clickSample());
    VoiceRig plain (clickSample());
    setParam (*delayed.proc, "dfb", 0.0f);
    delayed.noteOn (60, 127);
    plain.noteOn (60, 127);
    const auto before = delayed.record (click + 2000);
    EXPECT_EQ (before, plain.record (click + 2000)); // mix 0: exactly the filter and tremolo output

    setParam (*delayed.proc, "dmix", 100.0f); // echoes only, once the 30 ms ramp has passed
    const auto after = delayed.record (20000);
    size_t dry = 0;
    for (size_t i = 0; i < before.size(); ++i)
        if (std::abs (before[i]) > std::abs (before[dry]))
            dry = i;
    size_t best = 0;
    for (size_t i = 0; i < after.size(); ++i)
        if (std::abs (after[i]) > std::abs (after[best]))
            best = i;
    const double d = 0.75 * 24000.0; // the default "dtime", "1/8 D", at 120 bpm
    // The echo is found in the second recording, so the length of the first is added to put both
    // peaks on one time axis.
    EXPECT_EQ (before.size() + best - dry, (size_t) d + 1);
    EXPECT_NEAR (after[best], before[dry], 1.0e-5f);
}

// Compares exactly all that the reverb carries from sample to sample: buffers, write positions,
// filter states and modulation phases. Gains and delay lengths are left out on purpose, since a
// size change may alter them while the reverb is frozen.
bool sameState (const Reverb& a, const Reverb& b)
{
    for (int j = 0; j < Reverb::numLines; ++j)
        if (a.lines[j].buffer != b.lines[j].buffer || a.lines[j].writeIndex != b.lines[j].writeIndex
            || a.dampState[j] != b.dampState[j] || a.modPhase[j] != b.modPhase[j])
            return false;
    for (int c = 0; c < 2; ++c)
    {
        if (a.pre[c].buffer != b.pre[c].buffer || a.pre[c].writeIndex != b.pre[c].writeIndex
            || a.lowCut[c].state != b.lowCut[c].state)
            return false;
        for (int n = 0; n < 4; ++n)
            if (a.allpass[c][n].ring.buffer != b.allpass[c][n].ring.buffer
                || a.allpass[c][n].ring.writeIndex != b.allpass[c][n].ring.writeIndex)
                return false;
    }
    return true;
}

// Two rigs differ only in reverb mix, so once the mix is 0 their outputs must match bit for bit,
// even though the wet one still holds a tail.
TEST (EffectsWiring, ReverbMixZeroFreezesTheReverbAndLeavesTheDryPath)
{
    const auto tone = [] { return makeSample (480000, 48000.0, [] (int i, int ch) { return 0.4f * (float) std::sin (i * (0.03 + 0.01 * ch)); }); };
    VoiceRig wet (tone());
    VoiceRig dry (tone());
    for (auto* r : { &wet, &dry })
    {
        setParam (*r->proc, "dmix", 30.0f);
        setParam (*r->proc, "dfb", 40.0f);
        setParam (*r->proc, "cutoff", 3000.0f);
        r->noteOn (60, 100);
    }
    setParam (*wet.proc, "rmix", 60.0f);
    wet.record (48000);
    dry.record (48000);

    // The mix falls to 0 over its 30 ms ramp; from then on the reverb stands still.
    setParam (*wet.proc, "rmix", 0.0f);
    // 2048 samples exceed the ramp's 1440, so the mix has truly reached 0 before the snapshot.
    wet.record (2048);
    dry.record (2048);
    // Must be a copy; a reference would follow the live reverb and compare it with itself.
    const Reverb frozen = wet.probe().reverb();
    setParam (*wet.proc, "rsize", 10.0f); // only coefficients change while frozen
    const auto a = wet.record (48000);
    const auto b = dry.record (48000);
    EXPECT_TRUE (sameState (frozen, wet.probe().reverb()));
    EXPECT_EQ (a, b);

    // Raised again, it runs on from its tail.
    setParam (*wet.proc, "rmix", 100.0f);
    wet.record (512);
    EXPECT_FALSE (sameState (frozen, wet.probe().reverb()));
}

TEST (EffectsWiring, ReverbIsReparameterisedOnlyWhenSizeOrDecayChanges)
{
    VoiceRig rig (makeDcSample (1000, 48000.0));
    rig.record (512);
    EXPECT_FLOAT_EQ (rig.probe().lastReverbSize(), 65.0f);
    EXPECT_FLOAT_EQ (rig.probe().lastReverbDecay(), 4.0f);
    // The gain per pass that makes the line fall by 60 dB in the decay time: -3 decades over 4 s.
    // With a delay of about 2955 samples it is 10^(-0.046), roughly 0.90.
    const float expectedGain = std::pow (10.0f, -3.0f * rig.probe().reverb().delay[0] / (4.0f * 48000.0f));
    EXPECT_FLOAT_EQ (rig.probe().reverb().gain[0], expectedGain);
    // The size scales a base of 29.7 ms, and 48 samples make a millisecond: (65 x 0.0265 + 0.35) x
    // 29.7 x 48.
    EXPECT_FLOAT_EQ (rig.probe().reverb().delay[0], (rig.probe().lastReverbSize() * 0.0265f + 0.35f) * 29.7f * 48.0f);
    EXPECT_FLOAT_EQ (rig.probe().reverb().preDelay, 12.0f * 48.0f);

    setParam (*rig.proc, "rdecay", 10.0f);
    rig.record (512);
    EXPECT_FLOAT_EQ (rig.probe().lastReverbDecay(), 10.0f);
    EXPECT_LT (std::abs (rig.probe().reverb().gain[0] - std::pow (10.0f, -3.0f * rig.probe().reverb().delay[0] / (10.0f * 48000.0f))), 1.0e-6f);

    // A new prepare forgets the last values, so the next block sets the reverb again.
    rig.prepare (48000.0, 512);
    EXPECT_EQ (rig.probe().lastReverbSize(), -1.0f);
    rig.record (1);
    EXPECT_FLOAT_EQ (rig.probe().lastReverbDecay(), 10.0f);
    EXPECT_FLOAT_EQ (rig.probe().reverb().preDelay, 12.0f * 48.0f);
}

TEST (EffectsWiring, LfoValuesAndPhasesArePublishedAtTheEndOfEachBlock)
{
    VoiceRig rig (makeDcSample (1000, 48000.0));
    setParam (*rig.proc, "l1sync", 0.0f);
    setParam (*rig.proc, "l1rate", 2.0f);
    setParam (*rig.proc, "l1shape", 2.0f); // saw up: 2a - 1
    setParam (*rig.proc, "l2sync", 1.0f);
    setParam (*rig.proc, "l2div", 8.0f); // "1/8 D": 0.75 quarter notes
    setParam (*rig.proc, "l2shape", 1.0f); // triangle: 1 - 4 |a - 0.5|
    rig.head.playing = true;
    rig.head.bpm = 130.0;

    // The same arithmetic as the engine: the free LFO runs on, the synced one restarts each block
    // from the song position.
    double free = 0.0;
    // Takes the rate from the value the engine itself reads, so any rounding from setting the
    // parameter enters both sums alike.
    const double freeIncrement = (double) rig.probe().binding (param::l1rate)->load() / 48000.0;
    const double syncedIncrement = 130.0 / 60.0 / 0.75 / 48000.0;
    for (int k = 0; k < 40; ++k)
    {
        // Worked out before record moves the position, with the same expression record uses for
        // the play head. In the second block 512 samples are 0.031 of a 16615-sample cycle.
        const double ppq = (double) rig.position / (60.0 / 130.0 * 48000.0);
        double synced = ppq / 0.75 - std::floor (ppq / 0.75);
        // Adds step by step rather than multiplying by 512, because the checks ask for equality
        // and a product would round differently.
        for (int i = 0; i < 512; ++i)
        {
            free += freeIncrement;
            if (free >= 1.0)
                free -= std::floor (free);
            synced += syncedIncrement;
            if (synced >= 1.0)
                synced -= std::floor (synced);
        }
        rig.record (512);
        ASSERT_EQ (rig.proc->display.lfoPhase[0].load(), (float) free) << k;
        ASSERT_EQ (rig.proc->display.lfoValue[0].load(), (float) (2.0 * free - 1.0)) << k;
        ASSERT_EQ (rig.proc->display.lfoPhase[1].load(), (float) synced) << k;
        ASSERT_EQ (rig.proc->display.lfoValue[1].load(), (float) (1.0 - 4.0 * std::abs (synced - 0.5))) << k;
    }
}

// The final mix in Live mode at "Live Mix" 0 is the dry input times the volume: 10^(dB / 20).
class VolumeLaw : public ::testing::TestWithParam<float> {};

// Feeds two channels of different level and opposite sign, so swapped or summed channels would
// fail as well as a wrong gain.
TEST_P (VolumeLaw, ScalesTheOutputByTenToTheDecibelsOverTwenty)
{
    const float decibels = GetParam();
    Rig rig (48000.0);
    rig.input = [] (juce::int64 i, int ch) { return (ch == 0 ? 0.25f : -0.125f) * (float) std::sin ((double) i * 0.01); };
    for (const auto& [id, v] : std::vector<std::pair<const char*, float>> { { "source", 1.0f }, { "mix", 0.0f }, { "volume", decibels } })
        setParam (*rig.proc, id, v);
    rig.run (4800, 512); // past the 30 ms ramps

    // Taken before the block, which advances the position; the expected input is computed again
    // from here.
    const auto start = rig.position;
    const auto& out = rig.block (480);
    const double gain = std::pow (10.0, decibels / 20.0);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 480; ++i)
        {
            const double in = rig.input (start + i, ch);
            // The tolerance grows with the gain, as float rounding does.
            ASSERT_NEAR (out.getSample (ch, i), in * gain, 1.0e-6 * gain) << decibels << " dB, channel " << ch << ", sample " << i;
        }
}

// At +24 dB the gain is 15.8 and the left channel peaks near 4, so this case also fails if the
// output is limited to full scale.
INSTANTIATE_TEST_SUITE_P (Decibels, VolumeLaw, ::testing::Values (-24.0f, -12.0f, -6.0f, -1.0f, 0.0f, 3.0f, 6.0f, 24.0f));
} // namespace
