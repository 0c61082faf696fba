/*
 * Shows help for whatever lies under the pointer. Every 50 ms timerCallback passes the component
 * under the mouse to helpFor, which climbs its parents for a title, a sentence and a value; show
 * stores the result and repaints if it changed. paint then lays the parts out from left to right,
 * each taking its width from the room the previous ones left.
 */
#include "kit/HelpBar.h"

#include "kit/ComponentProperties.h"
#include "kit/Fonts.h"
#include "kit/HelpDictionary.h"
#include "kit/Palette.h"
#include "kit/ThemeHelpers.h"

namespace rv
{
void setHelp (juce::Component& component, const juce::String& name, const juce::String& text)
{
    component.getProperties().set (property::helpName, name);
    component.getProperties().set (property::helpText, text);
}

namespace
{
/** From the component up to the parent (left out), nearest first. */
template <typename Visit>
void walkUp (juce::Component* from, const juce::Component* parent, Visit&& visit)
{
    // The walk ends at the first component for which the visitor returns false.
    for (auto* r = from; r != nullptr && r != parent; r = r->getParentComponent())
        if (! visit (*r))
            return;
}

// Empty for anything but a button, which makes helpFor use the tooltip itself as the title.
juce::String buttonText (const juce::Component& component)
{
    if (auto* button = dynamic_cast<const juce::Button*> (&component))
        return button->getButtonText();
    return {};
}
} // namespace

HelpContent helpFor (juce::Component* underPointer, juce::Component* parent)
{
    // isParentOf does not count the component itself, hence the separate equality test. For a
    // component outside the parent, walkUp would never meet its stopping point and would climb to
    // the top of the window.
    if (underPointer == nullptr || parent == nullptr || ! (underPointer == parent || parent->isParentOf (underPointer)))
        return {};

    juce::String name, text, value;
    juce::Slider* slider = nullptr;
    // The slider is noted before the help is looked up, because finding help ends the walk. A
    // child without help inside a slider that has it thus still yields the slider's value, while a
    // slider above the component that gave the help is not reached.
    walkUp (underPointer, parent, [&] (juce::Component& r) {
        if (slider == nullptr)
            slider = dynamic_cast<juce::Slider*> (&r);
        const auto& properties = r.getProperties();
        // Only the presence of the name counts: an empty name still ends the walk and keeps its
        // text, and the title is then sought further down.
        if (properties.contains (property::helpName))
        {
            name = properties[property::helpName].toString();
            text = properties[property::helpText].toString();
            return false;
        }
        if (auto* client = dynamic_cast<juce::TooltipClient*> (&r))
        {
            const auto tooltip = client->getTooltip();
            if (tooltip.isNotEmpty())
            {
                name = r.getName().isNotEmpty() ? r.getName() : buttonText (r);
                text = tooltip;
                // With no name to show, the tooltip moves up to the title and the text is cleared,
                // so the same words do not appear twice.
                if (name.isEmpty())
                {
                    name = tooltip;
                    text = {};
                }
                return false;
            }
        }
        return true;
    });

    if (slider != nullptr)
    {
        if (name.isEmpty())
            name = slider->getName();
        value = slider->getTextFromValue (slider->getValue());
    }

    if (name.isEmpty())
    {
        // Starts again from the component under the pointer, since the first walk may have passed
        // buttons and combo boxes without help. A button with neither text nor name lets the walk
        // go on; a combo box ends it, as "Choice" stands in for a missing name.
        walkUp (underPointer, parent, [&] (juce::Component& r) {
            if (auto* button = dynamic_cast<juce::Button*> (&r))
            {
                name = button->getButtonText().isNotEmpty() ? button->getButtonText() : button->getName();
            }
            else if (auto* combo = dynamic_cast<juce::ComboBox*> (&r))
            {
                name = combo->getName().isNotEmpty() ? combo->getName() : juce::String ("Choice");
                value = combo->getText();
            }
            return name.isEmpty();
        });
    }

    // The dictionary is searched with the prettified title, so this must come first. A sentence
    // found above is kept.
    name = prettifyName (name);
    if (text.isEmpty() && name.isNotEmpty())
        text = dictionarySentence (name);
    return { name, text, value };
}

void paintGrip (juce::Graphics& g, float right, float bottom, float s)
{
    g.setColour (palette::textDim.withAlpha ((juce::uint8) 0x99));
    for (int i = 0; i < 3; ++i)
    {
        // At scale 1 the offsets are 5, 9 and 13, so the longest line runs from (right - 13,
        // bottom - 3) to (right - 3, bottom - 13).
        const float a = (5.0f + 4.0f * (float) i) * s;
        g.drawLine (right - a, bottom - 3.0f * s, right - 3.0f * s, bottom - a, juce::jmax (1.3f * s, 1.0f));
    }
}

HelpBar::HelpBar()
{
    // The bar is skipped when the component under the mouse is sought, so clicks and help go to
    // what lies beneath it.
    setInterceptsMouseClicks (false, false);
    startTimer (50);
}

HelpBar::~HelpBar()
{
    stopTimer();
}

void HelpBar::timerCallback()
{
    const auto& sources = juce::Desktop::getInstance().getMouseSources();
    const juce::MouseInputSource* pointer = nullptr;
    // The first real mouse wins; without one, the first source of another kind, such as touch, is
    // used.
    for (const auto& source : sources)
    {
        if (source.isMouse())
        {
            pointer = &source;
            break;
        }
    }
    if (pointer == nullptr && ! sources.isEmpty())
        pointer = &sources.getReference (0);

    show (helpFor (pointer != nullptr ? pointer->getComponentUnderMouse() : nullptr, getParentComponent()));
}

void HelpBar::show (const HelpContent& content)
{
    // Ticks that find the same content cost no repaint. The value is compared too, so a slider
    // turned under the pointer updates the bar. A change of idleText or scale is not noticed here.
    if (content != shown)
    {
        shown = content;
        repaint();
    }
}

void HelpBar::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float s = scale;

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x8C));
    g.fillRect (getLocalBounds());
    g.setColour (palette::amberLight.withAlpha ((juce::uint8) 0x1F));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, juce::jmax (0.75f * s, 1.0f)));

    // The badge is 14 units wide unless the bar is low: at scale 1 a height of 30 gives 14, a
    // height of 20 gives 11.
    const float d = juce::jmin (14.0f * s, 0.55f * h);
    const juce::Rectangle<float> badge (14.0f * s, h / 2.0f - d / 2.0f, d, d);
    g.setColour (palette::textDim);
    g.fillEllipse (badge);
    g.setColour (palette::ink);
    g.setFont (makeFont (mediumTypeface(), 0.78f * d, juce::Font::plain));
    g.drawText ("i", badge, juce::Justification::centred, false);

    {
        // The saved state ends with this block, so the cut-out for the resizer affects the grip
        // but not the text drawn later.
        const juce::Graphics::ScopedSaveState keep (g);
        if (auto* parent = getParentComponent())
            for (auto* sibling : parent->getChildren())
                if (sibling->isVisible() && dynamic_cast<juce::ResizableCornerComponent*> (sibling) != nullptr)
                    g.excludeClipRegion (sibling->getBounds() - getPosition());
        paintGrip (g, w, h, s);
    }

    const float left = 14.0f * s + d + 10.0f * s;
    // The 28 units keep the text clear of the grip. At scale 1, a width of 600 and a badge of 14,
    // left is 38 and room is 534.
    float room = juce::jmax (juce::jmax (w - left, 0.0f) - 28.0f * s, 0.0f);
    const auto sentenceFont = makeFont (regularTypeface(), juce::jmin (h / 2.0f, 12.5f * s), juce::Font::plain);

    const auto drawIn = [&] (const juce::String& text, juce::Colour colour, const juce::Font& font, float x, float width,
                             bool ellipsis) {
        g.setColour (colour);
        g.setFont (font);
        g.drawText (text, juce::Rectangle<float> (x, 0.0f, width, h), juce::Justification::centredLeft, ellipsis);
    };

    if (shown.title.isEmpty())
    {
        drawIn (idleText, palette::textDim, sentenceFont, left, room, true);
        return;
    }

    const auto titleFont = makeFont (mediumTypeface(), sentenceFont.getHeight(), juce::Font::plain);
    float x = left;
    // Widths are capped at room before they get here and the gap is capped below, so room never
    // drops under 0. A title 60 wide with a gap of 10 takes x from 38 to 108 and room from 534 to
    // 464.
    const auto advance = [&] (float width, float gap) {
        x += width;
        room -= width;
        const float step = juce::jmin (room, gap);
        x += step;
        room -= step;
    };

    const float tw = juce::jmin (room, titleFont.getStringWidthFloat (shown.title) + 2.0f);
    drawIn (shown.title, palette::amberLight, titleFont, x, tw, false);
    advance (tw, 10.0f * s);

    if (shown.value.isNotEmpty())
    {
        const float vw = juce::jmin (room, titleFont.getStringWidthFloat (shown.value) + 2.0f);
        drawIn (shown.value, palette::text, titleFont, x, vw, false);
        advance (vw, 12.0f * s);
    }

    drawIn (shown.text, palette::textDim, sentenceFont, x, room, true);
}
} // namespace rv
