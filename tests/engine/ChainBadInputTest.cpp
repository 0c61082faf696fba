// The whole processor under hostile automation, under a change of sample rate between prepares,
// and its tails dying away.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

using namespace vantrel;
using namespace vantrel::test;

namespace
{
bool subnormal (float x)
{
    return x != 0.0f && std::abs (x) < FLT_MIN;
}

/** Every value of the effect states: finite, not subnormal, and the largest magnitude seen. */
struct StateCheck
{
    bool finite = true, normal = true;
    float largest = 0.0f;

    void add (float x)
    {
        finite = finite && std::isfinite (x);
        normal = normal && ! subnormal (x);
        if (std::isfinite (x))
            largest = std::max (largest, std::abs (x));
    }

    void addAll (const std::vector<float>& values)
    {
        for (float x : values)
            add (x);
    }

    void addEffects (const VantrelProcessorProbe& p)
    {
        for (const auto* svf : { &p.filter().left, &p.filter().right })
        {
            add (svf->ic1eq);
            add (svf->ic2eq);
        }
        addAll (p.delay().left.buffer);
        addAll (p.delay().right.buffer);
        const auto& r = p.reverb();
        for (int j = 0; j < Reverb::numLines; ++j)
        {
            addAll (r.lines[j].buffer);
            add (r.dampState[j]);
        }
        for (int c = 0; c < 2; ++c)
        {
            addAll (r.pre[c].buffer);
            add (r.lowCut[c].state);
            for (const auto& ap : r.allpass[c])
                addAll (ap.ring.buffer);
        }
    }
};

bool allZero (const std::vector<float>& v)
{
    for (float x : v)
        if (x != 0.0f)
            return false;
    return true;
}

bool effectsCleared (const VantrelProcessorProbe& p)
{
    const auto& r = p.reverb();
    bool clear = allZero (p.delay().left.buffer) && allZero (p.delay().right.buffer)
              && p.delay().left.writeIndex == 0 && p.filter().left.ic1eq == 0.0f && p.filter().left.ic2eq == 0.0f
              && p.filter().right.ic1eq == 0.0f && p.filter().right.ic2eq == 0.0f && p.filter().counter == 0
              && p.lfo (0).phase == 0.0 && p.lfo (1).phase == 0.0;
    for (int j = 0; j < Reverb::numLines; ++j)
        clear = clear && allZero (r.lines[j].buffer) && r.lines[j].writeIndex == 0 && r.dampState[j] == 0.0f;
    for (int c = 0; c < 2; ++c)
    {
        clear = clear && allZero (r.pre[c].buffer) && r.lowCut[c].state == 0.0f;
        for (const auto& ap : r.allpass[c])
            clear = clear && allZero (ap.ring.buffer);
    }
    return clear;
}
} // namespace

