/*
 * Feeds the processor malformed or excessive MIDI, unusual sample rates and block lengths, a
 * second prepare and a call with no prepare at all, and checks that the output stays finite or
 * silent. The MIDI cases come from a table of filler functions, crossed with the source and manual
 * settings to make one parameterized test each. Most tests drive a Rig block by block, then read
 * the voices, clock or history through its probe. Where steps are counted, the sample total must
 * be exact, including the blocks that carry the first notes.
 */
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
using MidiFiller = std::function<void (juce::MidiBuffer&, int blockSize, int blockIndex)>;

struct MidiAbuse
{
    // Becomes part of the gtest case name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Called once per block with an empty buffer; blockIndex lets a filler vary its notes from
    // block to block.
    MidiFiller fill;
};

// Puts raw bytes in the buffer so that incomplete messages can be made. Takes at most eight bytes,
// the size of data; only the n bytes given are passed on, not the zero padding.
void addRaw (juce::MidiBuffer& m, std::initializer_list<int> bytes, int pos)
{
    juce::uint8 data[8] {};
    int n = 0;
    for (int b : bytes)
        data[n++] = (juce::uint8) b;
    m.addEvent (data, n, pos);
}

// Built on the first call, so the table is ready whenever gtest asks for parameters or names.
// AbuseCase refers to entries by index.
const std::vector<MidiAbuse>& abuses()
{
    static const std::vector<MidiAbuse> cases {
        { "NoteOffsWithoutNoteOns",
          [] (juce::MidiBuffer& m, int, int k) { m.addEvent (juce::MidiMessage::noteOff (1 + k % 16, k % 128), 0); } },
        { "RepeatedNoteOnsOfOneNote",
          [] (juce::MidiBuffer& m, int n, int) {
              // Spread over the block: with n = 256 they land at 0, 32, 64 up to 224, with n = 1
              // all at 0.
              for (int i = 0; i < 8; ++i)
                  m.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), i * n / 8);
          } },
        { "MoreThanEightNotes",
          [] (juce::MidiBuffer& m, int, int k) {
              for (int i = 0; i < 20; ++i)
                  m.addEvent (juce::MidiMessage::noteOn (1, (30 + i * 3 + k) % 128, (juce::uint8) 100), 0);
          } },
        { "VelocityZeroNoteOns",
          [] (juce::MidiBuffer& m, int, int k) {
              // A note on with velocity 0 means note off in MIDI. It ends the note the previous
              // block started: k = 0 starts 41 and k = 1 releases 41. Where k % 40 wraps, note 80
              // gets no such release and is left to the sweep at the end of the test.
              addRaw (m, { 0x90, 40 + k % 40, 0 }, 0);
              addRaw (m, { 0x90, 41 + k % 40, 64 }, 1);
          } },
        { "PositionsOutsideTheBlock",
          [] (juce::MidiBuffer& m, int n, int k) {
              m.addEvent (juce::MidiMessage::noteOn (1, 50 + k % 20, (juce::uint8) 100), -1000);
              m.addEvent (juce::MidiMessage::noteOff (1, 50 + (k + 7) % 20), n + 5000);
              // Position n is one past the last sample, the nearest position that is already
              // outside.
              m.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100), n);
          } },
        { "SysexAndOtherTypes",
          [] (juce::MidiBuffer& m, int, int k) {
              std::vector<juce::uint8> sysex (200, 0x11);
              m.addEvent (juce::MidiMessage::createSysExMessage (sysex.data(), (int) sysex.size()), 0);
              m.addEvent (juce::MidiMessage::pitchWheel (1, k * 100 % 16384), 1);
              m.addEvent (juce::MidiMessage::aftertouchChange (1, 60, 100), 2);
              m.addEvent (juce::MidiMessage::channelPressureChange (1, 50), 3);
              m.addEvent (juce::MidiMessage::programChange (1, k % 128), 4);
              m.addEvent (juce::MidiMessage::midiClock(), 5);
              m.addEvent (juce::MidiMessage::songPositionPointer (k), 6);
              m.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 7);
              // Two messages cut short, a note on with no data bytes and a note off with no
              // velocity, then two whose data bytes exceed the legal 127.
              addRaw (m, { 0x90 }, 8);
              addRaw (m, { 0x80, 60 }, 9);
              addRaw (m, { 0x90, 0xFF, 0xFF }, 10);
              addRaw (m, { 0x80, 0xFF, 0x00 }, 11);
          } },
        { "ThousandsOfEventsInOneBlock",
          [] (juce::MidiBuffer& m, int n, int) {
              // The same events in every block of a length: made once, since each insertion into a
              // MidiBuffer walks it from the start.
              static std::map<int, juce::MidiBuffer> made;
              // Keyed by length because the positions depend on n; a new entry starts empty and is
              // filled once. The jmax keeps the modulus at 1 or more.
              auto& events = made[n];
              if (events.isEmpty())
                  for (int i = 0; i < 5000; ++i)
                      events.addEvent (i % 2 == 0 ? juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) (1 + i % 127))
                                                  : juce::MidiMessage::noteOff (1 + i % 16, (i - 1) % 128),
                                       i % juce::jmax (1, n));
              m = events;
          } },
        { "SustainPedalChatter",
          [] (juce::MidiBuffer& m, int, int k) {
              // The pedal goes down in even blocks and up in odd ones, while each note off comes
              // three blocks after its note on: 60 starts at k = 0 and is released at k = 3.
              // Releases therefore arrive under both pedal states.
              m.addEvent (juce::MidiMessage::controllerEvent (1, 64, k % 2 == 0 ? 127 : 0), 0);
              m.addEvent (juce::MidiMessage::noteOn (1, 60 + k % 5, (juce::uint8) 100), 1);
              m.addEvent (juce::MidiMessage::noteOff (1, 60 + (k + 2) % 5), 2);
          } },
    };
    return cases;
}

