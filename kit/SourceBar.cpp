/*
 * Turns a list of item descriptions into a row of JUCE controls and sends their events back under
 * the item's name. The constructor makes the controls and resized() places them, measuring in
 * units of a fortieth of the bar's height. Items and controls are walked by the same index, so the
 * two vectors must keep equal length and order. The callbacks are looked up when an event fires,
 * so they can be set or changed after construction. A file drag toggles a highlight, and a drop is
 * passed on with the name of the item under the pointer.
 */
#include "kit/SourceBar.h"

#include "kit/ChoiceButtons.h"
#include "kit/ComponentProperties.h"
#include "kit/Fonts.h"
#include "kit/HelpBar.h"
#include "kit/IconButton.h"
#include "kit/PaintHelpers.h"
#include "kit/Palette.h"

#include <cmath>

namespace rv
{
namespace
{
enum Kind : int
{
    comboKind = 1,
    labelKind = 4,
    choiceKind = 5,
    toggleChoiceKind = 6,
    badgeKind = 7,
    spacerKind = 11,
    iconKind = 13
};

// Layout lengths are in units; multiplying by height / 40 gives pixels.
constexpr double barUnits = 40.0;
constexpr double edgeUnits = 8.0;
constexpr double gapUnits = 4.0;

// A width that is zero, negative, infinite or not a number marks the item as flexible: it shares
// the room the fixed items leave.
bool hasFixedWidth (const layout::SourceItem& item)
{
    return std::isfinite (item.width) && item.width > 0.0f;
}

IconButton::Icon iconFor (const juce::String& text)
{
    if (text == "dice")
        return IconButton::dice;
    if (text == "close")
        return IconButton::close;
    if (text == "folder")
        return IconButton::folder;
    // Any other text gives the plus icon.
    return IconButton::plus;
}

std::unique_ptr<juce::Label> makeLabel (const layout::SourceItem& item, juce::Justification justification)
{
    auto label = std::make_unique<juce::Label> (item.name, item.text);
    label->setJustificationType (justification);
    // Clicks on a label pass through to the bar behind it.
    label->setInterceptsMouseClicks (false, false);
    return label;
}

// Only the dice and close icons have a help sentence of their own; other controls show their item
// text as the title with an empty sentence.
void setHelpOf (juce::Component& control, const layout::SourceItem& item)
{
    if (item.kind == iconKind && item.text == "dice")
        setHelp (control, "Random source", "A random sample for this slot; the parameters stay");
    else if (item.kind == iconKind && item.text == "close")
        setHelp (control, "Empty", "Empty this slot: no sample, silence");
    else
        setHelp (control, item.text, {});
}
} // namespace

SourceBar::SourceBar (std::vector<layout::SourceItem> sourceItems) : items (std::move (sourceItems))
{
    controls.reserve (items.size());
    for (const auto& item : items)
    {
        auto control = makeControl (item);
        if (control != nullptr)
        {
            control->setName (item.name);
            setHelpOf (*control, item);
            addAndMakeVisible (*control);
        }
        // A spacer's null is stored as well, to keep the controls at their items' indexes.
        controls.push_back (std::move (control));
    }
}

SourceBar::~SourceBar()
{
    // Takes the controls down while the callbacks they reach through this bar still exist.
    controls.clear();
}

std::unique_ptr<juce::Component> SourceBar::makeControl (const layout::SourceItem& item)
{
    // The name is captured by value, so the handlers do not depend on the item reference passed
    // in.
    const auto name = item.name;
    const auto command = [this, name] {
        if (onCommand)
            onCommand (name);
    };
    const auto choice = [this, name] (int index) {
        if (onChoice)
            onChoice (name, index);
    };

    switch (item.kind)
    {
        case spacerKind:
            return nullptr;

        case comboKind:
            if (! item.choices.isEmpty())
            {
                auto combo = std::make_unique<juce::ComboBox>();
                // Combo box ids start at 1 because JUCE keeps 0 for "nothing selected"; the
                // handler subtracts 1 again, so the third choice, id 3, is reported as index 2.
                // The raw pointer in the handler is valid because the combo box owns the handler.
                combo->addItemList (item.choices, 1);
                combo->setTextWhenNothingSelected (item.text);
                combo->getProperties().set (property::boxed, true);
                combo->onChange = [box = combo.get(), choice] { choice (box->getSelectedId() - 1); };
                return combo;
            }
            // Without choices the item leaves the switch and becomes a text button, like the
            // unlisted kinds.
            break;

        case labelKind:
            return makeLabel (item, juce::Justification::centredLeft);

        case badgeKind:
        {
            auto badge = makeLabel (item, juce::Justification::centred);
            // A negative colour index falls back to the first accent. Text on a light accent is
            // dark, on a dark one light, to stay readable.
            const auto background = accentColour (juce::jmax (item.colour, 0));
            badge->setColour (juce::Label::backgroundColourId, background);
            badge->setColour (juce::Label::textColourId,
                              background.getPerceivedBrightness() > 0.55f ? juce::Colour (0xff111215u) : palette::text);
            return badge;
        }

        case choiceKind:
        case toggleChoiceKind:
        {
            auto row = std::make_unique<ChoiceButtons> (item.choices, item.kind == toggleChoiceKind);
            // The second argument is dropped: a toggle row reports which choice was clicked, not
            // its new state.
            row->onChoiceClicked = [choice] (int index, bool) { choice (index); };
            return row;
        }

        case iconKind:
        {
            auto button = std::make_unique<IconButton> (item.name, iconFor (item.text));
            button->onClick = command;
            return button;
        }

        default:
            break;
    }

    auto button = std::make_unique<juce::TextButton> (item.name);
    button->setButtonText (item.text);
    button->onClick = command;
    return button;
}

juce::Component* SourceBar::find (const juce::String& name) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name)
            return controls[i].get();
    return nullptr;
}

