// The source bar: the controls its items make, their places as the bar scales, the callbacks by
// item name, and bars made of odd items.
#include "Render.h"
#include "editors/vantrel/VantrelLayout.h"
#include "kit/ChoiceButtons.h"
#include "kit/ComponentProperties.h"
#include "kit/Fonts.h"
#include "kit/IconButton.h"
#include "kit/LookAndFeel.h"
#include "kit/Palette.h"
#include "kit/SourceBar.h"
#include "tests/MessagePump.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
using Item = rv::layout::SourceItem;

// The kinds, as the tests below show them: 1 a menu, 3 a text button, 4 a label, 5 a row of
// choices, 6 a row of toggles, 7 a badge, 11 a spacer, 13 an icon button. A width of 0 is flexible
// and takes what the others leave.
Item item (const char* name, const char* text, int kind, float width = 40.0f, juce::StringArray choices = {}, int colour = -1)
{
    return { name, text, kind, width, 60, std::move (choices), colour };
}

/** What the callbacks of a bar reported, in order. */
struct Reports
{
    // The callbacks capture this, so the object must stay where it is while the bar can still
    // report. Both write to one list, which keeps the order between commands and choices.
    explicit Reports (rv::SourceBar& bar)
    {
        bar.onCommand = [this] (const juce::String& name) { seen.add ("command " + name); };
        bar.onChoice = [this] (const juce::String& name, int index) { seen.add ("choice " + name + " " + juce::String (index)); };
    }
    juce::StringArray seen;
};

/** Whether the component or any of its children take mouse clicks. */
bool takesClicks (const juce::Component& component)
{
    // JUCE fills in both flags by reference, one for the component's own clicks and one for its
    // children's. A control counts as inert when both are off.
    bool self = false, children = false;
    component.getInterceptsMouseClicks (self, children);
    return self || children;
}

void click (juce::Component* control)
{
    // A failure here leaves the helper, not the calling test. It also catches a null control, as
    // the cast of a null pointer is null, and so guards the static cast below.
    ASSERT_NE (dynamic_cast<juce::Button*> (control), nullptr);
    static_cast<juce::Button*> (control)->triggerClick();
    testsupport::drainMessages();
}

//==============================================================================
TEST (SourceBar, TheProductsItemsTakeTheirPlacesAndDoubleWithTheBar)
{
    struct Place
    {
        const char* name;
        int x, width;
    };
    // Places at a bar height of 40, with margins of 8 and gaps of 4: source-choice ends at 8 + 132
    // = 140, so load starts at 144, and hint ends at 692 + 228 = 920, 8 short of the bar's 928.
    const Place places[] = {
        { "source-choice", 8, 132 }, { "load", 144, 52 }, { "prev", 200, 24 }, { "name", 228, 200 },
        { "next", 432, 24 },         { "clear", 460, 24 }, { "info", 488, 200 }, { "hint", 692, 228 },
    };
    for (const int scale : { 1, 2 })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        rv::SourceBar bar (vantrel::sourceItems());
        bar.setBounds (0, 0, 928 * scale, 40 * scale);
        for (const auto& place : places)
        {
            auto* control = bar.find (place.name);
            ASSERT_NE (control, nullptr) << place.name;
            EXPECT_EQ (control->getBounds(), juce::Rectangle<int> (place.x, 8, place.width, 24) * scale) << place.name;
            EXPECT_EQ (control->getName(), place.name);
        }
    }
}

