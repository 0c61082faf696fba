// The controls bound to one parameter each: what a turn and an Alt-drag record, the knob's
// caption and help, the texts it shows under the pointer and paints under its body, and controls
// whose id names no parameter.
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/ParamChoice.h"
#include "kit/ComponentProperties.h"
#include "kit/HelpBar.h"
#include "kit/KnobCaption.h"
#include "kit/Palette.h"
#include "tests/editors/EditorTesting.h"
#include "tests/support/Counters.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/MouseGestures.h"
#include "tests/kit/Render.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using kit_testing::MouseGestures;

constexpr auto alt = juce::ModifierKeys::altModifier;
constexpr auto none = juce::ModifierKeys::noModifiers;

// The history is counted once, before both gestures. The plain turn is checked to leave that count
// as it was, so the two steps found at the end belong to the Alt-drag alone.
TEST (Knob, AnAltDragFromZeroRecordsTwoStepsAndAPlainTurnNone)
{
    auto processor = editor_testing::floatProcessor (2);
    ombrel::Knob knob (*processor, "p1");
    knob.setBounds (0, 0, 94, 112);
    auto& slider = knob.getSlider();
    MouseGestures mouse (slider);
    // The gestures are sent to the slider and not to the knob, so the point is in the slider's own
    // coordinates.
    const auto centre = slider.getLocalBounds().getCentre().toFloat();

    const int history = processor->getHistorySize();
    mouse.press (centre, none);
    // Screen y grows downwards, so a negative dy is a drag upwards and raises the value.
    mouse.dragBy (0.0f, -30.0f, none);
    mouse.release (none);
    EXPECT_GT (processor->real ("p1"), 0.5f) << "the turn moved the parameter";
    EXPECT_EQ (processor->getHistorySize(), history) << "a plain turn records nothing";

    mouse.press (centre, alt);
    mouse.dragBy (0.0f, -80.0f, alt);
    mouse.release (alt);
    EXPECT_EQ (processor->getHistorySize(), history + 2);
    // The ranges are kept by parameter index, so the id is turned into its slot first. The slot is
    // atomic and is read with load().
    EXPECT_GT (processor->varyState.ranges[(size_t) processor->varyState.indexOf ("p1")].load(), 0.0f);
    EXPECT_EQ (processor->varyState.activeCount.load(), 1);
    EXPECT_TRUE (knob.isTimerRunning());
}

TEST (Knob, AnAltDoubleClickResetCountsTheRangeOutOfTheActiveOnes)
{
    auto processor = editor_testing::floatProcessor (2);
    ombrel::Knob knob (*processor, "p1");
    knob.setBounds (0, 0, 94, 112);
    MouseGestures mouse (knob.getSlider());
    const auto centre = knob.getSlider().getLocalBounds().getCentre().toFloat();
    mouse.press (centre, alt);
    mouse.dragBy (0.0f, -80.0f, alt);
    mouse.release (alt);
    // The test stops here if the drag set no range. Without one, the zero range and zero count
    // checked below would hold before the double-click had done anything.
    ASSERT_EQ (processor->varyState.activeCount.load(), 1);

    // Read after the drag, so the one step expected below is the reset's own and the drag's steps
    // are not in it.
    const int history = processor->getHistorySize();
    mouse.fullDoubleClick (centre, alt);
    EXPECT_EQ (processor->varyState.ranges[(size_t) processor->varyState.indexOf ("p1")].load(), 0.0f);
    EXPECT_EQ (processor->varyState.activeCount.load(), 0) << "no range left: the Vary clock rests";
    EXPECT_EQ (processor->getHistorySize(), history + 1) << "the reset is one undo step";
}