// An unknown name or a spacer gives a null control; every cast then fails and nothing happens.
void SourceBar::setText (const juce::String& name, const juce::String& text)
{
    auto* control = find (name);
    if (auto* button = dynamic_cast<juce::Button*> (control))
        button->setButtonText (text);
    else if (auto* label = dynamic_cast<juce::Label*> (control))
        label->setText (text, juce::dontSendNotification);
    else if (auto* combo = dynamic_cast<juce::ComboBox*> (control))
        combo->setText (text, juce::dontSendNotification);
}

// Places the items from left to right, 8 units in from each end and 4 apart. At 600 x 40 pixels
// with widths 100, flexible and 100, the fixed part is 2 * 4 + 200 = 208, the flexible item gets
// 600 - 16 - 208 = 376, and the items span 8..108, 112..488 and 492..592.
void SourceBar::resized()
{
    const int n = (int) items.size();
    if (getHeight() < 1 || n == 0)
        return;

    const double s = getHeight() / barUnits;
    double fixed = gapUnits * (n - 1);
    int flexibleItems = 0;
    for (const auto& item : items)
    {
        if (hasFixedWidth (item))
            fixed += item.width;
        else
            ++flexibleItems;
    }
    // With no flexible item the divisor is 1, which avoids a division by zero; the result is then
    // unused.
    const double flexibleWidth = (getWidth() / s - 2.0 * edgeUnits - fixed) / juce::jmax (flexibleItems, 1);

    double x = edgeUnits;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        const double w = hasFixedWidth (item) ? (double) item.width : flexibleWidth;
        if (auto* control = controls[i].get())
        {
            // Badges are 16 units high and the rest 24; both are centred, so they start 12 and 8
            // units down.
            const double ch = item.kind == badgeKind ? 16.0 : 24.0;
            const int left = juce::roundToInt (x * s);
            // The width is the difference of two rounded edges rather than a rounded width, so
            // rounding errors do not add up along the bar.
            control->setBounds (left, juce::roundToInt ((barUnits - ch) * 0.5 * s), juce::roundToInt ((x + w) * s) - left,
                                juce::roundToInt (ch * s));
            // The font size depends on the bar's height, so it is set anew on each layout.
            if (auto* label = dynamic_cast<juce::Label*> (control))
                label->setFont (makeFont (regularTypeface(), (float) ((item.kind == badgeKind ? 10.5 : 12.0) * s),
                                          juce::Font::plain));
        }
        // Spacers advance the position too, which is how they leave their hole.
        x += w + gapUnits;
    }
}

void SourceBar::paint (juce::Graphics& g)
{
    const float s = (float) getHeight() / (float) barUnits;
    const auto bounds = getLocalBounds().toFloat();
    paintPanel (g, bounds, {}, s);

    if (dragOver)
    {
        // Inset by one unit so that the 1.5-unit stroke, 0.75 to either side of the outline, stays
        // inside the bar. The size is kept from going negative in a tiny bar.
        const juce::Rectangle<float> outline (bounds.getX() + s, bounds.getY() + s, juce::jmax (bounds.getWidth() - 2.0f * s, 0.0f),
                                              juce::jmax (bounds.getHeight() - 2.0f * s, 0.0f));
        g.setColour (accentColour (0));
        g.drawRoundedRectangle (outline, 4.0f * s, 1.5f * s);
    }
}

bool SourceBar::isInterestedInFileDrag (const juce::StringArray& files)
{
    // A set predicate decides alone, even when onFilesDropped is empty.
    if (acceptsFiles)
        return acceptsFiles (files);
    return onFilesDropped != nullptr;
}

void SourceBar::fileDragEnter (const juce::StringArray&, int, int)
{
    dragOver = true;
    repaint();
}

void SourceBar::fileDragExit (const juce::StringArray&)
{
    dragOver = false;
    repaint();
}

// The point is in the bar's own coordinates, like the controls' bounds. Gaps, margins and spacers
// give an empty name.
juce::String SourceBar::itemAt (juce::Point<int> point) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (controls[i] != nullptr && controls[i]->getBounds().contains (point))
            return items[i].name;
    return {};
}

void SourceBar::filesDropped (const juce::StringArray& files, int x, int y)
{
    // The drop ends the highlight here, before the callback runs.
    dragOver = false;
    const auto target = itemAt ({ x, y });
    if (onFilesDropped)
        onFilesDropped (files, target);
    repaint();
}
} // namespace rv
