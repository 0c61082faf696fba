// The Vary slider: its text, and the range gestures through real mouse events on a slider bound
// to a processor parameter as the knob control binds it.
#include "MouseGestures.h"
#include "kit/ComponentProperties.h"
#include "kit/VarySlider.h"
#include "tests/MessagePump.h"
#include "tests/support/RepaintWatch.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using kit_testing::MouseGestures;
using Mods = juce::ModifierKeys;

constexpr auto alt = Mods::altModifier;
constexpr auto none = Mods::noModifiers;
// The middle of the 60 by 60 bounds that the tests give their sliders, so a press here lands
// inside.
const juce::Point<float> centre { 30.0f, 30.0f };

juce::String varyText (const char* percent)
{
    // The first part holds bytes outside ASCII, so it is wrapped as UTF-8; the digits and the
    // percent sign can be appended as plain text.
    return juce::String (juce::CharPointer_UTF8 ("Vary \xc2\xb1")) + percent + " %";
}

/** A slider bound to "level" of the test processor: the parameter attachment, the double-click
    value and, unless asked otherwise, the five Vary callbacks on the processor's Vary state and
    undo history. */
template <typename SliderType>
struct Bound
{
    explicit Bound (bool withCallbacks = true)
    {
        auto& parameter = *processor.getParameter ("level");
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setBounds (0, 0, 60, 60);
        // The null argument means that the attachment gets no undo manager; undo in these tests
        // goes through the processor's own history.
        attachment = std::make_unique<juce::SliderParameterAttachment> (parameter, slider, nullptr);
        // The parameter's default is normalised to 0..1 while the slider works in real units,
        // hence the conversion. For "level" it comes to 50, the value the comparison with JUCE's
        // slider expects.
        slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));
        // Decided at compile time because a plain juce::Slider has no Vary callbacks: bindVary
        // would not compile for it, and is not instantiated as long as nothing calls it.
        if constexpr (std::is_same_v<SliderType, rv::VarySlider>)
            if (withCallbacks)
                bindVary();
    }

    void bindVary()
    {
        slider.getVaryRange = [this] { return processor.varyState.ranges[(size_t) index].load(); };
        // Clamps to 0..0.5 and swaps the value in, getting the old one back in the same step. The
        // active count is refreshed only when the range goes from zero to above it or back, so 0.1
        // to 0.15 leaves it alone. Testing v before clamping is enough, since clamping never turns
        // a positive value into zero.
        slider.setVaryRange = [this] (float v) {
            auto& state = processor.varyState;
            const float old = state.ranges[(size_t) index].exchange (juce::jlimit (0.0f, 0.5f, v));
            if ((old > 0.0f) != (v > 0.0f))
                state.countActive();
        };
        // Recording at the start keeps the state before the gesture and recording at the end keeps
        // the result, so the steps of a drag in between do not become undo steps of their own.
        slider.onVaryDragStart = [this] {
            ++starts;
            processor.recordHistory();
        };
        slider.onVaryDragEnd = [this] {
            ++ends;
            processor.recordHistory();
            processor.sendChangeMessage();
        };
        slider.getVaryOffset = [this] { return processor.varyState.shownOffsets[(size_t) index].load(); };
    }

    float range() const { return processor.varyState.ranges[(size_t) index].load(); }
    float level() { return processor.raw ("level"); }

    // The order of the members matters. The index is looked up in the processor, and the
    // attachment and the mouse refer to the slider, so they come after it. Destruction runs
    // backwards: the attachment lets go while slider and parameter still exist, and the processor
    // that the callbacks use goes last.
    testsupport::FrameProcessor processor;
    const int index = processor.varyState.indexOf ("level");
    SliderType slider;
    std::unique_ptr<juce::SliderParameterAttachment> attachment;
    MouseGestures mouse { slider };
    int starts = 0, ends = 0;
};

using BoundVary = Bound<rv::VarySlider>;

/** An Alt-drag (with Shift when asked) from the centre by dy pixels, up being negative. */
void altDrag (BoundVary& knob, float dy, bool shift = false)
{
    // Combining two flags yields an int; the cast brings it back to the flag type so that both
    // branches agree.
    const auto mods = shift ? (Mods::Flags) (alt | Mods::shiftModifier) : alt;
    knob.mouse.press (centre, mods);
    knob.mouse.dragBy (0.0f, dy, mods);
    knob.mouse.release (mods);
}