// A host asks to save a session only when told that its state changed besides the parameters:
// every gesture that changes a knob's range tells it, one that leaves the range as it was does not.
TEST (Knob, AGestureThatChangesTheRangeTellsTheHost)
{
    // One gesture on a fresh knob: the range set beforehand, what the mouse does at the slider's
    // centre, and whether the host must hear of it.
    struct GestureCase
    {
        const char* what;
        float rangeBefore;
        std::function<void (MouseGestures&, juce::Point<float>)> gesture;
        bool tells;
    };
    // Makes a gesture from a distance. The inner lambda copies dy, because it is kept in the table
    // and runs long after this call has returned.
    const auto altDrag = [] (float dy)
    {
        return [dy] (MouseGestures& mouse, juce::Point<float> at)
        {
            mouse.press (at, alt);
            mouse.dragBy (0.0f, dy, alt);
            mouse.release (alt);
        };
    };
    // Starting from 0.2, a drag up by 40 widens the range and one down by 40 narrows it, so both
    // tell the host. Starting from 0, a drag down or a reset has nothing to take away: the range
    // stays 0 and nothing is told. The plain turn starts from 0.2 to show that a range merely
    // being there is not enough.
    const GestureCase cases[] = {
        { "an Alt-drag up from no range", 0.0f, altDrag (-80.0f), true },
        { "an Alt-drag that widens it", 0.2f, altDrag (-40.0f), true },
        { "an Alt-drag that narrows it", 0.2f, altDrag (40.0f), true },
        { "an Alt+double-click that clears it", 0.2f, [] (MouseGestures& mouse, juce::Point<float> at) { mouse.fullDoubleClick (at, alt); }, true },
        { "an Alt-drag down with no range", 0.0f, altDrag (60.0f), false },
        { "an Alt+double-click with no range", 0.0f, [] (MouseGestures& mouse, juce::Point<float> at) { mouse.fullDoubleClick (at, alt); }, false },
        { "a plain turn", 0.2f, [] (MouseGestures& mouse, juce::Point<float> at) {
              mouse.press (at, none);
              mouse.dragBy (0.0f, -30.0f, none);
              mouse.release (none);
          }, false },
    };
    for (const auto& c : cases)
    {
        // A new processor for each case, so no range or pending notification of the case before
        // reaches this one.
        auto processor = editor_testing::floatProcessor (2);
        // The starting range is set before the counter below exists, so the set-up itself cannot
        // be counted as a change.
        testsupport::setVaryRange (*processor, "p1", c.rangeBefore);
        ombrel::Knob knob (*processor, "p1");
        knob.setBounds (0, 0, 94, 112);
        MouseGestures mouse (knob.getSlider());
        testsupport::SessionChangeCounter told (*processor);
        c.gesture (mouse, knob.getSlider().getLocalBounds().getCentre().toFloat());
        // Messages still waiting are handled before the count is read. A notification that is
        // posted rather than sent at once would otherwise be missed, and the cases that expect
        // none would pass too easily.
        testsupport::drainMessages();
        // A drag may tell the host more than once on its way, so one is the least expected.
        // Silence is checked exactly.
        if (c.tells)
            EXPECT_GE (told.count.load(), 1) << c.what;
        else
            EXPECT_EQ (told.count.load(), 0) << c.what;
    }
}

TEST (Knob, CaptionAndHelpComeFromTheParameter)
{
    auto processor = editor_testing::floatProcessor (1);
    ombrel::Knob knob (*processor, "p0");
    EXPECT_EQ (knob.getCaption(), juce::String ("Param 0"));
    EXPECT_EQ (knob.getLabel().getText(), juce::String ("Param 0"));
    // The hint about Alt+drag ends the help of a bound knob; the test of the missing id below
    // checks that an unbound one goes without it.
    EXPECT_TRUE (knob.getProperties()[rv::property::helpText].toString().endsWith (" (Alt+drag: random range)"));
    ombrel::Knob labelled (*processor, "p0", "Level");
    EXPECT_EQ (labelled.getCaption(), juce::String ("Level"));
}

TEST (Knob, TheUnstyledKnobSitsAboveItsCaption)
{
    auto processor = editor_testing::floatProcessor (1);
    ombrel::Knob knob (*processor, "p0");
    knob.setBounds (0, 0, 94, 112);
    // The slider is centred across the width, (94 - 70) / 2 = 12, and ends at 23 + 70 = 93, three
    // pixels above the caption. The caption fills the bottom 16 pixels, from 96 to 112.
    EXPECT_EQ (knob.getSlider().getBounds(), juce::Rectangle<int> (12, 23, 70, 70));
    EXPECT_EQ (knob.getLabel().getBounds(), juce::Rectangle<int> (0, 96, 94, 16));
    knob.setBounds (0, 0, 10, 5); // smaller than the caption: nothing negative
    EXPECT_GE (knob.getSlider().getWidth(), 0);
    EXPECT_GE (knob.getSlider().getHeight(), 0);
}

