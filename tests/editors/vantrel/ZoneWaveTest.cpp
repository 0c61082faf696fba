// The zone waveform on a product processor: its peaks, trails, gestures, empty state and drops.
// The tests write the display state and push jumps themselves.
#include "ViewFixtures.h"

#include "tests/kit/MouseGestures.h"
#include "tests/kit/Render.h"
#include "tests/support/Counters.h"
#include "tests/support/TemporaryFolder.h"

#include "editors/vantrel/ZoneWave.h"
#include "kit/Fonts.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <vector>

using kit_testing::Render;
using testsupport::realValue;
using testsupport::setParam;
using viewtesting::pushJump;
using vantrel::ZoneWave;

namespace
{
// No sample is published here, so a test starts in the empty state of Sample mode unless it
// publishes one itself.
struct ZoneFixture : ::testing::Test
{
    ZoneFixture()
    {
        wave.scale = 1.0f;
        wave.setSize (406, 48); // plot from x 3, 400 wide
    }

    /** The peaks the view draws once a tick has taken them. */
    std::vector<float> peaks (int count, float fill = 5.0f)
    {
        // The tick has to come first, since it is what hands a newly published sample or history
        // to the source. The fill of 5 lies above the values the tests store, so an entry that was
        // not written stands out.
        wave.tick (0.016);
        std::vector<float> dest ((size_t) count, fill);
        wave.source.peaks (0, dest.data(), count);
        return dest;
    }

