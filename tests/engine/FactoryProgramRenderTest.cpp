// The factory programs that play a sample, rendered through the processor at 120 bpm with a
// generated full-scale sample: finite, audible, within their headroom, and silent again within the
// 25 s tail the plug-in reports. (The live programs run through the host tool in tests/host.)

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
struct ProgramCase
{
    const char* name;
};

class SampleProgram : public ::testing::TestWithParam<ProgramCase>
{
};

/** A 3 s stereo sample peaking at 0 dBFS: two tones, a decaying click train and some noise. */
std::shared_ptr<ombrel::SampleData> fullScaleSample()
{
    juce::Random random (99);
    auto s = makeSample (132300, 44100.0, [&random] (int i, int ch) {
        const double t = i / 44100.0;
        const double clicks = std::exp (-30.0 * std::fmod (t, 0.25));
        const double v = 0.45 * std::sin (2.0 * 3.14159265358979 * (220.0 + 110.0 * ch) * t)
                       + 0.3 * std::sin (2.0 * 3.14159265358979 * 1760.0 * t) * clicks
                       + 0.15 * (random.nextFloat() * 2.0f - 1.0f);
        return (float) v;
    });
    s->buffer.applyGain (1.0f / s->buffer.getMagnitude (0, s->buffer.getNumSamples()));
    return s;
}

TEST_P (SampleProgram, RendersFiniteAudibleWithinHeadroomAndDecaysWithinTheTail)
{
    constexpr double rate = 48000.0;
    Rig rig (rate);
    const int index = programIndex (*rig.proc, GetParam().name);
    ASSERT_GE (index, 0);
    rig.proc->setCurrentProgram (index);
    rig.prepare (rate, 512);
    rig.proc->sampleHolder.publish (fullScaleSample());
    rig.head.playing = true;
    rig.head.bpm = 120.0;
    EXPECT_EQ (rig.proc->getTailLengthSeconds(), 25.0);

    float peak = 0.0f, tailPeak = 0.0f;
    bool finite = true;
    const auto play = [&] (juce::int64 total, juce::MidiBuffer* first, bool tail) {
        juce::int64 done = 0;
        while (done < total)
        {
            const int n = (int) juce::jmin<juce::int64> (512, total - done);
            rig.head.ppq = (double) rig.position / 24000.0;
            const auto& b = rig.block (n, done == 0 ? first : nullptr);
            finite = finite && allFinite (b);
            const float m = b.getMagnitude (0, n);
            peak = std::max (peak, m);
            if (tail && done >= total - (juce::int64) (0.5 * rate))
                tailPeak = std::max (tailPeak, m);
            done += n;
        }
    };

    // A chord held for 4 s, then 25 s after its release.
    juce::MidiBuffer on, off;
    for (int note : { 48, 55, 60 })
    {
        on.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);
        off.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    }
    play ((juce::int64) (4.0 * rate), &on, false);
    const float playedPeak = peak;
    play ((juce::int64) (25.0 * rate), &off, true);

    std::printf ("%-20s peak %.2f dBFS, last 0.5 s of the tail %.1f dBFS\n", GetParam().name,
                 juce::Decibels::gainToDecibels (peak, -200.0f), juce::Decibels::gainToDecibels (tailPeak, -200.0f));
    EXPECT_TRUE (finite);
    EXPECT_GT (playedPeak, 0.05f);                                     // audible: above -26 dBFS
    // Three voices of a 0 dBFS sample sum to about +5.6 dBFS before the effects; measured peaks
    // +3.5 .. +5.8 dBFS.
    EXPECT_LT (peak, juce::Decibels::decibelsToGain (9.0f));           // 0 dBFS + 9 dB of headroom
    EXPECT_LT (tailPeak, juce::Decibels::decibelsToGain (-90.0f));     // silent within 25 s
}

INSTANTIATE_TEST_SUITE_P (Programs, SampleProgram,
                          ::testing::Values (ProgramCase { "Glass Shards" }, ProgramCase { "Tape Confetti" },
                                             ProgramCase { "Slow Kaleidoscope" }, ProgramCase { "Puppet Strings" },
                                             ProgramCase { "Octave Rain" }),
                          [] (const auto& p) { return juce::String (p.param.name).removeCharacters (" ").toStdString(); });
} // namespace