TEST (SourceBar, EachKindMakesItsControl)
{
    rv::SourceBar bar ({
        item ("menu", "Pick", 1, 80.0f, { "one", "two" }),
        item ("bare-menu", "Bare", 1),
        item ("text", "Hello", 4),
        item ("row", "Row", 5, 80.0f, { "a", "b" }),
        item ("toggles", "Toggles", 6, 80.0f, { "a", "b" }),
        item ("badge", "New", 7),
        item ("gap", "gap", 11),
        item ("icon", "dice", 13),
        item ("plain", "Go", 3),
    });

    auto* menu = dynamic_cast<juce::ComboBox*> (bar.find ("menu"));
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (menu->getNumItems(), 2);
    // Entry ids are the choice index plus one, because JUCE keeps id 0 for no selection.
    EXPECT_EQ (menu->getItemId (0), 1);
    EXPECT_EQ (menu->getItemText (1), "two");
    EXPECT_EQ (menu->getSelectedId(), 0);
    EXPECT_EQ (menu->getTextWhenNothingSelected(), "Pick");
    EXPECT_TRUE ((bool) menu->getProperties()[rv::property::boxed]);

    auto* bare = dynamic_cast<juce::TextButton*> (bar.find ("bare-menu"));
    ASSERT_NE (bare, nullptr) << "a menu without choices is a text button";
    EXPECT_EQ (bare->getButtonText(), "Bare");

    auto* label = dynamic_cast<juce::Label*> (bar.find ("text"));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getText(), "Hello");
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centredLeft);
    // A label must let the mouse through to the bar, which is how a file dropped on it still finds
    // its item.
    EXPECT_FALSE (takesClicks (*label));

    auto* row = dynamic_cast<rv::ChoiceButtons*> (bar.find ("row"));
    ASSERT_NE (row, nullptr);
    EXPECT_TRUE (row->getButton (0)->getToggleState()) << "the first choice is selected";
    auto* toggles = dynamic_cast<rv::ChoiceButtons*> (bar.find ("toggles"));
    ASSERT_NE (toggles, nullptr);
    EXPECT_FALSE (toggles->getButton (0)->getToggleState()) << "manual: nothing lit";

    auto* badge = dynamic_cast<juce::Label*> (bar.find ("badge"));
    ASSERT_NE (badge, nullptr);
    EXPECT_EQ (badge->getJustificationType(), juce::Justification::centred);

    EXPECT_NE (dynamic_cast<rv::IconButton*> (bar.find ("icon")), nullptr);
    auto* plain = dynamic_cast<juce::TextButton*> (bar.find ("plain"));
    ASSERT_NE (plain, nullptr);
    EXPECT_EQ (plain->getButtonText(), "Go");

    EXPECT_EQ (bar.find ("gap"), nullptr);
    EXPECT_EQ (bar.find ("nothing"), nullptr);
    EXPECT_EQ (bar.getNumChildComponents(), 8) << "everything but the spacer is a visible child";
    for (auto* child : bar.getChildren())
        EXPECT_TRUE (child->isVisible()) << child->getName();
}

TEST (SourceBar, ASpacerKeepsItsWidthButHasNoControl)
{
    rv::SourceBar bar ({ item ("a", "A", 3, 50.0f), item ("gap", "gap", 11, 30.0f), item ("b", "B", 3, 50.0f),
                         item ("rest", "", 4, 0.0f) });
    bar.setBounds (0, 0, 300, 40);
    // The margin, a, a gap, the spacer and a second gap: b starts at 96. The spacer has a gap on
    // both sides, as a control would.
    EXPECT_EQ (bar.find ("b")->getX(), 8 + 50 + 4 + 30 + 4);
    // rest has width 0, so it fills the bar from 96 + 50 + 4 = 150 to the right margin at 292,
    // which makes it 142 wide.
    EXPECT_EQ (bar.find ("rest")->getBounds(), juce::Rectangle<int> (150, 8, 300 - 8 - 150, 24));
    EXPECT_EQ (bar.find ("gap"), nullptr);
    bar.setText ("gap", "text"); // nothing to set
}

