/*
 * Turns a solved layout description into an editor with working controls. The constructor makes
 * controls for the cells that name a parameter and passes them to registerComponent, which owns
 * them and fills the raw pointer tables that layoutContent and the timer tick walk. Column heads
 * are painted either in the kept layer by paintContentLayer or on each paint by paintContent;
 * headsLive chooses, and repaintChangedHeads updates it on a tick. Setting headActive therefore
 * takes effect only while the timer runs.
 */
#include "editors/EffectLayoutEditor.h"

#include "editors/ControlText.h"
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "framework/BaseProcessor.h"
#include "kit/ChoiceButtons.h"
#include "kit/ComponentProperties.h"
#include "kit/HelpBar.h"
#include "kit/KnobStyle.h"
#include "kit/layout/Solver.h"
#include "kit/layout/Tagging.h"

namespace effect_layout
{
namespace
{
/** Large knobs in row kind 0, small ones in row kind 2, medium ones elsewhere. */
int knobRole (int rowKind)
{
    return rowKind == 0 ? 0 : (rowKind == 2 ? 2 : 1);
}
} // namespace

Editor::Editor (ombrel::BaseProcessor& processorToUse, rv::layout::Spec description, const Labels& labels)
    : ombrel::EditorBase (processorToUse),
      result (rv::layout::solve (std::move (description)))
{
    for (const auto& cell : result.cells)
    {
        auto* parameter = processorToUse.getParameter (cell.name);
        // A cell that names no parameter gets no control here, and when two cells share a name the
        // first one gets it.
        if (parameter == nullptr || components.count (cell.name) > 0)
            continue;

        const auto label = labels.find (cell.name);
        const auto caption = label != labels.end() ? label->second : parameter->getName (32);
        auto control = makeControl (cell, *parameter, caption);

        rv::layout::tagParameter (*control, cell.name, {});
        const bool varyKnob = dynamic_cast<ombrel::Knob*> (control.get()) != nullptr && processorToUse.varyState.indexOf (cell.name) >= 0;
        rv::setHelp (*control, parameter->getName (64), ombrel::controlHelp (cell.name) + (varyKnob ? " (Alt+drag: random range)" : ""));
        registerComponent (cell.name, std::move (control));
    }
}

Editor::~Editor()
{
    // The order matters: no tick may walk pointers that are being removed, and the attachments
    // must go while their combo boxes still exist, because an attachment removes itself from its
    // box when destroyed.
    stopTimer();
    changeRepainters.clear();
    components.clear();
    comboAttachments.clear();
    owned.clear();
}

std::unique_ptr<juce::Component> Editor::makeControl (const rv::layout::CellRect& cell, juce::RangedAudioParameter& parameter,
                                                      const juce::String& caption)
{
    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
        return std::make_unique<ombrel::ParamButton> (baseProcessor, cell.name, caption);

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
    {
        // Six choices give a combo box in any cell; five give a row of buttons unless the cell's
        // kind is 1.
        if (choice->choices.size() > 5 || cell.kind == 1)
        {
            auto combo = std::make_unique<juce::ComboBox>();
            // The items come before the attachment, which selects the current value as it is
            // constructed. Ids start at 1 because JUCE reserves 0 for no selection.
            combo->addItemList (choice->choices, 1);
            combo->getProperties().set (rv::property::boxed, true);
            combo->setJustificationType (juce::Justification::centred);
            comboAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
                baseProcessor.getParameterTree(), cell.name, *combo));
            return combo;
        }

        auto row = std::make_unique<rv::ChoiceButtons> (choice->choices, false);
        row->attach (parameter, cell.name);
        return row;
    }

    auto knob = std::make_unique<ombrel::Knob> (baseProcessor, cell.name, caption);
    const int role = knobRole (cell.rowKind);
    knob->setRole (role);
    auto style = rv::knobStyle (role);
    style.cellWidth = cell.w;
    knob->setStyle (style);
    return knob;
}

void Editor::registerComponent (const juce::String& name, std::unique_ptr<juce::Component> component)
{
    if (component == nullptr)
        return;
    // The raw pointers are taken before the move below empties component. When a name is used
    // again, the older component stays in owned, so its pointer in changeRepainters remains valid.
    components[name] = component.get();
    if (auto* repainter = dynamic_cast<rv::RepaintsWhenChanged*> (component.get()))
        changeRepainters.push_back (repainter);
    addAndMakeVisible (*component);
    owned.push_back (std::move (component));
}

juce::Component* Editor::findComponent (const juce::String& name) const
{
    const auto found = components.find (name);
    return found != components.end() ? found->second : nullptr;
}

void Editor::layoutContent (juce::Rectangle<int>)
{
    const float s = getScale();
    for (const auto& [name, component] : components)
        result.place (*component, name, s);
}

void Editor::paintContentLayer (juce::Graphics& g, juce::Rectangle<int>)
{
    rv::layout::paintSections (result, g, getScale());
    if (! headsLive)
        rv::layout::paintHeadsAndCaptions (result, g, getScale());
}

void Editor::paintContent (juce::Graphics& g, juce::Rectangle<int>)
{
    // The heads as the last tick found them, not as the predicate answers now.
    if (headsLive)
        rv::layout::paintHeadsAndCaptions (result, g, getScale(), [this] (const juce::String& id) {
            // The cast turns the vector<bool> element proxy into a plain bool, so both returns
            // give the lambda the same type. An id without a recorded state is drawn active.
            for (size_t i = 0; i < result.columnHeads.size() && i < shownHeads.size(); ++i)
                if (result.columnHeads[i].id == id)
                    return (bool) shownHeads[i];
            return true;
        });
}

void Editor::timerCallback()
{
    // refresh runs first, so the comparisons below see the state it has just updated.
    refresh();
    for (auto* repainter : changeRepainters)
        repainter->repaintIfChanged();
    repaintChangedHeads();
    ++ticks;
}

void Editor::repaintChangedHeads()
{
    // On a switch the states are recorded before the repaint, and contentLayerKey changes with
    // headsLive, so the kept layer is rebuilt with or without the heads.
    if ((headActive != nullptr) != headsLive)
    {
        headsLive = headActive != nullptr;
        shownHeads.clear();
        for (const auto& head : result.columnHeads)
            shownHeads.push_back (headsLive && headActive (head.id));
        repaint();
        return;
    }
    if (! headsLive)
        return;

    const float s = getScale();
    shownHeads.resize (result.columnHeads.size(), true);
    for (size_t i = 0; i < result.columnHeads.size(); ++i)
    {
        const auto& head = result.columnHeads[i];
        const bool active = headActive (head.id);
        if (active == shownHeads[i])
            continue;
        shownHeads[i] = active;
        // Rounded outwards plus one pixel for soft edges: at scale 1.5 a head from x 10.4 to 30.4
        // covers 15.6 to 45.6 and repaints 14 to 47.
        repaint ((juce::Rectangle<float> (head.x, head.y, head.w, head.h) * s).getSmallestIntegerContainer().expanded (1));
    }
}
} // namespace effect_layout
