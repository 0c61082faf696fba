// The help bar: what it finds for the component under the pointer, its dictionary, its pixels at
// scales 1 and 2, and a real window under the virtual display with the pointer moved over it.
#include "DesktopWindow.h"
#include "MovePointer.h"
#include "Render.h"
#include "kit/ComponentProperties.h"
#include "kit/HelpBar.h"
#include "kit/HelpDictionary.h"
#include "kit/Palette.h"
#include "tests/MessagePump.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace
{
using kit_testing::coloursNear;
using kit_testing::KeepIfFailed;
using kit_testing::Render;

/** A parent (the editor) with whatever a case puts in it; the case returns the component under
    the pointer. */
struct Parent
{
    Parent() { parent.setBounds (0, 0, 600, 300); }

    // A juce::Component does not own its children, so the array takes the new component over once
    // it is in the tree. Every component gets the same bounds, because the lookup is handed a
    // component and not a position.
    template <typename T, typename... Args>
    T& add (juce::Component& into, Args&&... args)
    {
        auto owned = std::make_unique<T> (std::forward<Args> (args)...);
        auto& component = *owned;
        component.setBounds (10, 10, 100, 100);
        into.addAndMakeVisible (component);
        owned.release();
        owner.add (&component);
        return component;
    }

    // Declared before the array and so destroyed after it: the children are deleted, and leave
    // their parent, while the parent still exists.
    juce::Component parent;
    juce::OwnedArray<juce::Component> owner;
};

juce::Slider& knob (Parent& e, juce::Component& into, const juce::String& name = {})
{
    auto& slider = e.add<juce::Slider> (into, name);
    // The slider derives its decimal places from the interval: 0.5 needs one, so 42.5 with the
    // suffix reads "42.5 %".
    slider.setRange (0.0, 100.0, 0.5);
    slider.setValue (42.5, juce::dontSendNotification);
    slider.setTextValueSuffix (" %");
    return slider;
}

TEST (HelpBarContent, FindsTitleValueAndSentenceOfTheControlUnderThePointer)
{
    struct Case
    {
        const char* what;
        // Run against a fresh Parent for each case. It returns the component to treat as the one
        // under the pointer, which may be null or lie outside the parent.
        std::function<juce::Component* (Parent&)> build;
        rv::HelpContent shown;
    };
    const Case cases[] = {
        { "a knob control with help and its slider inside",
          [] (Parent& e) -> juce::Component* {
              // Help and value come from different components: the title and sentence are set on
              // the outer control, while the value is that of the slider inside it.
              auto& control = e.add<juce::Component> (e.parent);
              rv::setHelp (control, "Cutoff", "Filter cutoff frequency");
              return &knob (e, control);
          },
          { "Cutoff", "Filter cutoff frequency", "42.5 %" } },
        { "a button with its text only",
          [] (Parent& e) -> juce::Component* { return &e.add<juce::TextButton> (e.parent, "SAVE"); },
          { "Save", "", "" } },
        { "an unnamed combo box",
          [] (Parent& e) -> juce::Component* {
              // Item IDs count from 1, so ID 2 selects "1/4", which becomes the value. With no
              // name and no help, the title is the general word "Choice".
              auto& combo = e.add<juce::ComboBox> (e.parent);
              combo.addItemList ({ "1/8", "1/4" }, 1);
              combo.setSelectedId (2, juce::dontSendNotification);
              return &combo;
          },
          { "Choice", "", "1/4" } },
        { "a slider named LFO RATE: the longer keyword first",
          [] (Parent& e) -> juce::Component* { return &knob (e, e.parent, "LFO RATE"); },
          { "LFO Rate", "Speed of the LFO", "42.5 %" } },
        { "a control named GATE THRESHOLD",
          [] (Parent& e) -> juce::Component* { return &e.add<juce::Component> (e.parent, "GATE THRESHOLD"); },
          { "", "", "" } },
        { "a button named GATE THRESHOLD",
          [] (Parent& e) -> juce::Component* {
              // The name is put in title case and also looked up in the dictionary. The case
              // before has the same name on a plain component and gets nothing, so a name counts
              // here because it belongs to a button.
              auto& button = e.add<juce::TextButton> (e.parent);
              button.setName ("GATE THRESHOLD");
              return &button;
          },
          { "Gate Threshold", "Level above which the effect reacts", "" } },
        { "an explicit empty help name with a text: no title, the idle text shows",
          [] (Parent& e) -> juce::Component* {
              // The text is still returned without a title. It is the bar that goes by the empty
              // title and paints its idle text instead.
              auto& control = e.add<juce::Component> (e.parent);
              rv::setHelp (control, "", "Some help");
              return &control;
          },
          { "", "Some help", "" } },
        { "the pointer over the parent itself", [] (Parent& e) -> juce::Component* { return &e.parent; }, { "", "", "" } },
        { "the pointer over nothing", [] (Parent&) -> juce::Component* { return nullptr; }, { "", "", "" } },
        { "a component outside the parent",
          [] (Parent& e) -> juce::Component* { return e.owner.add (new juce::TextButton ("OUTSIDE")); },
          { "", "", "" } },
        { "a button with a tooltip and a name",
          [] (Parent& e) -> juce::Component* {
              // The name beats the button's text for the title, and the tooltip becomes the
              // sentence. The next case drops the name, and the title falls back to the text.
              auto& button = e.add<juce::TextButton> (e.parent, "LOAD");
              button.setName ("OPEN FILE");
              button.setTooltip ("Load a sample");
              return &button;
          },
          { "Open File", "Load a sample", "" } },
        { "a button with a tooltip and its text only",
          [] (Parent& e) -> juce::Component* {
              auto& button = e.add<juce::TextButton> (e.parent, "LOAD");
              button.setTooltip ("Load a sample");
              return &button;
          },
          { "Load", "Load a sample", "" } },
        { "a tooltip alone becomes the title, with a sentence from the dictionary",
          [] (Parent& e) -> juce::Component* {
              // With neither a name nor a text, the tooltip moves up to be the title, so the
              // sentence has to come from the dictionary.
              auto& button = e.add<juce::TextButton> (e.parent);
              button.setTooltip ("DELAY MIX");
              return &button;
          },
          { "Delay Mix", "Amount of delay", "" } },
        { "help on an ancestor wins over a tooltip above it",
          [] (Parent& e) -> juce::Component* {
              // Three levels deep: the search goes up from the innermost component and meets the
              // control's help before the group's tooltip. That help has a name but no text, so
              // the dictionary supplies the sentence for "Mix".
              auto& group = e.add<juce::TextButton> (e.parent, "GROUP");
              group.setTooltip ("Group tooltip");
              auto& control = e.add<juce::Component> (group);
              rv::setHelp (control, "Mix", {});
              return &e.add<juce::Component> (control);
          },
          { "Mix", "Balance between the dry and processed signal", "" } },
        { "a slider's own name fills in when the help has none",
          [] (Parent& e) -> juce::Component* {
              auto& control = e.add<juce::Component> (e.parent);
              // A void value makes the property present without giving a name, so the title comes
              // from the slider's own name.
              control.getProperties().set (rv::property::helpName, juce::var());
              return &knob (e, control, "REV SIZE");
          },
          { "Rev Size", "Size of the reverb space", "42.5 %" } },
        { "help properties of another type are converted",
          [] (Parent& e) -> juce::Component* {
              auto& control = e.add<juce::Component> (e.parent);
              // Properties are juce::var and can hold numbers. They are shown as text rather than
              // dropped.
              control.getProperties().set (rv::property::helpName, 42);
              control.getProperties().set (rv::property::helpText, 1.5);
              return &control;
          },
          { "42", "1.5", "" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Parent editor;
        auto* under = c.build (editor);
        const auto shown = rv::helpFor (under, &editor.parent);
        EXPECT_EQ (shown.title, c.shown.title);
        EXPECT_EQ (shown.text, c.shown.text);
        EXPECT_EQ (shown.value, c.shown.value);
    }

    Parent editor;
    // The same kind of slider gives a title and a value when the parent is passed, so the empty
    // result is due to the null parent alone.
    EXPECT_EQ (rv::helpFor (&knob (editor, editor.parent, "CUTOFF"), nullptr), rv::HelpContent {}) << "no parent: nothing";
}

TEST (HelpBarDictionary, AKeywordComesBeforeEveryShorterOneItContains)
{
    // A lookup takes the first row whose keyword the name contains. If "gate" stood before "gate
    // duty", the second row could never be reached.
    const auto& rows = rv::helpDictionary();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const juce::String keyword (rows[i].keyword);
        // Names arrive in any case, such as "LFO RATE" or "Rev Mix", and are matched without
        // regard to it, which relies on keywords in lower case.
        EXPECT_EQ (keyword, keyword.toLowerCase());
        EXPECT_FALSE (juce::String (rows[i].sentence).endsWithChar ('.')) << keyword;
        // Only earlier rows are compared, since a longer keyword may stand before a shorter one. A
        // repeated keyword fails too, as it contains itself.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE (keyword.contains (rows[j].keyword))
                << "\"" << keyword << "\" comes after \"" << rows[j].keyword << "\", which it contains";
    }
}

TEST (HelpBarDictionary, TheFirstKeywordANameContainsGivesItsSentence)
{
    // Many names hold several likely keywords, and the order of the rows decides: "Pitch Drift"
    // and "Random Pitch" share a word but get different sentences. "Save" matches no row and gives
    // an empty string, not a default sentence.
    const std::pair<const char*, const char*> cases[] = {
        { "Rev Pre-Delay", "Time before the reverb starts" },
        { "Pitch Drift", "Slow random pitch drift" },
        { "Random Pitch", "Random variation" },
        { "Rev Mix", "Amount of reverb" },
        { "Delay Feedback", "How many delay repeats you hear" },
        { "Tape Feedback", "How much of the output is fed back: more repeats" },
        { "LFO Depth", "How much the LFO moves its target" },
        { "Mod Depth Rate", "Amount of modulation" },
        { "Gate Hold", "Time the level is held before it falls" },
        { "Reso", "Filter resonance: emphasis around the cutoff" },
        { "LP / HP", "Filter: low-pass to the left, high-pass to the right" },
        { "Stereo Width", "Stereo width" },
        { "Grain Size", "Size" },
        { "Note Div", "Timing as a note value" },
        { "Gate Duty", "How long the gate stays open in each step" },
        { "Gate", "Rhythmic gate" },
        { "Scan Time", "Speed at which the position moves through the sample" },
        { "Amount", "Amount" },
        { "Save", "" },
    };
    for (const auto& [name, sentence] : cases)
        EXPECT_EQ (rv::dictionarySentence (name), juce::String (sentence)) << name;
}

/** Pixels of nearly the colour at full coverage. */
Render::Predicate near (juce::Colour colour, int tolerance = 12)
{
    // Both values are captured by copy, because the predicate is used after this function has
    // returned.
    return [colour, tolerance] (juce::Colour pixel) { return Render::channelDistance (pixel, colour) <= tolerance; };
}

Render paintBar (rv::HelpBar& bar, float s)
{
    // The bar is 952 by 26 units, so at scale 2 it is 1904 by 52 pixels. The render's own scale
    // stays 1: the enlargement has to come from bar.scale, and a point in the tests is a unit
    // position times s.
    bar.setBounds (0, 0, juce::roundToInt (952.0f * s), juce::roundToInt (26.0f * s));
    bar.scale = s;
    return Render::paint ((float) bar.getWidth(), (float) bar.getHeight(), 1.0f, [&] (juce::Graphics& g) { bar.paint (g); });
}

TEST (HelpBarPaint, BadgeGripTitleValueAndSentence)
{
    for (const float s : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (s));
        rv::HelpBar bar;
        bar.idleText = "idle";
        bar.show ({ "Cutoff", "Filter cutoff frequency", "1.20 kHz" });
        const auto render = paintBar (bar, s);
        const KeepIfFailed keep (render, "content");
        const float h = 26.0f * s, w = 952.0f * s;
        // The cast selects the overload that takes alpha from 0 to 255; the other takes a float
        // from 0 to 1. 0x8C is 140, about 55 per cent.
        const auto ground = juce::Colours::black.withAlpha ((juce::uint8) 0x8C);

        EXPECT_TRUE (coloursNear (render.at (w - 60.0f * s, h * 0.5f), ground, 1));
        // The top row of pixels carries a faint amber line, blended over the ground.
        EXPECT_TRUE (coloursNear (render.at (w * 0.5f, 0.0f), ground.overlaidWith (rv::palette::amberLight.withAlpha ((juce::uint8) 0x1F)), 2));

        // The badge: a disc 14 units wide from x 14, centred vertically, with an "i" in ink.
        const juce::Rectangle<float> badge (14.0f * s, h / 2.0f - 7.0f * s, 14.0f * s, 14.0f * s);
        // Four units left of the centre is inside the disc but clear of the narrow letter.
        EXPECT_TRUE (coloursNear (render.at (badge.getCentreX() - 4.0f * s, badge.getCentreY()), rv::palette::textDim, 2));
        // This point is 6 units from the centre both ways, about 8.5 in all, and so outside the
        // radius of 7. A square badge would cover it. The wide tolerance allows for a softened
        // edge nearby.
        EXPECT_TRUE (coloursNear (render.at (badge.getX() + 1.0f * s, badge.getY() + 1.0f * s), ground, 40)) << "round, not square";
        const auto letter = render.ink (badge.reduced (2.0f * s), near (rv::palette::ink, 90));
        ASSERT_GT (letter.pixels, 0);
        EXPECT_NEAR (letter.bounds.getCentreX(), badge.getCentreX(), 1.0f * s);
        EXPECT_LT (letter.bounds.getWidth(), 0.3f * badge.getWidth()) << "a narrow letter";

        // The grip: three diagonals at the lower right.
        const auto grip = ground.overlaidWith (rv::palette::textDim.withAlpha ((juce::uint8) 0x99));
        for (const float a : { 5.0f, 9.0f, 13.0f })
        {
            // The middle of each diagonal lies (a + 3) / 2 units from the right and bottom edges:
            // 4, 6 and 8 units. A window of 3 by 3 pixels allows for where a thin line lands.
            const float mx = w - (a + 3.0f) * s / 2.0f, my = h - (a + 3.0f) * s / 2.0f;
            EXPECT_GT (render.ink (juce::Rectangle<float> (mx - 1.5f, my - 1.5f, 3.0f, 3.0f), near (grip, 12)).pixels, 0)
                << "diagonal " << a;
        }
        EXPECT_TRUE (coloursNear (render.at (w - 1.0f * s, h - 14.0f * s), ground, 2));

        // Title, value and sentence from x 38, left to right in their colours.
        const juce::Rectangle<float> textArea (0.0f, 0.0f, w - 40.0f * s, h);
        const auto title = render.ink (textArea, near (rv::palette::amberLight));
        const auto value = render.ink (textArea, near (rv::palette::text));
        // The badge has the same colour as the sentence, so the search starts right of the title.
        // Otherwise the badge would be counted and the left edge would be found near 14.
        const auto sentence = render.ink (textArea.withTrimmedLeft (title.bounds.getRight()), near (rv::palette::textDim));
        ASSERT_GT (title.pixels, 0);
        ASSERT_GT (value.pixels, 0);
        ASSERT_GT (sentence.pixels, 0);
        // The badge ends at 14 + 14 = 28 units, and a gap of 10 puts the title at 38.
        EXPECT_NEAR (title.bounds.getX(), 38.0f * s, 2.0f * s);
        EXPECT_GT (value.bounds.getX(), title.bounds.getRight() + 8.0f * s);
        EXPECT_GT (sentence.bounds.getX(), value.bounds.getRight() + 10.0f * s);
        EXPECT_NEAR (title.bounds.getCentreY(), h / 2.0f, 2.0f * s);
    }
}

TEST (HelpBarPaint, IdleTextWhenThereIsNoTitleCutWithAnEllipsis)
{
    for (const float s : { 1.0f, 2.0f })
    {
        for (const bool long_ : { false, true })
        {
            SCOPED_TRACE ("scale " + juce::String (s) + (long_ ? ", 10,000 characters" : ", short"));
            rv::HelpBar bar;
            // The phrase with its trailing space has 24 characters, so 417 copies make 10,008.
            bar.idleText = long_ ? juce::String::repeatedString ("random-playhead sampler ", 417) : juce::String ("random-playhead sampler");
            bar.show ({ "", "Some help", "" });
            const auto render = paintBar (bar, s);
            const KeepIfFailed keep (render, long_ ? "long idle" : "idle");
            // The room ends 28 units before the right edge, which leaves the grip free: at scale 1
            // it is 952 - 38 - 28 = 886 units wide and ends at 924.
            const float w = 952.0f * s, left = 38.0f * s, room = w - left - 28.0f * s;
            // Starts 4 units left of the text, enough to notice text that begins too early, yet
            // still right of the badge, which ends at 28 and shares the colour.
            const auto idle = render.ink (juce::Rectangle<float> (left - 4.0f * s, 0.0f, w - 30.0f * s - left, 26.0f * s), near (rv::palette::textDim));
            ASSERT_GT (idle.pixels, 0);
            EXPECT_NEAR (idle.bounds.getX(), left, 2.0f * s);
            EXPECT_EQ (render.ink (near (rv::palette::amberLight)).pixels, 0) << "no title";
            if (long_)
            {
                EXPECT_LE (idle.bounds.getRight(), left + room + 1.0f);
                EXPECT_GT (idle.bounds.getRight(), left + room - 20.0f * s) << "the text runs to the end of its room";
                // It ends in dots on the baseline, not in cut letters.
                const auto end = render.ink (juce::Rectangle<float> (idle.bounds.getRight() - 5.0f * s, 0.0f, 5.0f * s, 26.0f * s),
                                             near (rv::palette::textDim, 100));
                EXPECT_LT (end.bounds.getHeight(), 3.0f * s);
                EXPECT_GT (end.bounds.getY(), idle.bounds.getCentreY());
            }
            else
            {
                EXPECT_LT (idle.bounds.getRight(), left + 200.0f * s);
            }
        }
    }
}

TEST (HelpBarPaint, TenThousandCharactersOfHelpEndWithinTheBar)
{
    rv::HelpBar bar;
    const auto huge = juce::String::repeatedString ("x", 10000);
    // All three parts are too long at once, so the title alone has to be cut to the room there is.
    bar.show ({ huge, huge, huge });
    const auto render = paintBar (bar, 1.0f);
    const KeepIfFailed keep (render, "huge");
    const auto title = render.ink (near (rv::palette::amberLight));
    ASSERT_GT (title.pixels, 0);
    EXPECT_LE (title.bounds.getRight(), 952.0f - 28.0f + 1.0f);
    // A strip just beyond the end of the room at 924, with a wide tolerance so that faint edges of
    // letters count as well.
    EXPECT_EQ (render.ink (juce::Rectangle<float> (924.0f, 0.0f, 10.0f, 20.0f), near (rv::palette::amberLight, 60)).pixels, 0);
}

//==============================================================================
// In a real window on the virtual display.

/** The bar, counting its paints and its looks at the pointer. */
struct CountingBar : rv::HelpBar
{
    // Counts and then passes the call on, so the bar behaves as usual. JUCE calls both this and
    // the timer on the message thread, so plain ints are enough.
    void paint (juce::Graphics& g) override
    {
        ++paints;
        rv::HelpBar::paint (g);
    }
    void timerCallback() override
    {
        ++ticks;
        rv::HelpBar::timerCallback();
    }
    int paints = 0, ticks = 0;
};

/** An editor with a knob, a button and the bar. */
struct Editor : juce::Component
{
    Editor()
    {
        // Held by pointer, unlike the button and the bar, so that a test can delete it while the
        // pointer is still over it.
        knob = std::make_unique<juce::Slider> ("CUTOFF");
        knob->setRange (0.0, 100.0, 1.0);
        knob->setValue (25.0, juce::dontSendNotification);
        rv::setHelp (*knob, "Cutoff", "Filter cutoff frequency");
        addAndMakeVisible (*knob);
        knob->setBounds (20, 20, 120, 120);
        button.setBounds (200, 20, 120, 40);
        addAndMakeVisible (button);
        // 274 + 26 = 300: the bar fills the bottom edge of the 600 by 300 window that the tests
        // open.
        bar.setBounds (0, 274, 600, 26);
        bar.idleText = "random-playhead sampler";
        addAndMakeVisible (bar);
    }

    /** Moves the pointer and waits until JUCE has the component under it (which may take long
        on a loaded machine); then the bar has four of its 50 ms looks, 200 ms, to show the
        title, and its repaint is let through. */
    void moveTo (juce::Point<int> local, const std::function<bool (juce::Component*)>& isUnder, const juce::String& title)
    {
        // A motion that a round trip of JUCE's read into Xlib's queue waits there for the next X
        // event: a move by one pixel and back brings one.
        const auto target = localPointToGlobal (local);
        kit_testing::movePointer (target);
        // Up to 50 tries of 100 ms each, about five seconds at most, and none if the component is
        // already under the pointer. An odd nudge goes one pixel to the right and an even one goes
        // back to the target.
        for (int nudge = 1; nudge <= 50 && ! isUnder (underPointer()); ++nudge)
        {
            testsupport::pumpUntil ([&] { return isUnder (underPointer()); }, 100);
            if (! isUnder (underPointer()))
                kit_testing::movePointer (target.translated (nudge % 2, 0));
        }
        waitForTitle (title);
    }

    void waitForTitle (const juce::String& title)
    {
        const int start = bar.ticks;
        // The first look may come right after the start, so it takes a fifth to be sure that four
        // full intervals have passed. Running out of looks or time is not reported here; the
        // caller's check of the title does that.
        testsupport::pumpUntil ([&] { return bar.getTitle() == title || bar.ticks - start > 4; }, 5000);
        // Lets the repaint for the new title happen now, so that a caller who then sets paints to
        // zero does not count it.
        testsupport::pumpMessages (100);
    }

    static juce::Component* underPointer()
    {
        return juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    }

    std::unique_ptr<juce::Slider> knob;
    juce::TextButton button { "LFO RATE" };
    CountingBar bar;
};

/** The pointer is over this component itself. */
std::function<bool (juce::Component*)> exactly (juce::Component* component)
{
    // A null component is allowed and means that the pointer is over nothing of this program.
    return [component] (juce::Component* under) { return under == component; };
}

/** The pointer is over this component or one inside it. */
std::function<bool (juce::Component*)> inside (juce::Component* component)
{
    // Needed for the knob, since a slider has child components such as its text box that can be
    // the one under the pointer. Here the component itself must not be null.
    return [component] (juce::Component* under) { return under == component || component->isParentOf (under); };
}

TEST (HelpBarWindow, FollowsThePointerAndRestsWithoutRepainting)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    // Declared first and so released last, after the window has closed.
    const kit_testing::PointerLock pointer;
    Editor window;
    EXPECT_EQ (window.bar.getTimerInterval(), 50) << "it looks every 50 ms from its construction";
    // Far from the other tests' windows, which may be open on the same display at the same time.
    const kit_testing::DesktopWindow desktop (window, { 1900, 1700, 600, 300 });
    testsupport::pumpMessages (100);

    window.moveTo ({ 80, 80 }, inside (window.knob.get()), "Cutoff");
    EXPECT_EQ (window.bar.getTitle(), "Cutoff");
    EXPECT_EQ (window.bar.getValue(), "25");
    EXPECT_EQ (window.bar.getText(), "Filter cutoff frequency");

    // Reset only after moveTo has let the title's repaint through. The 500 ms that follow hold
    // about ten looks, and none of them may cause a paint.
    window.bar.paints = 0;
    testsupport::pumpMessages (500);
    EXPECT_EQ (window.bar.paints, 0) << "the pointer rests: nothing changes, nothing is painted";

    // The button has no help of its own: the title comes from its text and the sentence from the
    // dictionary. The empty value shows that the knob's 25 was cleared.
    window.moveTo ({ 260, 40 }, exactly (&window.button), "LFO Rate");
    EXPECT_EQ (window.bar.getTitle(), "LFO Rate");
    EXPECT_EQ (window.bar.getText(), "Speed of the LFO");
    EXPECT_EQ (window.bar.getValue(), "");

    // Over the bar itself, which never takes the mouse: the window's own background.
    window.moveTo ({ 300, 290 }, exactly (&window), "");
    EXPECT_EQ (window.bar.getTitle(), "");

    window.moveTo ({ 80, 80 }, inside (window.knob.get()), "Cutoff");
    // Stops the test if the title is not there, because an empty title after the deletion would
    // then prove nothing.
    ASSERT_EQ (window.bar.getTitle(), "Cutoff");
    window.knob.reset(); // deleted between two looks
    // The pointer does not move here, so the bar has to find out by its own timer that the
    // component it showed is gone.
    window.waitForTitle ("");
    EXPECT_EQ (window.bar.getTitle(), "");

    window.moveTo ({ -100, -100 }, exactly (nullptr), "");
    EXPECT_EQ (window.bar.getTitle(), "");
    window.bar.paints = 0;
    testsupport::pumpMessages (500);
    EXPECT_EQ (window.bar.paints, 0) << "outside the window: the idle text stays, nothing is painted";
}
TEST (HelpBarWindow, TheValueFollowsTheHostUnderAStillPointer)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    const kit_testing::PointerLock pointer;
    testsupport::FrameProcessor processor;
    auto& level = *processor.getParameter ("level");
    Editor window;
    // The attachment gives the slider the parameter's range, value and text, replacing the 0 to
    // 100 and the 25 set by Editor. It refers to both, so it is declared after them and destroyed
    // before them.
    const juce::SliderParameterAttachment attachment (level, *window.knob, nullptr);
    // Away from the display's pointer and the other tests' windows; the pointer comes through the
    // window, the display's own stays where it is.
    const kit_testing::DesktopWindow desktop (window, { 100, 1500, 600, 300 });

    struct Case
    {
        const char* what;
        std::function<void()> act;
        juce::String value;
    };
    // The expected texts are worked out while this array is built, before any act runs, so the
    // first is the starting value. The cases depend on their order: the pointer is placed once and
    // only the parameter moves after that. The host's changes come from another thread, as they
    // can in a real host, and join() makes sure the value is set before act returns.
    const Case cases[] = {
        { "the pointer comes to rest over the knob", [&] { kit_testing::DesktopWindow::hover (*window.knob, { 60, 60 }); },
          level.getCurrentValueAsText() },
        { "the host moves the value", [&] { std::thread ([&] { level.setValueNotifyingHost (0.8f); }).join(); }, level.getText (0.8f, 32) },
        { "and again", [&] { std::thread ([&] { level.setValueNotifyingHost (0.1f); }).join(); }, level.getText (0.1f, 32) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.act();
        // The change reaches the slider through the message thread and the bar at its next look,
        // so messages must be pumped before the value can appear.
        testsupport::pumpUntil ([&] { return window.bar.getValue() == c.value; }, 5000);
        EXPECT_EQ (window.bar.getTitle(), "Cutoff");
        EXPECT_EQ (window.bar.getValue(), c.value);
    }
}
} // namespace
