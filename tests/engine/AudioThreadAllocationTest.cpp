// Counts heap allocations and frees made on the processing thread while processBlock runs.

#include "EngineTestSupport.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace testsupport::allocation;
using namespace vantrel;
using namespace vantrel::test;

namespace
{
/** Drives processBlock with buffers and MIDI built beforehand; counts only inside the call. */
struct CountingRig
{
    // The rig is told to expect 256 samples per block while process passes up to 8192, so a buffer
    // grown on demand inside processBlock would be counted.
    explicit CountingRig (double rate) : rig (rate, 256)
    {
        storage.setSize (2, 8192);
    }

    // n may be at most 8192, the length given to storage. The caller builds and destroys midi,
    // both while counting is off.
    void process (int n, juce::MidiBuffer& midi)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
                storage.setSample (ch, i, 0.3f * (float) std::sin ((double) (position + i) * (0.02 + 0.01 * ch)));
        juce::AudioBuffer<float> view (storage.getArrayOfWritePointers(), 2, n);
        countingThisThread = true;
        rig.proc->processBlock (view, midi);
        countingThisThread = false;
        position += n;
    }

    Rig rig;
    juce::AudioBuffer<float> storage;
    juce::int64 position = 0;
};

juce::MidiBuffer busyMidi (int k, int n)
{
    juce::MidiBuffer m;
    // 300 bytes do not fit in the storage inside a juce::MidiMessage, so copying this event into a
    // message during the call would touch the heap.
    std::vector<juce::uint8> sysex (300, 0x22);
    m.addEvent (juce::MidiMessage::createSysExMessage (sysex.data(), (int) sysex.size()), 0);
    for (int i = 0; i < 40; ++i)
    {
        // Notes repeat every 12 events, so a note off never matches a note on of its own block:
        // with k = 0 the offs hit 46, 61, 76 and 91, the ons 36, 41, 51 and so on.
        const int note = 36 + (k * 7 + i * 5) % 60;
        // Positions can run from -5 to n + 4, outside the block at both ends; the + 10 also keeps
        // the modulus above zero when n is 0.
        m.addEvent (i % 3 == 2 ? juce::MidiMessage::noteOff (1, note) : juce::MidiMessage::noteOn (1, note, (juce::uint8) 90),
                    (i * 97 + k) % (n + 10) - 5);
    }
    m.addEvent (juce::MidiMessage::controllerEvent (1, 64, k % 2 == 0 ? 127 : 0), n / 2);
    m.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 1);
    if (k % 17 == 0)
        m.addEvent (juce::MidiMessage::allNotesOff (1), n);
    return m;
}
} // namespace

TEST (AudioThread, ProcessBlockNeverAllocatesOrFrees)
{
    CountingRig r (48000.0);
    auto& p = *r.rig.proc;
    p.sampleHolder.publish (makeSample (96000, 44100.0, [] (int i, int ch) { return (float) std::sin (i * (0.01 + 0.003 * ch)); }));
    setParam (p, "rate", 16.0f);
    setParam (p, "octchance", 60.0f);
    setParam (p, "octrange", 1.0f);
    setParam (p, "reverse", 40.0f);
    setParam (p, "xfade", 50.0f);

    // Sample mode, live mode, manual, free run, sample changes, blocks far above the announced 256.
    const int sizes[] = { 1, 256, 8192, 7, 512, 4096, 0, 300 };
    int k = 0;
    for (const char* mode : { "sample", "live", "manual", "liveManual", "freerun" })
    {
        const juce::String m (mode);
        setParam (p, "source", m.startsWith ("live") ? 1.0f : 0.0f);
        setParam (p, "manual", m.containsIgnoreCase ("manual") ? 1.0f : 0.0f);
        setParam (p, "freerun", m == "freerun" ? 1.0f : 0.0f);
        for (int round = 0; round < 6; ++round)
            for (int n : sizes)
            {
                auto midi = busyMidi (k++, n);
                r.process (n, midi);
            }
        juce::MidiBuffer flood; // thousands of events in one block
        for (int i = 0; i < 5000; ++i)
            flood.addEvent (i % 2 == 0 ? juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) (1 + i % 127))
                                       : juce::MidiMessage::noteOff (1 + i % 16, (i - 1) % 128),
                            i % 600);
        // Event positions reach 599 in a block of 512, so the flood also spills past the end.
        r.process (512, flood);

        // Swapped between blocks with counting off; if processBlock itself freed the replaced
        // sample, frees would show it.
        p.sampleHolder.publish (makeSample (5000 + 1000 * k % 7, 48000.0, [] (int i, int) { return (float) std::cos (i * 0.02); }));
    }

    // Totals over the whole test. Nothing resets them at the start, so both counters must be zero
    // on entry.
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_EQ (frees.load(), 0);
}

// Shows that a zero count means something. At least four allocations are due: the vector object,
// its 100 ints, the sysex bytes and the message's own data. The counter is put back to 0
// afterwards for other tests.
TEST (AudioThread, TheHookSeesAllocations)
{
    countingThisThread = true;
    auto* v = new std::vector<int> (100);
    std::vector<juce::uint8> sysex (300, 1);
    const auto message = juce::MidiMessage::createSysExMessage (sysex.data(), (int) sysex.size());
    countingThisThread = false;
    delete v;
    EXPECT_GE (allocations.load(), 4);
    EXPECT_GT (message.getRawDataSize(), 300);
    allocations = 0;
}