TEST (Knob, UnderThePointerTheCaptionShowsTheValueAndFollowsTheHost)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    auto processor = editor_testing::floatProcessor (1);
    auto& p0 = *processor->getParameter ("p0");
    ombrel::Knob knob (*processor, "p0");
    // Away from the display's pointer and the windows of the other tests.
    const kit_testing::DesktopWindow window (knob, { 1100, 1300, 94, 112 });
    const auto& label = knob.getLabel();
    // A copy in the knob's coordinates, which is what the hover points below are given in.
    const auto slider = knob.getSlider().getBounds();

    struct HoverCase
    {
        const char* what;
        std::function<void()> act;
        juce::String text;
        juce::Colour colour;
    };
    // The cases run in order and build on each other: the pointer is still over the knob when the
    // host moves the value. That move comes from a second thread, as a host's may, and the join
    // makes sure it is done before the wait starts. The last point, 47 across and 104 down, is the
    // middle of the caption, which spans 96 to 112.
    const HoverCase cases[] = {
        { "the pointer comes over the knob", [&] { kit_testing::DesktopWindow::hover (knob, slider.getCentre()); },
          p0.getCurrentValueAsText(), rv::palette::text },
        { "the host moves the value under the pointer",
          [&] { std::thread ([&] { p0.setValueNotifyingHost (0.8f); }).join(); }, p0.getText (0.8f, 32), rv::palette::text },
        { "the pointer leaves the knob for its caption", [&] { kit_testing::DesktopWindow::hover (knob, { 47, 104 }); },
          "Param 0", rv::palette::textSoft },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.act();
        // The caption may change some time after the act, so messages are run until it does or
        // five seconds pass. The text is compared again afterwards, so that a timeout reports what
        // the caption really showed.
        testsupport::pumpUntil ([&] { return label.getText() == c.text; }, 5000);
        EXPECT_EQ (label.getText(), c.text);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), c.colour);
    }
}

/** The most covered pixel of what is drawn on a clear background in the area. */
juce::Colour strongestInk (const kit_testing::Render& render, juce::Rectangle<float> area)
{
    // Starts as the transparent default colour, which is also the result when nothing is drawn in
    // the area. Glyph edges are only partly covered, so the pixel with the highest alpha is the
    // best witness of the text's colour. Among equals the first one found stays.
    juce::Colour best;
    for (int y = (int) area.getY(); y < (int) area.getBottom(); ++y)
        for (int x = (int) area.getX(); x < (int) area.getRight(); ++x)
            if (const auto pixel = render.at ((float) x, (float) y); pixel.getAlpha() > best.getAlpha())
                best = pixel;
    return best;
}