TEST (VarySlider, TextShowsTheRangeInWholePercentWithTiesToEven)
{
    struct Case
    {
        float range;
        const char* percent;
    };
    // 0.125 is exact in binary, so 12.5 percent is a true tie and goes to the even 12. Values
    // outside 0..0.5 are shown clamped, 0.9 as 50, and NaN counts as 0.
    const Case cases[] = { { 0.0f, "0" }, { 0.125f, "12" }, { 0.25f, "25" }, { 0.5f, "50" },
                           { 0.9f, "50" }, { -0.2f, "0" }, { std::numeric_limits<float>::quiet_NaN(), "0" } };
    for (const auto& c : cases)
    {
        rv::VarySlider slider;
        float range = c.range;
        slider.getVaryRange = [&] { return range; };
        // Bound although the test wants only the text: without a setter the slider would show 0
        // whatever the getter returns.
        slider.setVaryRange = [&] (float v) { range = v; };
        EXPECT_EQ (slider.getVaryText(), varyText (c.percent)) << c.range;
    }

    rv::VarySlider withoutCallbacks;
    withoutCallbacks.getVaryRange = [] { return 0.3f; };
    EXPECT_EQ (withoutCallbacks.getVaryText(), varyText ("0")) << "one callback alone counts as none";
}

TEST (VarySlider, AltDragSetsTheRangeWithinItsLimits)
{
    struct Case
    {
        const char* what;
        float startRange, dy;
        bool shift;
        float range;
    };
    // A drag moves the range by 1/400 per pixel, so 100 px make 0.25, and 300 px would make 0.75
    // but stop at 0.5. Shift divides the movement by five: 100 px add 0.05, taking 0.1 to 0.15.
    const Case cases[] = {
        { "up 100 px", 0.0f, -100.0f, false, 0.25f },
        { "up 300 px stops at 0.5", 0.0f, -300.0f, false, 0.5f },
        { "down stops at 0", 0.2f, 100.0f, false, 0.0f },
        { "Shift: up 100 px from 0.1", 0.1f, -100.0f, true, 0.15f },
        { "up 100,000 px", 0.0f, -100000.0f, false, 0.5f },
        { "down 100,000 px", 0.4f, 100000.0f, false, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BoundVary knob;
        knob.processor.setRange (knob.index, c.startRange);
        const float level = knob.level();
        altDrag (knob, c.dy, c.shift);
        EXPECT_FLOAT_EQ (knob.range(), c.range);
        // The property has to follow the drag itself, as the test makes no call to
        // syncVaryProperties.
        EXPECT_FLOAT_EQ ((float) (double) knob.slider.getProperties()[rv::property::varyRange], c.range);
        EXPECT_EQ (knob.level(), level) << "a range drag moves no value";
        EXPECT_EQ (knob.starts, 1);
        EXPECT_EQ (knob.ends, 1);
        // Dragging 0.2 down to 0 must bring the count back to 0, which relies on the recount in
        // setVaryRange when the range reaches zero.
        EXPECT_EQ (knob.processor.varyState.activeCount.load(), c.range > 0.0f ? 1 : 0);
    }
}

TEST (VarySlider, ARangeDragIsOneUndoStep)
{
    BoundVary knob;
    altDrag (knob, -100.0f);
    ASSERT_FLOAT_EQ (knob.range(), 0.25f);
    knob.processor.undo();
    EXPECT_FLOAT_EQ (knob.range(), 0.0f);
    knob.processor.redo();
    EXPECT_FLOAT_EQ (knob.range(), 0.25f);
}

TEST (VarySlider, AltDoubleClickClearsTheRangeInOneUndoStep)
{
    BoundVary knob;
    // 120 px at 1/400 per pixel give 0.3, a range that the double-click then has something to
    // clear from.
    altDrag (knob, -120.0f);
    ASSERT_FLOAT_EQ (knob.range(), 0.3f);
    knob.mouse.fullDoubleClick (centre, alt);
    EXPECT_FLOAT_EQ (knob.range(), 0.0f);
    EXPECT_FLOAT_EQ ((float) (double) knob.slider.getProperties()[rv::property::varyRange], 0.0f);
    // Compares the two counts with each other rather than with a number, because what matters is
    // that no gesture is left open, not how many the clicks amount to.
    EXPECT_EQ (knob.starts, knob.ends);
    knob.processor.undo();
    EXPECT_FLOAT_EQ (knob.range(), 0.3f);

    // Disabled, the double-click still clears: only the drag asks whether the slider is enabled.
    knob.slider.setEnabled (false);
    // The undo above brought the range back to 0.3, so reading 0 afterwards proves that this click
    // cleared it.
    knob.mouse.doubleClick (centre, alt);
    EXPECT_FLOAT_EQ (knob.range(), 0.0f);
}

TEST (VarySlider, APlainDragRecordsNothing)
{
    BoundVary knob;
    // Puts the starting state into the history first, so the size read next is a baseline that the
    // drag must leave unchanged.
    knob.processor.recordHistory();
    const int history = knob.processor.getHistorySize();
    const float level = knob.level();
    knob.mouse.press (centre, none);
    knob.mouse.dragBy (0.0f, -40.0f, none);
    knob.mouse.release (none);
    EXPECT_NE (knob.level(), level) << "the drag turns the knob";
    EXPECT_EQ (knob.processor.getHistorySize(), history);
    EXPECT_EQ (knob.starts, 0);
    EXPECT_FLOAT_EQ (knob.range(), 0.0f);
}

TEST (VarySlider, EveryRangeGestureEndsOnceForEachStart)
{
    struct Case
    {
        const char* what;
        std::function<void (BoundVary&)> gesture;
        int starts;
    };
    // The last field is the expected number of starts and also of ends. A stray release must count
    // for nothing, and a second release must not end the same gesture twice.
    const Case cases[] = {
        { "release without a press", [] (BoundVary& k) { k.mouse.release (alt); }, 0 },
        { "two releases after one press", [] (BoundVary& k) {
              k.mouse.press (centre, alt);
              k.mouse.release (alt);
              k.mouse.release (alt);
          }, 1 },
        { "a double-click inside a drag", [] (BoundVary& k) {
              k.mouse.press (centre, alt);
              k.mouse.dragBy (0.0f, -50.0f, alt);
              k.mouse.doubleClick (centre, alt);
              k.mouse.dragBy (0.0f, -60.0f, alt);
              k.mouse.release (alt);
          }, 2 },
        { "a drag of 100,000 px both ways", [] (BoundVary& k) {
              k.mouse.press (centre, alt);
              k.mouse.dragBy (0.0f, -100000.0f, alt);
              k.mouse.dragBy (0.0f, 100000.0f, alt);
              k.mouse.release (alt);
          }, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new slider for each case, so the counters begin at 0 and no open gesture carries over.
        BoundVary knob;
        c.gesture (knob);
        EXPECT_EQ (knob.starts, c.starts);
        EXPECT_EQ (knob.ends, c.starts);
        EXPECT_GE (knob.range(), 0.0f);
        EXPECT_LE (knob.range(), 0.5f);
    }
}

TEST (VarySlider, ADisabledSliderStartsNoRangeDrag)
{
    BoundVary knob;
    knob.slider.setEnabled (false);
    altDrag (knob, -100.0f);
    EXPECT_EQ (knob.starts, 0);
    EXPECT_FLOAT_EQ (knob.range(), 0.0f);
}

TEST (VarySlider, NonFiniteRangesAndOffsetsFromTheCallbacksCountAsZero)
{
    // Infinity is the telling case: clamping alone would turn it into 0.5, whereas it has to count
    // as 0.
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        rv::VarySlider slider;
        slider.setBounds (0, 0, 60, 60);
        // Lies outside 0..0.5, so a setter that was never called cannot pass for a result.
        float stored = -1.0f;
        slider.getVaryRange = [&] { return bad; };
        slider.setVaryRange = [&] (float v) { stored = v; };
        slider.getVaryOffset = [&] { return bad; };

        MouseGestures mouse (slider);
        mouse.press (centre, alt);
        mouse.dragBy (0.0f, -40.0f, alt);
        // 40 px at 1/400 per pixel add 0.1 to a start of 0.
        EXPECT_FLOAT_EQ (stored, 0.1f) << "the drag starts from 0";
        mouse.release (alt);

        // The getter still returns the bad value, since the drag wrote to a separate variable, so
        // the sync itself has to turn it into 0.
        slider.syncVaryProperties();
        const auto& properties = slider.getProperties();
        EXPECT_EQ ((double) properties[rv::property::varyRange], 0.0);
        EXPECT_EQ ((double) properties[rv::property::varyLive], 0.0);
    }
}

TEST (VarySlider, SyncCopiesRangeAndOffsetOnlyWithBothRangeCallbacks)
{
    BoundVary knob;
    knob.processor.setRange (knob.index, 0.2f);
    knob.processor.varyState.shownOffsets[(size_t) knob.index].store (-0.4f);
    knob.slider.syncVaryProperties();
    const auto& properties = knob.slider.getProperties();
    EXPECT_FLOAT_EQ ((float) (double) properties[rv::property::varyRange], 0.2f);
    EXPECT_FLOAT_EQ ((float) (double) properties[rv::property::varyLive], -0.4f);

    Bound<rv::VarySlider> plain (false);
    plain.processor.setRange (plain.index, 0.2f);
    // With the getter alone the property must be absent, not merely 0, which is why the check asks
    // whether it is contained.
    plain.slider.getVaryRange = [&] { return 0.2f; };
    plain.slider.syncVaryProperties();
    EXPECT_FALSE (plain.slider.getProperties().contains (rv::property::varyRange));
}

TEST (VarySlider, OnItsTimerAChangeRepaintsOnceAndSyncsWithoutOneNever)
{
    BoundVary knob;
    knob.slider.setVisible (true);
    auto& repaints = testsupport::RepaintWatch::attach (knob.slider).areas;
    // The owner starts the slider's own timer, the period the knob control syncs at.
    knob.slider.startTimer (66);
    const auto& properties = knob.slider.getProperties();
    // Runs the message loop until both properties show the wanted values, or gives up after 5
    // seconds. Exact comparison works because a float survives the trip through double unchanged.
    const auto shows = [&] (float range, float offset) {
        return testsupport::pumpUntil ([&] {
            return (float) (double) properties[rv::property::varyRange] == range && (float) (double) properties[rv::property::varyLive] == offset;
        }, 5000);
    };

    struct Case
    {
        const char* what;
        float range, offset;
    };
    // The slider is shared by the cases, so each must differ from the one before it: first the
    // range changes, then the offset, then both, which must still cost a single repaint.
    const Case cases[] = {
        { "a range set elsewhere (a restore, say)", 0.2f, 0.0f },
        { "the Vary clock moves the offset", 0.2f, -0.4f },
        { "both at once", 0.35f, 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        knob.processor.setRange (knob.index, c.range);
        knob.processor.varyState.shownOffsets[(size_t) knob.index].store (c.offset);
        // Cleared before the message loop runs again, so the repaint that the new values cause on
        // the next timer tick is counted and earlier ones are not.
        repaints.clear();
        ASSERT_TRUE (shows (c.range, c.offset));
        // Started once the change has shown, with the slider's own period: three ticks leave room
        // for further syncs, in which a needless repaint would turn up.
        testsupport::TickCounter looks (66);
        ASSERT_TRUE (looks.waitFor (3, 5000));
        EXPECT_EQ (repaints.size(), 1u) << "one repaint for the change, none for the syncs after it";
    }
}

TEST (VarySlider, WithoutRangeCallbacksAltActsAsJucesPlainSlider)
{
    // JUCE's slider takes Alt as the single-click modifier of its double-click value.
    const std::pair<const char*, std::function<void (MouseGestures&)>> gestures[] = {
        { "Alt-drag", [] (MouseGestures& mouse) {
              mouse.press (centre, alt);
              // The press has already returned the value to its default, and the 80 px after it
              // must not move it away again.
              mouse.dragBy (0.0f, -80.0f, alt);
              mouse.release (alt);
          } },
        { "Alt+double-click", [] (MouseGestures& mouse) { mouse.doubleClick (centre, alt); } },
    };
    for (const auto& [what, gesture] : gestures)
    {
        SCOPED_TRACE (what);
        Bound<juce::Slider> reference;
        Bound<rv::VarySlider> plain (false);
        // Both start away from the default, at 0.2 of the normalised range, so that a return to it
        // can be seen.
        for (auto* level : { reference.processor.getParameter ("level"), plain.processor.getParameter ("level") })
            level->setValueNotifyingHost (0.2f);
        gesture (reference.mouse);
        gesture (plain.mouse);
        EXPECT_FLOAT_EQ (reference.level(), 50.0f) << "Alt returned the reference to its default";
        EXPECT_FLOAT_EQ (plain.level(), reference.level());
        EXPECT_FLOAT_EQ (plain.range(), 0.0f);
    }
}

TEST (VarySlider, TheTooltipIsFoundThroughItsOneBase)
{
    rv::VarySlider slider;
    // Names the JUCE base explicitly, so the text is stored where JUCE's slider keeps its tooltip.
    static_cast<juce::Slider&> (slider).setTooltip ("Level");
    juce::Component& component = slider;
    // JUCE's tooltip window looks for the client by such a cast from the component. With two
    // TooltipClient bases the cast would be ambiguous and give null, and no tooltip would show.
    auto* client = dynamic_cast<juce::TooltipClient*> (&component);
    ASSERT_NE (client, nullptr);
    EXPECT_EQ (client->getTooltip(), "Level");
}
} // namespace