struct AbuseCase
{
    int abuse;
    bool live;
    bool manual;
};

// Eight abuses times two sources times two manual settings give 32 cases.
std::vector<AbuseCase> abuseCases()
{
    std::vector<AbuseCase> cases;
    for (int a = 0; a < (int) abuses().size(); ++a)
        for (bool live : { false, true })
            for (bool manual : { false, true })
                cases.push_back ({ a, live, manual });
    return cases;
}

class MidiAbuseTest : public ::testing::TestWithParam<AbuseCase>
{
};

TEST_P (MidiAbuseTest, NeverCrashesOrLeavesAVoiceStuck)
{
    const auto c = GetParam();
    Rig rig (48000.0);
    rig.proc->sampleHolder.publish (makeSample (48000, 44100.0, [] (int i, int ch) { return (float) std::sin (i * (0.01 + 0.002 * ch)); }));
    rig.input = [] (juce::int64 i, int) { return 0.4f * (float) std::sin ((double) i * 0.02); };
    setParam (*rig.proc, "source", c.live ? 1.0f : 0.0f);
    setParam (*rig.proc, "manual", c.manual ? 1.0f : 0.0f);
    setParam (*rig.proc, "octchance", 50.0f);
    setParam (*rig.proc, "reverse", 50.0f);

    for (int k = 0; k < 120; ++k)
    {
        // Every third block is a single sample, so events meant for different positions crowd
        // together or fall past the end.
        const int n = k % 3 == 0 ? 1 : 256;
        juce::MidiBuffer m;
        abuses()[(size_t) c.abuse].fill (m, n, k);
        const auto& out = rig.block (n, &m);
        ASSERT_TRUE (allFinite (out)) << abuses()[(size_t) c.abuse].name << " block " << k;
    }

    // Every note off and the pedal up: nothing keeps sounding.
    juce::MidiBuffer release;
    // All 16 channels are swept because some fillers use every channel. The pedal needs lifting on
    // channel 1 only, the one channel where they send controller 64.
    for (int ch = 1; ch <= 16; ++ch)
        for (int note = 0; note < 128; ++note)
            release.addEvent (juce::MidiMessage::noteOff (ch, note), 0);
    release.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 0);
    rig.block (64, &release);
    // One second at 48 kHz lets the releases fade out before the voices are counted.
    rig.run (48000, 512);

    EXPECT_EQ (rig.probe().activeVoices(), 0) << abuses()[(size_t) c.abuse].name;
    EXPECT_EQ (rig.probe().heldCount(), 0) << abuses()[(size_t) c.abuse].name;
    if (c.manual && c.live)
    {
        EXPECT_FLOAT_EQ (rig.probe().liveVoice().level, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, MidiAbuseTest, ::testing::ValuesIn (abuseCases()),
                          [] (const ::testing::TestParamInfo<AbuseCase>& p) {
                              // Gives names such as VelocityZeroNoteOns_Live_Manual, or
                              // VelocityZeroNoteOns_Sample when manual is off.
                              return std::string (abuses()[(size_t) p.param.abuse].name)
                                   + (p.param.live ? "_Live" : "_Sample") + (p.param.manual ? "_Manual" : "");
                          });

//==============================================================================
class SampleRates : public ::testing::TestWithParam<double>
{
};

TEST_P (SampleRates, RunWithFiniteAudibleOutputAndTheStepGrid)
{
    const double rate = GetParam();
    for (bool live : { false, true })
    {
        Rig rig (rate);
        rig.proc->sampleHolder.publish (makeSample (20000, 44100.0, [] (int i, int) { return (float) std::sin (i * 0.03); }));
        rig.input = [] (juce::int64 i, int) { return 0.5f * (float) std::sin ((double) i * 0.05); };
        setParam (*rig.proc, "source", live ? 1.0f : 0.0f);
        setParam (*rig.proc, "octchance", 60.0f);
        setParam (*rig.proc, "octrange", 1.0f);
        setParam (*rig.proc, "reverse", 40.0f);
        setParam (*rig.proc, "xfade", 50.0f);
        juce::MidiBuffer notes;
        for (int note : { 48, 60, 67 })
            notes.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        // The notes go in a block of one sample, and the run below adds total - 1, so exactly one
        // second is processed. One sample more would reach the step at 1 s and make the trigger
        // count 5.
        rig.block (1, &notes);

        float peak = 0.0f;
        bool finite = true;
        const auto total = (juce::int64) rate; // one second
        rig.run (total - 1, 512, [&] (const juce::AudioBuffer<float>& b) {
            finite = finite && allFinite (b);
            peak = juce::jmax (peak, b.getMagnitude (0, b.getNumSamples()));
        });
        EXPECT_TRUE (finite) << rate << (live ? " live" : " sample");
        // The lower bound catches a silent engine, which would pass the finite check; the upper
        // one catches a runaway level.
        EXPECT_GT (peak, 0.01f) << rate << (live ? " live" : " sample");
        EXPECT_LT (peak, 4.0f) << rate << (live ? " live" : " sample");
        // 1/8 at 120 bpm: a step at 0, 0.25, 0.5 and 0.75 s (the first note restarted the clock).
        EXPECT_EQ (rig.proc->display.triggerCount.load(), 4) << rate;
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, SampleRates,
                          ::testing::Values (8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0,
                                             176400.0, 192000.0, 352800.0, 384000.0));

TEST (BlockSizes, AnySizeUpTo8192KeepsTheGridAndFiniteOutput)
{
    Rig rig (44100.0, 256);
    rig.proc->sampleHolder.publish (makeSample (30000, 44100.0, [] (int i, int) { return (float) std::sin (i * 0.02); }));
    rig.noteOn (60);
    rig.noteOn (64);
    const int sizes[] = { 0, 1, 2, 7, 255, 256, 257, 1000, 4096, 8192, 3, 8191 };
    // Starts at 2 for the two note-ons above, which take one sample each.
    juce::int64 total = 2;
    for (int round = 0; round < 20; ++round)
        for (int n : sizes)
        {
            const auto& out = rig.block (n);
            ASSERT_TRUE (allFinite (out)) << n;
            total += n;
        }
    // 1/8 at 120 bpm and 44.1 kHz: 11025 samples per step since the first note-on at sample 0.
    EXPECT_EQ (rig.proc->display.triggerCount.load(), (int) ((total - 1) / 11025) + 1);
    // The 20 rounds bring total to 445202. The last sample has index 445201, which is 40 steps of
    // 11025 plus 4201, so there are 41 triggers, and the phase, already advanced past that sample,
    // is 4202.
    EXPECT_NEAR (rig.probe().clock().stepPhase, (double) ((total - 1) % 11025) + 1.0, 1e-6);
}

TEST (BlockSizes, PrepareAgainAtAnotherRateWithoutRelease)
{
    Rig rig (44100.0);
    rig.input = [] (juce::int64 i, int) { return 0.5f * (float) std::sin ((double) i * 0.05); };
    setParam (*rig.proc, "source", 1.0f);
    rig.run (44100, 512);
    for (double rate : { 192000.0, 8000.0, 48000.0 })
    {
        rig.prepare (rate, 64);
        // The history holds 21 seconds rounded up to a power of two: at 8000 Hz, 168000 samples
        // become 262144. The rates go down and up again, so the size must follow both ways.
        EXPECT_EQ (rig.probe().historySize(), juce::nextPowerOfTwo ((int) (21.0 * rate)));
        // Audio recorded at the old rate must not survive, so the write count starts again from
        // zero.
        EXPECT_EQ (rig.probe().written(), 0);
        bool finite = true;
        // Blocks of 1024 are far above the 64 just announced to prepare.
        rig.run ((juce::int64) rate / 2, 1024, [&] (const juce::AudioBuffer<float>& b) { finite = finite && allFinite (b); });
        EXPECT_TRUE (finite) << rate;
    }
}

TEST (EngineBadInput, ProcessingBeforePrepareGivesSilence)
{
    // Made directly instead of through a Rig, which is set up with a sample rate.
    VantrelProcessor p;
    juce::AudioBuffer<float> buffer (2, 256);
    // The buffer starts at 0.5 so that input passed straight through would fail the silence check
    // below.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, 0.5f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

    p.processBlock (buffer, midi);

    EXPECT_EQ (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f);
    // The incoming events must be removed too, even though no note was played.
    EXPECT_TRUE (midi.isEmpty());
}
} // namespace