TEST (Knob, PaintsTheNameOverTheValueOrTheCaptionAloneInAShortCell)
{
    using kit_testing::Render;
    // What is done to a fresh knob and what it must then paint. The name's colour is not looked at
    // when the readout is empty.
    struct PaintCase
    {
        const char* what;
        int height;                                       // of a large knob at scale 1: 104 holds the readout
        std::function<void (ombrel::Knob&, kit_testing::MouseGestures&)> act;
        juce::String readout;                             // empty: the caption alone
        juce::Colour name;
    };
    auto processor = editor_testing::floatProcessor (1);
    auto& p0 = *processor->getParameter ("p0");
    const auto nothing = [] (ombrel::Knob&, kit_testing::MouseGestures&) {};
    // The Alt-drag case never releases the mouse, because the range is shown while the drag lasts.
    // Its text is joined from two literals: digits straight after a hexadecimal escape could be
    // read as part of it.
    const PaintCase cases[] = {
        { "at rest: the value", 104, nothing, p0.getText (0.5f, 32), rv::palette::textSoft },
        { "moved by the host: the new value", 104, [&] (ombrel::Knob&, kit_testing::MouseGestures&) { p0.setValueNotifyingHost (0.25f); },
          p0.getText (0.25f, 32), rv::palette::textSoft },
        { "during an Alt-drag of its range: the range", 104,
          [] (ombrel::Knob& knob, kit_testing::MouseGestures& mouse) {
              mouse.press (knob.getSlider().getLocalBounds().getCentre().toFloat(), alt);
              mouse.dragBy (0.0f, -100.0f, alt);
          },
          juce::String (juce::CharPointer_UTF8 ("Vary \xc2\xb1")) + "25 %", rv::palette::textSoft },
        { "disabled by its editor: the name dimmed", 104, [] (ombrel::Knob& knob, kit_testing::MouseGestures&) { knob.setEnabled (false); },
          p0.getText (0.5f, 32), rv::palette::textDisabled },
        { "a cell too short for the readout", 100, nothing, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The cases share one processor, so the value and the range are put back first. Otherwise
        // the 0.25 set by the host, or the range left by the Alt-drag, would show up in the next
        // case's readout.
        p0.setValueNotifyingHost (0.5f);
        processor->setRange (0, 0.0f);
        ombrel::Knob knob (*processor, "p0");
        knob.setRole (0);
        knob.setBounds (0, 0, 112, c.height);
        kit_testing::MouseGestures mouse (knob.getSlider());
        c.act (knob, mouse);

        const auto painted = Render::snapshot (knob, 1.0f);
        const kit_testing::KeepIfFailed keep (painted, c.what);
        // All that lies under the name's band, which spans 64 to 82. The readout is expected from
        // 84 to 101: it fits a cell of 104 and would stick out of one of 100.
        const juce::Rectangle<float> below (0.0f, 82.0f, 112.0f, (float) c.height - 82.0f);
        if (c.readout.isEmpty())
        {
            // The expected picture is drawn by the kit's own function with the same slider, so
            // this checks where the knob puts the caption and with what text, not the look of the
            // glyphs.
            const auto caption = Render::paint (112.0f, (float) c.height, 1.0f, [&] (juce::Graphics& g) {
                rv::drawKnobCaption (g, { 0.0f, 67.0f, 112.0f, 14.0f }, 1.0f, knob.getSlider(), "Param 0");
            });
            EXPECT_EQ (painted.difference (caption, { 0.0f, 64.0f, 112.0f, 18.0f }, 2).pixels, 0) << "the kit's caption of the name";
            EXPECT_EQ (painted.ink (below).pixels, 0) << "no readout";
            // The checks below need a readout and a name colour, and this case has neither.
            continue;
        }
        const auto readout = Render::paint (112.0f, (float) c.height, 1.0f, [&] (juce::Graphics& g) {
            rv::drawKnobReadout (g, { 0.0f, 84.0f, 112.0f, 17.0f }, 1.0f, knob.getSlider(), c.readout);
        });
        // Asked before the comparison, since two empty pictures would match as well.
        EXPECT_GT (painted.ink (below).pixels, 0);
        EXPECT_EQ (painted.difference (readout, below, 2).pixels, 0) << "the readout of " << c.readout;
        // The name is judged by its colour alone, which is how the dimmed name of a disabled knob
        // is told from the usual one.
        const auto name = strongestInk (painted, { 0.0f, 64.0f, 112.0f, 18.0f });
        EXPECT_TRUE (kit_testing::coloursNear (name, c.name, 3));
    }
}

TEST (ParameterControls, AnIdWithoutAParameterBindsNothing)
{
    auto processor = editor_testing::floatProcessor (1);
    // The whole state before any control exists. It is compared at the end, after all three
    // controls have been used.
    const auto before = processor->captureState().toXmlString();

    ombrel::Knob knob (*processor, "missing", "Ghost");
    EXPECT_FALSE (knob.isBound());
    EXPECT_FALSE (knob.isTimerRunning());
    EXPECT_EQ (knob.getCaption(), juce::String ("Ghost"));
    EXPECT_FALSE (knob.getProperties()[rv::property::helpText].toString().contains ("Alt+drag"));
    knob.setBounds (0, 0, 94, 112);
    MouseGestures mouse (knob.getSlider());
    // Inside the slider, which is 70 by 70 in a knob of this size. This is the gesture that gives
    // a bound knob a range.
    mouse.press ({ 47.0f, 40.0f }, alt);
    mouse.dragBy (0.0f, -60.0f, alt);
    mouse.release (alt);
    // Sent synchronously, so whatever listens has reacted before the call returns and would show
    // in the state compared below. The button's toggle is sent the same way.
    knob.getSlider().setValue (knob.getSlider().getMaximum(), juce::sendNotificationSync);

    ombrel::ParamButton button (*processor, "missing", "Ghost");
    EXPECT_FALSE (button.isBound());
    EXPECT_EQ (button.getButtonText(), juce::String ("Ghost"));
    button.setToggleState (true, juce::sendNotificationSync);

    ombrel::ParamChoice choice (*processor, "missing", "Ghost");
    EXPECT_FALSE (choice.isBound());
    EXPECT_EQ (choice.getComboBox().getNumItems(), 0);

    EXPECT_EQ (processor->captureState().toXmlString(), before);
    // Nothing else has touched this processor, so its history must be empty and not merely
    // unchanged.
    EXPECT_EQ (processor->getHistorySize(), 0);
}
} // namespace