TEST (ChainBadInput, EveryParameterJumpingBetweenItsExtremesEveryBlockStaysFiniteAndBounded)
{
    // Eight held notes over a loud stereo sample, a loud noisy input, and in every block each of the
    // 38 parameters at its minimum or maximum (cutoff 20 Hz or 20 kHz, resonance 0.5 or 10,
    // feedback 0 or 95 %, decay 0.3 or 20 s, source, manual, sync, divisions, shapes ...).
    Rig rig (48000.0);
    rig.proc->sampleHolder.publish (makeSample (96000, 44100.0, [] (int i, int ch) {
        return 0.9f * (float) std::sin (i * (0.05 + 0.031 * ch)) * (i % 5000 < 2500 ? 1.0f : -0.7f);
    }));
    std::mt19937 random (77);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    rig.input = [&] (juce::int64, int) { return noise (random); };
    rig.head.playing = true;

    juce::MidiBuffer notes;
    for (int k = 0; k < 8; ++k)
        notes.addEvent (juce::MidiMessage::noteOn (1, 40 + k * 5, (juce::uint8) 127), 0);
    rig.block (1, &notes);

    auto& params = rig.proc->getParameters();
    const int blockSizes[] = { 512, 64, 1, 300, 2048, 17 };
    const juce::int64 total = (juce::int64) (150.0 * 48000.0); // two and a half minutes
    float earlierPeak = 0.0f, lastMinutePeak = 0.0f;
    bool finite = true, normal = true;
    int k = 0;
    while (rig.position < total)
    {
        for (auto* p : params)
            if (dynamic_cast<juce::RangedAudioParameter*> (p) != nullptr)
                p->setValueNotifyingHost ((random() & 1) != 0 ? 1.0f : 0.0f);
        // Keep a sample source and the gate rhythm in place now and then, so the voices sound too.
        if (k % 4 == 0)
            setParam (*rig.proc, "source", 0.0f);
        rig.head.ppq = (double) rig.position / 24000.0;

        const int n = blockSizes[k++ % 6];
        juce::MidiBuffer m;
        if (k % 50 == 0)
            m.addEvent (juce::MidiMessage::noteOn (1, 30 + k % 60, (juce::uint8) 127), 0);
        const auto& out = rig.block (n, &m);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                const float x = out.getSample (ch, i);
                finite = finite && std::isfinite (x);
                normal = normal && ! subnormal (x);
                auto& peak = rig.position > total - 48000 * 60 ? lastMinutePeak : earlierPeak;
                peak = std::max (peak, std::abs (x));
            }
        ASSERT_TRUE (finite) << "block " << k;
    }

    StateCheck state;
    state.addEffects (rig.probe());
    EXPECT_TRUE (normal);
    EXPECT_TRUE (state.finite);
    EXPECT_TRUE (state.normal);
    // No runaway: measured output peak 344 (volume +24 dB on resonance 10 and 95 % feedback) and
    // effect state peak 21; the bound holds for the whole run and the last minute is no louder
    // than the ninety seconds before it.
    EXPECT_LT (std::max (earlierPeak, lastMinutePeak), 2.0e3f);
    EXPECT_LT (state.largest, 2.0e2f);
    EXPECT_LE (lastMinutePeak, earlierPeak);
    std::printf ("output peak %g before the last minute, %g in it, effect state peak %g\n", earlierPeak, lastMinutePeak, state.largest);

    // Once the input and the notes stop, everything dies away.
    rig.input = {};
    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
    for (auto* p : params)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            ranged->setValueNotifyingHost (ranged->getDefaultValue());
    setParam (*rig.proc, "rmix", 100.0f);
    setParam (*rig.proc, "rdecay", 20.0f);
    setParam (*rig.proc, "dmix", 100.0f);
    setParam (*rig.proc, "dfb", 95.0f);
    rig.block (512, &off);
    float tail = 0.0f;
    rig.run (48000 * 120, 512, [&] (const juce::AudioBuffer<float>& b) { tail = b.getMagnitude (0, b.getNumSamples()); });
    EXPECT_LT (tail, 1.0e-3f);
}