TEST (SourceBar, LabelsAndBadgesUseArchivoRegularAtTheirSizeAndBadgesAreShorter)
{
    for (const int scale : { 1, 2 })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        rv::SourceBar bar ({ item ("text", "Hello", 4, 100.0f), item ("badge", "New", 7, 40.0f) });
        bar.setBounds (0, 0, 400 * scale, 40 * scale);
        auto* label = dynamic_cast<juce::Label*> (bar.find ("text"));
        auto* badge = dynamic_cast<juce::Label*> (bar.find ("badge"));
        ASSERT_NE (label, nullptr);
        ASSERT_NE (badge, nullptr);
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), 12.0f * (float) scale);
        EXPECT_FLOAT_EQ (badge->getFont().getHeight(), 10.5f * (float) scale);
        // Typefaces are compared by pointer, so the bar must use the shared one, not an equal
        // copy.
        EXPECT_EQ (label->getFont().getTypefacePtr(), rv::regularTypeface());
        EXPECT_EQ (badge->getFont().getTypefacePtr(), rv::regularTypeface());
        // The badge starts after the margin, the label and a gap, 8 + 100 + 4 = 112. It is inset
        // by 4 above and below within the row of 24, hence y 12 and height 16.
        EXPECT_EQ (badge->getBounds(), juce::Rectangle<int> (112, 12, 40, 16) * scale);
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (8, 8, 100, 24) * scale);
    }
}

TEST (SourceBar, PlacesRoundToEvenAtOddHeights)
{
    // s = 0.75: a's right edge at 10 units is 7.5 pixels, b's left edge at 14 units 10.5; both
    // go to the even neighbour.
    rv::SourceBar bar ({ item ("a", "A", 3, 2.0f), item ("b", "B", 3, 6.0f) });
    bar.setBounds (0, 0, 200, 30);
    // a runs from 6 to 8 and b from 10 to 15, as 20 * 0.75 is exact. The widths follow from the
    // rounded edges: rounding b's own 4.5 to even would give 4 instead of 5. Rounding halves up
    // would move b to 11.
    EXPECT_EQ (bar.find ("a")->getBounds(), juce::Rectangle<int> (6, 6, 2, 18));
    EXPECT_EQ (bar.find ("b")->getBounds(), juce::Rectangle<int> (10, 6, 5, 18));
}

TEST (SourceBar, BadgesTakeTheirAccentAndDarkTextOnEveryAccent)
{
    struct Case
    {
        int colour, accent;
    };
    // Negative colours fall back to accent 0, and 6 gives that colour too. INT_MIN and INT_MAX are
    // the ends of the range: the first counts as negative, the second is compared with what
    // accentColour gives for the same number.
    const Case cases[] = { { -3, 0 }, { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 5, 5 }, { 6, 0 }, { INT_MIN, 0 }, { INT_MAX, INT_MAX } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.colour);
        rv::SourceBar bar ({ item ("badge", "New", 7, 40.0f, {}, c.colour) });
        auto* badge = bar.find ("badge");
        ASSERT_NE (badge, nullptr);
        EXPECT_EQ (badge->findColour (juce::Label::backgroundColourId), rv::accentColour (c.accent));
        EXPECT_EQ (badge->findColour (juce::Label::textColourId), juce::Colour (0xff111215u));
        EXPECT_FALSE (takesClicks (*badge));
    }
}