    vantrel::VantrelProcessor processor;
    viewtesting::ManualClock time;
    // Declared last so that it is destroyed before the processor and the clock it uses.
    kit_testing::Counted<ZoneWave> wave { processor, time.clock() };
};

//==============================================================================
struct BinCase
{
    const char* name;
    int count;
    std::vector<std::pair<int, float>> expected; // (index, value); every other index 0.1
};

class ZoneSamplePeaks : public ZoneFixture, public ::testing::WithParamInterface<BinCase> {};

TEST_P (ZoneSamplePeaks, TakeTheLargestMagnitudeOfTheBinsEachValueCovers)
{
    // Bin 1000 peaks on its upper side and bin 2047 on its lower side, so both signs must count.
    // The other bins have 0.1 as their magnitude, from the lower value.
    processor.sampleHolder.publish (viewtesting::sampleWithBins ([] (int i) {
        if (i == 1000)
            return ombrel::SampleData::Bin { -0.1f, 0.9f };
        if (i == 2047)
            return ombrel::SampleData::Bin { -0.7f, 0.1f };
        return ombrel::SampleData::Bin { -0.1f, 0.05f };
    }));
    const auto values = peaks (GetParam().count);
    std::vector<float> expected ((size_t) GetParam().count, 0.1f);
    for (const auto& [index, value] : GetParam().expected)
        expected[(size_t) index] = value;
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_FLOAT_EQ (values[i], expected[i]) << "value " << i;
}

// With eight values each covers 256 bins: bin 1000 falls in value 3 and bin 2047 in value 7. With
// 4096 values a bin serves two of them, so bin 1000 shows at 2000 and 2001. A single value takes
// the larger peak, 0.9.
INSTANTIATE_TEST_SUITE_P (Counts, ZoneSamplePeaks,
                          ::testing::Values (BinCase { "eight", 8, { { 3, 0.9f }, { 7, 0.7f } } },
                                             BinCase { "oneEach", 2048, { { 1000, 0.9f }, { 2047, 0.7f } } },
                                             BinCase { "twoEach", 4096, { { 2000, 0.9f }, { 2001, 0.9f }, { 4094, 0.7f }, { 4095, 0.7f } } },
                                             BinCase { "one", 1, { { 0, 0.9f } } }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST_F (ZoneFixture, WithoutASampleEveryPeakIsZero)
{
    // The destination was filled with 5, so zeros prove that the source writes them and does not
    // leave the buffer untouched.
    for (const float v : peaks (100))
        ASSERT_EQ (v, 0.0f);
}

class ZoneLivePeaks : public ZoneFixture, public ::testing::WithParamInterface<int> {};

TEST_P (ZoneLivePeaks, AreTheLastEntriesOfTheRingOldestFirstAcrossTheWrap)
{
    setParam (processor, "source", 1.0f);
    setParam (processor, "history", 0.5f); // 50 entries of 10 ms
    auto& display = processor.display;
    // Larger than anything inside the window, whose peaks end at 0.5, so one entry taken from
    // outside is noticed.
    for (auto& v : display.scopeHigh)
        v.store (0.99f); // outside the window
    for (int j = 0; j < 50; ++j)
    {
        // The window ends just before index 10: entry 0 lies at 2008, entry 39 at 2047, entry 40
        // at 0 and entry 49 at 9. Adding 2048 keeps the left operand of % from going negative.
        const auto k = (size_t) ((10 - 50 + j + 2048) % 2048);
        display.scopeHigh[k].store ((float) (j + 1) / 100.0f);
        // The lower value has half the magnitude of the upper one, so the expected peak is the
        // upper value.
        display.scopeLow[k].store (-(float) (j + 1) / 200.0f);
    }
    // The indices used are all 10 modulo 2048. For the negative ones a plain % keeps the sign,
    // -2038 % 2048 being -2038, so the view must bring them into range before it reads the ring.
    display.scopeWriteIndex.store (GetParam());
    const auto values = peaks (50);
    for (int j = 0; j < 50; ++j)
        ASSERT_FLOAT_EQ (values[(size_t) j], (float) (j + 1) / 100.0f) << "entry " << j;
}

// The write index 10, and the same index outside the ring (taken modulo its size).
INSTANTIATE_TEST_SUITE_P (WriteIndices, ZoneLivePeaks, ::testing::Values (10, 10 + 3 * 2048, 10 - 2048, 10 - 2048 * 5));

//==============================================================================
TEST_F (ZoneFixture, TakesOnlyTheJumpsOfItsModeAndDropsTheOthers)
{
    // Heads 0 to 7 belong to Sample mode and head 8 to live mode. The two sample jumps must become
    // trails in the order they were pushed, also the one whose start is -1.
    pushJump (processor, 2, 0.1f, 0.2f);
    pushJump (processor, 8, 0.3f, 0.4f);
    pushJump (processor, 7, -1.0f, 0.6f);
    wave.tick (0.01);
    ASSERT_EQ (wave.getTrails().size(), 2u);
    EXPECT_FLOAT_EQ (wave.getTrails()[0].to, 0.2f);
    EXPECT_FLOAT_EQ (wave.getTrails()[1].to, 0.6f);

    // The two earlier trails are 0.02 s old after the next tick and still in the list, so the new
    // live trail is the third. A live jump kept back from the first tick would make a fourth.
    setParam (processor, "source", 1.0f);
    pushJump (processor, 2, 0.1f, 0.2f);
    pushJump (processor, 8, 0.3f, 0.4f);
    wave.tick (0.01);
    ASSERT_EQ (wave.getTrails().size(), 3u);
    EXPECT_LT (wave.getTrails()[2].to, 0.4f) << "the live trail, moved left";
    // Jumps of the other mode are taken out of the queue as well, so they cannot turn up later
    // when the mode changes.
    vantrel::JumpEvent left;
    EXPECT_FALSE (processor.display.jumps.pop (left)) << "all events were taken";
}

TEST_F (ZoneFixture, TrailsEndAfterPointNineSeconds)
{
    pushJump (processor, 0, 0.1f, 0.2f);
    // A new trail ages in the tick that takes it: 0.05 + 0.84 gives 0.89, still alive, and another
    // 0.02 gives 0.91, past the end.
    wave.tick (0.05);
    wave.tick (0.84);
    ASSERT_EQ (wave.getTrails().size(), 1u);
    EXPECT_NEAR (wave.getTrails()[0].age, 0.89f, 1e-6);
    wave.tick (0.02);
    EXPECT_TRUE (wave.getTrails().empty());
}

TEST_F (ZoneFixture, AFullQueueLeavesTheNewest48)
{
    for (int i = 0; i < 255; ++i)
        pushJump (processor, i % 8, -1.0f, (float) i / 255.0f);
    wave.tick (0.01);
    ASSERT_EQ (wave.getTrails().size(), 48u);
    // The oldest go first: 255 - 48 = 207, so the list runs from jump 207 to jump 254 in the order
    // they were pushed.
    EXPECT_FLOAT_EQ (wave.getTrails().front().to, 207.0f / 255.0f);
    EXPECT_FLOAT_EQ (wave.getTrails().back().to, 254.0f / 255.0f);
}

TEST_F (ZoneFixture, LiveTrailsMoveLeftWithTheHistory)
{
    setParam (processor, "source", 1.0f);
    setParam (processor, "history", 2.0f);
    pushJump (processor, 8, 0.5f, 0.8f);
    // With 2 s of history across the plot, 0.1 s is 0.05 of its width: the start moves from 0.5 to
    // 0.45 and the landing point from 0.8 to 0.75.
    wave.tick (0.1);
    ASSERT_EQ (wave.getTrails().size(), 1u);
    EXPECT_NEAR (wave.getTrails()[0].from, 0.45f, 1e-6);
    EXPECT_NEAR (wave.getTrails()[0].to, 0.75f, 1e-6);

    setParam (processor, "source", 0.0f);
    pushJump (processor, 3, 0.5f, 0.8f);
    wave.tick (0.1);
    // Reads the back of the list because the live trail, 0.2 s old by now, still stands before the
    // new one.
    EXPECT_FLOAT_EQ (wave.getTrails().back().to, 0.8f) << "sample trails stay";
}

TEST_F (ZoneFixture, RepaintsOnlyWhenSomethingVisibleChanged)
{
    if (! kit_testing::hasDisplay())
        GTEST_SKIP() << "needs an X display";
    processor.sampleHolder.publish (viewtesting::flatSample());
    kit_testing::DesktopWindow window (wave, { 1300, 1500, 406, 48 });
    // The first frames in a new window repaint for reasons of their own; counting starts after
    // they have died down.
    ASSERT_TRUE (viewtesting::waitForStillFrames (wave));

    // One tick and the frames of the display after it; true when the view asked to repaint.
    const auto tickRepaints = [this]
    {
        const int before = wave.repaints;
        wave.tick (0.016);
        // Lets the messages run before the count is read, so repaints asked for by the display's
        // own frames are included.
        testsupport::pumpMessages (15);
        return wave.repaints > before;
    };

    wave.repaints = 0;
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE (tickRepaints()) << "nothing changed, tick " << i;

    setParam (processor, "start", 40.0f);
    EXPECT_TRUE (tickRepaints()) << "the host moved the zone's start with the engine stopped";
    EXPECT_FALSE (tickRepaints()) << "and only once";

    processor.display.headPosition[0].store (0.3f);
    EXPECT_TRUE (tickRepaints()) << "a head moved";

    // The five ticks take the trail nowhere near its end at 0.9 s, so the repaints come from its
    // fading and not from its removal.
    pushJump (processor, 1, 0.2f, 0.5f);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (tickRepaints()) << "a living trail fades on every tick, tick " << i;
}

//==============================================================================
struct ZoneGesture : ZoneFixture
{
    // The sample matters here: without one, a left click in Sample mode goes to the load callback.
    // The zone from 30 to 50 percent lies from x 123 to x 203.
    ZoneGesture()
    {
        processor.sampleHolder.publish (viewtesting::flatSample());
        setParam (processor, "start", 30.0f);
        setParam (processor, "end", 50.0f);
    }

    // The parameters are in percent; the tests compare positions from 0 to 1.
    float start() { return realValue (processor, "start") / 100.0f; }
    float end() { return realValue (processor, "end") / 100.0f; }

    kit_testing::MouseGestures mouse { wave };
};

TEST_F (ZoneGesture, AZoneDragToEitherEndKeepsTheLengthAsOneGestureOnEachEdge)
{
    // Created after the fixture has set the parameters, so it counts the gestures of the mouse
    // alone.
    testsupport::GestureCounter gestures (processor);
    mouse.press ({ 163.0f, 20.0f }, juce::ModifierKeys::noModifiers); // 0.4, inside the zone
    // 500 pixels are 1.25 plot widths, far more than the 0.3 of room on the left. The start stops
    // at 0 and the end must stop with it at 0.2, not run on and squeeze the zone.
    mouse.dragBy (-500.0f, 0.0f, juce::ModifierKeys::noModifiers);
    EXPECT_NEAR (start(), 0.0f, 1e-5);
    EXPECT_NEAR (end(), 0.2f, 1e-5);
    // The button is still down. The zone comes off the left end and stops at the right one, again
    // 0.2 long.
    mouse.dragBy (500.0f, 0.0f, juce::ModifierKeys::noModifiers);
    EXPECT_NEAR (start(), 0.8f, 1e-5);
    EXPECT_NEAR (end(), 1.0f, 1e-5);
    mouse.release (juce::ModifierKeys::noModifiers);
    // One begin for the start and one for the end: two drags within one press do not open new
    // gestures, so a host sees a single edit per edge.
    EXPECT_EQ (gestures.beginCount, 2);
    EXPECT_EQ (gestures.endCount, 2);
}

struct EdgeCase
{
    const char* name;
    float offset; // from the start edge at x 123, inwards
    bool picksEdge;
};

class ZoneEdgePress : public ZoneGesture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P (ZoneEdgePress, WithinTenUnitsOfAnEdgePicksTheEdgeElseTheZone)
{
    // The start edge is at 3 + 0.3 * 400 = 123. A negative offset presses outside the zone, which
    // must still pick the edge when it is near enough.
    const float x = 123.0f + GetParam().offset;
    mouse.press ({ x, 20.0f }, juce::ModifierKeys::noModifiers);
    mouse.dragBy (20.0f, 0.0f, juce::ModifierKeys::noModifiers);
    mouse.release (juce::ModifierKeys::noModifiers);
    if (GetParam().picksEdge)
    {
        // A picked edge goes to the pointer and does not keep the press offset: a press at 132
        // dragged by 20 gives (152 - 3) / 400 = 0.3725. The other edge stays at 0.5.
        EXPECT_NEAR (start(), (x + 20.0f - 3.0f) / 400.0f, 1e-5);
        EXPECT_NEAR (end(), 0.5f, 1e-5);
    }
    else
    {
        // Otherwise both edges move by the drag, 20 / 400 = 0.05, and the length is kept.
        EXPECT_NEAR (start(), 0.35f, 1e-5);
        EXPECT_NEAR (end(), 0.55f, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P (Offsets, ZoneEdgePress,
                          ::testing::Values (EdgeCase { "nineInside", 9.0f, true }, EdgeCase { "nineOutside", -9.0f, true },
                                             EdgeCase { "elevenInside", 11.0f, false }),
                          [] (const auto& p) { return std::string (p.param.name); });

struct ZoneClickCase
{
    const char* name;
    bool withSample;
    bool right;
    int menus, clicks;
    // Has a default so that the Sample mode cases can leave it out.
    bool live = false;
};

class ZoneClicks : public ZoneFixture, public ::testing::WithParamInterface<ZoneClickCase> {};

// A right click opens the menu whatever the mode and the sample. A left click calls the load
// callback just in the empty state of Sample mode.
TEST_P (ZoneClicks, GoToTheMenuOrTheLoadCallback)
{
    if (GetParam().withSample)
        processor.sampleHolder.publish (viewtesting::flatSample());
    setParam (processor, "source", GetParam().live ? 1.0f : 0.0f);
    int menus = 0, clicks = 0;
    wave.onMenu = [&] { ++menus; };
    wave.onClick = [&] { ++clicks; };
    const auto modifiers = GetParam().right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    // The event is built by hand and passed straight to the handlers, so no window is needed. It
    // says one click and no drag, and serves for both press and release.
    const auto e = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 200.0f, 20.0f }, juce::ModifierKeys (modifiers),
                                     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &wave, &wave, juce::Time::getCurrentTime(), { 200.0f, 20.0f },
                                     juce::Time::getCurrentTime(), 1, false);
    wave.mouseDown (e);
    wave.mouseUp (e);
    // Counted after both press and release, so the test does not depend on which of them calls
    // back, yet a callback made on both would fail.
    EXPECT_EQ (menus, GetParam().menus);
    EXPECT_EQ (clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P (Buttons, ZoneClicks,
                          ::testing::Values (ZoneClickCase { "emptyLeft", false, false, 0, 1 }, ZoneClickCase { "emptyRight", false, true, 1, 0 },
                                             ZoneClickCase { "sampleRight", true, true, 1, 0 }, ZoneClickCase { "sampleLeft", true, false, 0, 0 },
                                             // Live mode never has the empty state: a click goes to the zone.
                                             ZoneClickCase { "liveEmptyLeft", false, false, 0, 0, true },
                                             ZoneClickCase { "liveEmptyRight", false, true, 1, 0, true }),
                          [] (const auto& p) { return std::string (p.param.name); });

//==============================================================================
struct EmptyCase
{
    const char* name;
    bool loading;
    const char* message;
};

class ZoneEmptyState : public ::testing::TestWithParam<EmptyCase> {};

TEST_P (ZoneEmptyState, InvitesADropWithTheMessageAndTheIcon)
{
    vantrel::VantrelProcessor processor;
    testsupport::TempFolder folder;
    if (GetParam().loading)
    {
        const auto file = folder.file ("tone.wav");
        juce::WavAudioFormat wav;
        // On success the writer takes over the stream, hence the release().
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), 48000.0, 2, 16, {}, 0));
        juce::AudioBuffer<float> silence (2, 4800);
        silence.clear();
        writer->writeFromAudioSampleBuffer (silence, 0, 4800);
        // Destroying the writer finishes and closes the file, which has to happen before the
        // processor reads it.
        writer.reset();
        processor.loadSampleFile (file, true); // the result waits in the message queue
        ASSERT_TRUE (processor.isLoading());
    }
    // The message queue is not run until the end of the test, so in the loading case the view is
    // built and drawn while the load is still pending.
    ZoneWave wave (processor);
    wave.scale = 1.0f;
    wave.setSize (756, 164); // plot 750 × 158, middle at y 82
    // Device scale 2: the one-pixel outline covers whole device pixels.
    const auto render = Render::snapshot (wave, 2.0f);
    kit_testing::KeepIfFailed keep (render, GetParam().name);

    const juce::String message (GetParam().message);
    const float tw = rv::makeFont (rv::regularTypeface(), 13.0f, juce::Font::plain).getStringWidthFloat (message);
    // The icon and the text form one row, 26 units wider than the text and centred in the plot:
    // its middle is 3 + 375 = 378, and half the row's width to the left of that is where it
    // starts.
    const float left = 3.0f + 375.0f - (26.0f + tw) / 2.0f;

    // The text is lighter than what surrounds it, so a threshold on green finds its pixels. Width
    // is compared with some slack because glyph ink and advance widths differ.
    const auto text = render.ink ({ left + 22.4f, 72.0f, tw + 2.0f, 20.0f }, [] (juce::Colour c) { return c.getGreen() > 120; });
    EXPECT_NEAR (text.bounds.getWidth(), tw, 3.0f);

    // The icon's colour is translucent, so the pixels to look for have the blend of it with the
    // background.
    const auto iconColour = juce::Colour (0xFF0D1013u).overlaidWith (juce::Colour (0xBFE1C7A8u));
    // The search area ends at left + 18.4, short of the text's area at left + 22.4, so letters
    // cannot widen the icon's bounds.
    const auto icon = render.ink ({ left - 4.0f, 71.0f, 22.4f, 22.0f },
                                  [&] (juce::Colour c) { return kit_testing::Render::channelDistance (c, iconColour) <= 12; });
    EXPECT_NEAR (icon.bounds.getX(), left - 0.5f, 1.0f);
    EXPECT_NEAR (icon.bounds.getRight(), left + 14.9f, 1.0f);
    // The limits 72.5 and 91.5 lie evenly about the plot's middle at y 82.
    EXPECT_NEAR (icon.bounds.getY(), 72.5f, 1.0f);
    EXPECT_NEAR (icon.bounds.getBottom(), 91.5f, 1.0f);
    // Delivers the waiting load result while the processor and the folder still exist.
    testsupport::drainMessages();
}

INSTANTIATE_TEST_SUITE_P (Messages, ZoneEmptyState,
                          ::testing::Values (EmptyCase { "idle", false, "Drop a sample here or click to load" },
                                             EmptyCase { "loading", true, "Loading..." }),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (ZoneLiveMode, NeverShowsTheEmptyStateWithOrWithoutASample)
{
    vantrel::VantrelProcessor processor;
    auto& display = processor.display;
    // Fills the whole ring, so the picture has a history to show whatever the length and the write
    // index are.
    for (size_t k = 0; k < display.scopeHigh.size(); ++k)
    {
        display.scopeHigh[k].store (0.5f);
        display.scopeLow[k].store (-0.3f);
    }
    display.scopeWriteIndex.store (700);
    display.headPosition[(size_t) vantrel::VantrelProcessor::liveHead].store (0.6f);
    ZoneWave wave (processor);
    wave.scale = 1.0f;
    wave.setSize (756, 164);
    // Takes a new snapshot at each call, so the order of the calls and the changes between them
    // decides what each picture shows.
    const auto picture = [&] { return Render::snapshot (wave, 1.0f); };

    const auto emptySample = picture();
    setParam (processor, "source", 1.0f);
    const auto liveAlone = picture();
    processor.sampleHolder.publish (viewtesting::flatSample());
    const auto liveWithSample = picture();
    kit_testing::KeepIfFailed keep (liveAlone, "live without a sample");

    EXPECT_EQ (liveAlone.difference (liveWithSample).pixels, 0) << "the live history, whether a sample is loaded or not";
    // Guards the comparison before it: two equal pictures would also result if live mode drew the
    // invitation both times.
    EXPECT_GT (liveAlone.difference (emptySample).pixels, 1000) << "not the invitation of Sample mode";
}

//==============================================================================
struct ZoneDropCase
{
    const char* name;
    std::vector<const char*> files;
    int loaded; // index of the file loaded, -1 for none
};

class ZoneDrops : public ZoneFixture, public ::testing::WithParamInterface<ZoneDropCase> {};

TEST_P (ZoneDrops, LoadTheFirstAudioFileThroughThePeerAndSwitchToSample)
{
    if (! kit_testing::hasDisplay())
        GTEST_SKIP() << "needs an X display";
    // Starts in live mode, so that the switch to Sample mode by a drop can be seen, and its
    // absence when nothing is loaded.
    setParam (processor, "source", 1.0f);
    testsupport::TempFolder folder;
    juce::StringArray paths;
    for (const char* name : GetParam().files)
    {
        const auto file = folder.file (name);
        // The contents are plain text, so the choice among the files has to come from their names,
        // and the path is expected even though there is no audio to decode.
        file.replaceWithText ("not decoded here");
        paths.add (file.getFullPathName());
    }
    kit_testing::DesktopWindow window (wave, { 30, 30, 406, 48 });
    auto* peer = wave.getPeer();
    ASSERT_NE (peer, nullptr);
    juce::ComponentPeer::DragInfo info;
    info.files = paths;
    info.position = { 200, 20 };
    // The answer while hovering must agree with what the drop does: accepted when at least one of
    // the files is audio.
    EXPECT_EQ (peer->handleDragMove (info), GetParam().loaded >= 0) << "a drag without an audio file is refused while it hovers";
    peer->handleDragDrop (info);
    testsupport::drainMessages(); // JUCE delivers the drop asynchronously

    if (GetParam().loaded < 0)
    {
        EXPECT_TRUE (processor.getSamplePath().isEmpty());
        // A refused drop leaves the mode alone as well as the sample.
        EXPECT_EQ (realValue (processor, "source"), 1.0f);
    }
    else
    {
        EXPECT_EQ (processor.getSamplePath(), paths[GetParam().loaded]);
        EXPECT_EQ (realValue (processor, "source"), 0.0f);
    }
}

// The case firstAudio skips a text file, takes the upper-case extension FLAC and ignores the wav
// after it, so the expected index is 1.
INSTANTIATE_TEST_SUITE_P (Files, ZoneDrops,
                          ::testing::Values (ZoneDropCase { "one", { "a.wav" }, 0 },
                                             ZoneDropCase { "firstAudio", { "notes.txt", "b.FLAC", "c.wav" }, 1 },
                                             ZoneDropCase { "noAudio", { "notes.txt", "folder.png" }, -1 }),
                          [] (const auto& p) { return std::string (p.param.name); });
} // namespace