TEST (ChainBadInput, APrepareAtAnotherRateResizesEverythingAndLeavesNoStaleState)
{
    Rig rig (48000.0);
    rig.proc->sampleHolder.publish (makeSample (48000, 44100.0, [] (int i, int ch) { return 0.7f * (float) std::sin (i * (0.02 + 0.01 * ch)); }));
    for (const auto& [id, v] : std::vector<std::pair<const char*, float>> {
             { "dmix", 60.0f }, { "dfb", 90.0f }, { "rmix", 100.0f }, { "rdecay", 20.0f }, { "reso", 8.0f },
             { "cutoff", 800.0f }, { "l1depth", 100.0f }, { "l2depth", 100.0f }, { "l1sync", 0.0f }, { "l1rate", 3.0f } })
        setParam (*rig.proc, id, v);
    rig.noteOn (60);
    rig.noteOn (67);
    rig.run (96000, 512);
    ASSERT_GT (rig.buffer.getMagnitude (0, rig.buffer.getNumSamples()), 0.01f);

    for (double rate : { 96000.0, 44100.0 })
    {
        rig.prepare (rate, 256);
        const auto p = rig.probe();
        EXPECT_EQ (p.delay().left.size(), juce::nextPowerOfTwo ((int) (6.0 * rate) + 12)) << rate;
        EXPECT_EQ (p.delay().right.size(), p.delay().left.size()) << rate;
        EXPECT_EQ (p.delay().time, 0.5 * rate) << rate;
        EXPECT_EQ (p.reverb().sampleRate, (float) rate);
        EXPECT_EQ (p.reverb().lines[0].size(), juce::nextPowerOfTwo ((int) (0.02 * rate) + (int) (0.225 * rate) + 68)) << rate;
        EXPECT_EQ (p.reverb().pre[0].size(), juce::nextPowerOfTwo (4 + (int) (0.8 * rate))) << rate;
        EXPECT_EQ (p.reverb().allpass[1][2].length, (int) (1.071f * 12.73f * (float) rate / 1000.0f)) << rate;
        EXPECT_TRUE (effectsCleared (p)) << rate;

        // No voice is left and every tail was cleared: silence in gives exact silence out.
        float peak = 0.0f;
        rig.run ((juce::int64) rate, 512, [&] (const juce::AudioBuffer<float>& b) { peak = std::max (peak, b.getMagnitude (0, b.getNumSamples())); });
        EXPECT_EQ (peak, 0.0f) << rate;

        // And it plays at the new rate.
        rig.noteOn (64);
        bool finite = true;
        peak = 0.0f;
        rig.run ((juce::int64) rate, 512, [&] (const juce::AudioBuffer<float>& b) {
            finite = finite && allFinite (b);
            peak = std::max (peak, b.getMagnitude (0, b.getNumSamples()));
        });
        EXPECT_TRUE (finite) << rate;
        EXPECT_GT (peak, 0.01f) << rate;
        EXPECT_FLOAT_EQ (p.reverb().delay[7], (p.lastReverbSize() * 0.0265f + 0.35f) * 73.3f * (float) rate / 1000.0f) << rate;
    }
}

// The block frame sets flush-to-zero and denormals-are-zero for the engine, which flushes
// nothing itself: through processBlock, from a caller whose own mode flushes nothing, a loud
// ringing filter, short echoes and a short reverb die away without ever holding a subnormal.
TEST (ChainBadInput, TailsThroughTheBlockFrameNeverHoldASubnormal)
{
#if JUCE_INTEL
    ASSERT_EQ (_mm_getcsr() & 0x8040u, 0u) << "the test thread's own mode flushes nothing";
#endif
    Rig rig (48000.0);
    rig.head.bpm = 999.0; // "1/32 T" echoes 240 samples apart
    rig.proc->sampleHolder.publish (makeSample (48000, 48000.0, [] (int i, int ch) { return 0.9f * (float) std::sin (i * (0.03 + 0.01 * ch)); }));
    for (const auto& [id, v] : std::vector<std::pair<const char*, float>> {
             { "cutoff", 300.0f }, { "reso", 10.0f }, { "dtime", 16.0f }, { "dfb", 50.0f }, { "dmix", 50.0f },
             { "rmix", 50.0f }, { "rsize", 0.0f }, { "rdecay", 0.3f }, { "volume", 24.0f } })
        setParam (*rig.proc, id, v);
    rig.noteOn (60);
    rig.run (24000, 512);
    juce::MidiBuffer off;
    off.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
    rig.block (512, &off);

    bool normal = true;
    float lastSecondPeak = 0.0f;
    // Long enough for the delay's ring (2^19 samples) to be written over with the tail.
    const juce::int64 end = rig.position + 12 * 48000;
    rig.run (end - rig.position, 512, [&] (const juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < b.getNumSamples(); ++i)
                normal = normal && ! subnormal (b.getSample (ch, i));
        if (rig.position > end - 48000)
            lastSecondPeak = std::max (lastSecondPeak, b.getMagnitude (0, b.getNumSamples()));
    });
    StateCheck state;
    state.addEffects (rig.probe());

    EXPECT_TRUE (normal) << "a subnormal output sample";
    EXPECT_TRUE (state.normal) << "a subnormal value in the filter, delay or reverb";
    // A one-pole whose step underflows stops where it is: a tiny normal number, never a subnormal.
    EXPECT_LT (lastSecondPeak, 1.0e-30f);
    EXPECT_LT (state.largest, 1.0e-30f);
}