TEST (SourceBar, IconButtonsTakeTheirGlyphAndHelpFromTheirText)
{
    struct Case
    {
        const char* text;
        rv::IconButton::Icon icon;
        const char* title;
        const char* sentence;
    };
    // The text picks the glyph, with plus for one that isn't known, the empty text included. dice
    // and close also bring a title and a sentence of their own; folder has a glyph but no help, so
    // its text becomes the title.
    const Case cases[] = {
        { "dice", rv::IconButton::dice, "Random source", "A random sample for this slot; the parameters stay" },
        { "close", rv::IconButton::close, "Empty", "Empty this slot: no sample, silence" },
        { "folder", rv::IconButton::folder, "folder", "" },
        { "anything", rv::IconButton::plus, "anything", "" },
        { "", rv::IconButton::plus, "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        rv::SourceBar bar ({ item ("icon", c.text, 13) });
        auto* icon = dynamic_cast<rv::IconButton*> (bar.find ("icon"));
        ASSERT_NE (icon, nullptr);
        EXPECT_EQ (icon->icon, c.icon);
        EXPECT_EQ (icon->getProperties()[rv::property::helpName].toString(), c.title);
        EXPECT_EQ (icon->getProperties()[rv::property::helpText].toString(), c.sentence);
    }

    // Other controls are titled by their text, with an empty sentence, even "dice" on a text button.
    rv::SourceBar bar ({ item ("load", "dice", 3), item ("text", "Hello", 4) });
    for (const auto& [name, title] : { std::pair ("load", "dice"), std::pair ("text", "Hello") })
    {
        auto& properties = bar.find (name)->getProperties();
        EXPECT_EQ (properties[rv::property::helpName].toString(), title);
        // A missing property would read as an empty string too, so its presence is checked
        // separately.
        EXPECT_TRUE (properties.contains (rv::property::helpText));
        EXPECT_EQ (properties[rv::property::helpText].toString(), "");
    }
}

TEST (SourceBar, ClicksAndChoicesAreReportedByItemName)
{
    rv::SourceBar bar ({ item ("menu", "Pick", 1, 80.0f, { "one", "two" }), item ("row", "Row", 5, 80.0f, { "a", "b", "c" }),
                         item ("toggles", "T", 6, 80.0f, { "a", "b" }), item ("icon", "dice", 13), item ("go", "Go", 8) });
    Reports reports (bar);

    // Item id 2 is the second entry, reported as index 1 since choices count from 0.
    static_cast<juce::ComboBox*> (bar.find ("menu"))->setSelectedId (2);
    testsupport::drainMessages(); // a combo box reports its change asynchronously
    auto* row = static_cast<rv::ChoiceButtons*> (bar.find ("row"));
    click (row->getButton (2));
    auto* toggles = static_cast<rv::ChoiceButtons*> (bar.find ("toggles"));
    click (toggles->getButton (1));
    click (toggles->getButton (1));
    click (bar.find ("icon"));
    click (bar.find ("go"));

    // The reports come in the order of the actions. The toggles report the index clicked, not the
    // new state, so switching on and off gives the same line twice.
    EXPECT_EQ (reports.seen, juce::StringArray ({ "choice menu 1", "choice row 2", "choice toggles 1", "choice toggles 1",
                                                  "command icon", "command go" }));
    EXPECT_TRUE (row->getButton (2)->getToggleState());
    EXPECT_FALSE (toggles->getButton (1)->getToggleState()) << "toggled on and off again";

    // Without callbacks nothing is reported and nothing fails.
    bar.onCommand = nullptr;
    bar.onChoice = nullptr;
    click (bar.find ("go"));
    click (row->getButton (0));
    EXPECT_EQ (reports.seen.size(), 6);
}

TEST (SourceBar, SetTextReachesButtonsLabelsAndMenusWithoutNotifying)
{
    rv::SourceBar bar ({ item ("name", "Sample", 10), item ("info", "", 4), item ("menu", "Pick", 1, 80.0f, { "one", "two" }),
                         item ("icon", "close", 13), item ("row", "Row", 5, 80.0f, { "a", "b" }) });
    Reports reports (bar);
    bar.setText ("name", "kick.wav");
    bar.setText ("info", "1.5 s");
    bar.setText ("menu", "two");
    bar.setText ("nothing", "x");
    bar.setText ("row", "x");
    testsupport::drainMessages();

    EXPECT_EQ (static_cast<juce::Button*> (bar.find ("name"))->getButtonText(), "kick.wav");
    EXPECT_EQ (static_cast<juce::Label*> (bar.find ("info"))->getText(), "1.5 s");
    auto* menu = static_cast<juce::ComboBox*> (bar.find ("menu"));
    EXPECT_EQ (menu->getSelectedId(), 2) << "the entry of that text is selected";
    // Text that matches no entry clears the selection but is still shown, so the id goes back to 0
    // while the text can be read back.
    bar.setText ("menu", "none of them");
    EXPECT_EQ (menu->getSelectedId(), 0);
    EXPECT_EQ (menu->getText(), "none of them");
    // A combo box notifies asynchronously, so an empty list proves something only after the queue
    // is drained.
    testsupport::drainMessages();
    EXPECT_TRUE (reports.seen.isEmpty());
}

TEST (SourceBar, NothingIsLaidOutAtHeightZero)
{
    rv::SourceBar bar (vantrel::sourceItems());
    // A height of 0 would mean a scale of 0. The bar skips the layout then, so the children keep
    // the empty bounds they were made with.
    bar.setBounds (0, 0, 928, 0);
    for (auto* child : bar.getChildren())
        EXPECT_EQ (child->getBounds(), juce::Rectangle<int>()) << child->getName();

    bar.setBounds (0, 0, 928, 40);
    // After a real layout at scale 1, a height of 0 must leave the places alone even though the
    // width has doubled; collapsing them would fail here.
    bar.setBounds (0, 0, 1856, 0);
    EXPECT_EQ (bar.find ("hint")->getBounds(), juce::Rectangle<int> (692, 8, 228, 24)) << "the last places stay";
    EXPECT_EQ (bar.find ("load")->getBounds(), juce::Rectangle<int> (144, 8, 52, 24));
}

TEST (SourceBar, OddBarsBuildLayOutAndPaint)
{
    const juce::String longText = juce::String::repeatedString ("w", 10000);
    // No items; two with one name; empty names, texts and choices; texts of 10,000 letters in
    // flexible widths; and unknown kinds with a negative and a NaN width, next to an infinite
    // width and a choice row without choices.
    std::vector<std::vector<Item>> bars = {
        {},
        { item ("twin", "first", 3), item ("twin", "second", 4) },
        { item ("", "", 3), item ("", "", 1, 40.0f, { "" }), item ("", "", 7, 40.0f, {}, INT_MIN) },
        { item ("long", longText.toRawUTF8(), 4, 0.0f), item ("longer", longText.toRawUTF8(), 10, 0.0f),
          item ("badge", longText.toRawUTF8(), 7, 0.0f, {}, INT_MAX) },
        { item ("odd", "x", 99, -5.0f), item ("nan", "y", -1, std::numeric_limits<float>::quiet_NaN()),
          item ("inf", "z", 3, std::numeric_limits<float>::infinity()), item ("no-choices", "w", 5, 40.0f) },
    };
    rv::LookAndFeel look;
    for (size_t i = 0; i < bars.size(); ++i)
    {
        SCOPED_TRACE ("bar " + juce::String ((int) i));
        rv::SourceBar bar (bars[i]);
        bar.setLookAndFeel (&look);
        // The normal size, a bar narrower than its two margins of 8, no width at a height of 1,
        // and double height.
        for (const auto& size : { juce::Point<int> (928, 40), juce::Point<int> (10, 40), juce::Point<int> (0, 1), juce::Point<int> (928, 80) })
        {
            bar.setSize (size.x, size.y);
            kit_testing::Render::snapshot (bar, 1.0f);
            kit_testing::Render::snapshot (bar, 2.0f);
        }
        bar.setLookAndFeel (nullptr);
    }

    rv::SourceBar twins ({ item ("twin", "first", 3), item ("twin", "second", 4) });
    EXPECT_EQ (static_cast<juce::Button*> (twins.find ("twin"))->getButtonText(), "first") << "find gives the first";
    twins.setText ("twin", "changed");
    // Children are in item order, so index 1 is the second twin. setText changed the first alone,
    // which leaves the second out of reach by name.
    EXPECT_EQ (static_cast<juce::Label*> (twins.getChildComponent (1))->getText(), "second");

    rv::SourceBar flexible ({ item ("inf", "z", 3, std::numeric_limits<float>::infinity()), item ("b", "B", 3, 20.0f) });
    flexible.setBounds (0, 0, 100, 40);
    // The flexible item gets what remains of 100 after two margins, one gap and b: 60, from 8 to
    // 68.
    EXPECT_EQ (flexible.find ("inf")->getBounds(), juce::Rectangle<int> (8, 8, 100 - 16 - 4 - 20, 24))
        << "a width that is not finite counts as flexible";
}
} // namespace
