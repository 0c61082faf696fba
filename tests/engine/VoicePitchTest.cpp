// The pitch a voice plays, measured by zero crossings of the rendered output: the sample's own
// rate converted to the host's, key tracking on and off, the pitch parameter, the live voice.

#include "EngineTestSupport.h"
#include "tests/support/AudioMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
constexpr double toneHz = 441.0;

// The phase advances by toneHz / sampleRate cycles per frame, so the tone is 441 Hz whatever rate
// the sample is stored at: 100 frames per cycle at 44100 Hz. The channel argument is ignored,
// which makes the channels equal.
std::shared_ptr<ombrel::SampleData> toneSample (double sampleRate, double seconds)
{
    return makeSample ((int) (seconds * sampleRate), sampleRate, [sampleRate] (int i, int) {
        return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * toneHz * i / sampleRate);
    });
}

struct PitchCase
{
    const char* name;
    double sampleRate, hostRate;
    bool keyTrack;
    int note;
    float pitch; // semitones
    // Two to the power of semitones / 12, counted from note 60 while key tracking is on. Note 55
    // with pitch 7 gives -5 + 7 = 2 semitones, hence 1.1225.
    double factor; // of the sample's tone
};

void PrintTo (const PitchCase& c, std::ostream* os) { *os << c.name; }

class SamplePitch : public ::testing::TestWithParam<PitchCase> {};

// Renders 0.3 s of one held note and compares its frequency with the expected one to within 0.2 %.
// That is tight enough to expose a missing rate conversion: a 44.1 kHz sample read frame by frame
// at 48 kHz would sound at 480 Hz, far outside 441 +/- 0.9 Hz.
TEST_P (SamplePitch, IsTheSamplesToneMovedByTheNoteAndPitchOnly)
{
    const auto& c = GetParam();
    VoiceRig rig (toneSample (c.sampleRate, 2.0), c.hostRate);
    setParam (*rig.proc, "keytrack", c.keyTrack ? 1.0f : 0.0f);
    setParam (*rig.proc, "pitch", c.pitch);
    rig.noteOn (c.note);
    const auto out = rig.record ((juce::int64) (0.3 * c.hostRate));

    // The first 20 ms are left out, so the onset of the note doesn't disturb the count of
    // crossings.
    const auto from = (long) (0.02 * c.hostRate), to = (long) out.size();
    EXPECT_NEAR (measure::frequency (out.data(), from, to, c.hostRate), toneHz * c.factor, 0.002 * toneHz * c.factor);
}

// The first four cases change the two sample rates and must leave the tone alone. The rest move
// the note or the pitch, with key tracking on and then off, where the note has no effect but the
// pitch parameter still does.
INSTANTIATE_TEST_SUITE_P (Cases, SamplePitch, ::testing::Values (
    PitchCase { "Sample44k1OnHost48k", 44100.0, 48000.0, true, 60, 0.0f, 1.0 },
    PitchCase { "Sample48kOnHost44k1", 48000.0, 44100.0, true, 60, 0.0f, 1.0 },
    PitchCase { "Sample96kOnHost48k", 96000.0, 48000.0, true, 60, 0.0f, 1.0 },
    PitchCase { "Sample22k05OnHost96k", 22050.0, 96000.0, true, 60, 0.0f, 1.0 },
    PitchCase { "KeyTrackOctaveDown", 44100.0, 48000.0, true, 48, 0.0f, 0.5 },
    PitchCase { "KeyTrackFifthUp", 48000.0, 48000.0, true, 67, 0.0f, 1.4983070768766815 },
    PitchCase { "KeyTrackOctaveUp", 44100.0, 48000.0, true, 72, 0.0f, 2.0 },
    PitchCase { "KeyTrackOffOctaveDown", 44100.0, 48000.0, false, 48, 0.0f, 1.0 },
    PitchCase { "KeyTrackOffFifthUp", 48000.0, 48000.0, false, 67, 0.0f, 1.0 },
    PitchCase { "KeyTrackOffOctaveUp", 44100.0, 48000.0, false, 72, 0.0f, 1.0 },
    PitchCase { "KeyTrackOffPitchStillApplies", 48000.0, 48000.0, false, 72, -12.0f, 0.5 },
    PitchCase { "PitchAndNoteAdd", 48000.0, 44100.0, true, 55, 7.0f, 1.122462048309373 }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// In manual mode the last live note moves the live voice's pitch while key tracking is on.
class LivePitch : public ::testing::TestWithParam<std::tuple<bool, int, double>> {};

// Feeds a steady 441 Hz tone as live input, plays a single note and measures what the live voice
// then puts out. Note 72 doubles the tone and 48 halves it with key tracking on; with it off both
// leave 441 Hz.
TEST_P (LivePitch, FollowsTheLastNoteOnlyWithKeyTracking)
{
    const auto [keyTrack, note, factor] = GetParam();
    Rig rig (48000.0);
    rig.input = [] (juce::int64 i, int) { return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * toneHz * (double) i / 48000.0); };
    for (const auto& [id, v] : std::vector<std::pair<const char*, float>> {
             { "source", 1.0f }, { "manual", 1.0f }, { "keytrack", keyTrack ? 1.0f : 0.0f }, { "attack", 1.0f },
             { "start", 0.0f }, { "end", 50.0f }, { "xfade", 2.0f } })
        setParam (*rig.proc, id, v);
    rig.run (3 * 48000, 512); // a history longer than the zone's far edge
    rig.noteOn (note);

    std::vector<float> out;
    rig.run (24000, 512, [&out] (const juce::AudioBuffer<float>& b) { out.insert (out.end(), b.getReadPointer (0), b.getReadPointer (0) + b.getNumSamples()); });
    // Measures from 2400 samples (50 ms) after the note. The tolerance is 1 %, wider than for
    // samples, because at a rate other than 1 the head drifts through the history and may
    // crossfade at an edge of the zone.
    EXPECT_NEAR (measure::frequency (out.data(), 2400, (long) out.size(), 48000.0), toneHz * factor, 0.01 * toneHz * factor);
}

INSTANTIATE_TEST_SUITE_P (Cases, LivePitch, ::testing::Values (std::make_tuple (true, 72, 2.0), std::make_tuple (true, 48, 0.5),
                                                             std::make_tuple (false, 72, 1.0), std::make_tuple (false, 48, 1.0)));
} // namespace
