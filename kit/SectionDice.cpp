/*
 * Puts dice buttons on the sections of a layout and turns a click into a list of parameter ids.
 * attach() stores the owner, result and callbacks, then makes the buttons; a click runs collect(),
 * which walks the owner's component tree afresh, so controls added, hidden or retagged later are
 * taken as they are at that moment. The ids found go to the randomize callback, which does the
 * actual change.
 */
#include "kit/SectionDice.h"

#include "kit/ComponentProperties.h"
#include "kit/HelpBar.h"

namespace rv
{
void SectionDice::attach (juce::Component& ownerToUse, const layout::Result& resultToUse, Filter filter,
                          Randomize randomize, Extras extras, const juce::String& defaultHelpText)
{
    owner = &ownerToUse;
    result = &resultToUse;
    isRandomizable = std::move (filter);
    randomizeSection = std::move (randomize);
    // Destroying the old buttons also takes them out of their parent. The members above must be
    // set before the loop, because collect() reads them.
    entries.clear();

    for (const auto& frame : result->frames)
    {
        if (frame.diceCell.isEmpty())
            continue;
        const auto extra = extras.find (frame.id);
        const bool hasExtra = extra != extras.end();
        // Hidden controls count here, so a section whose controls are hidden at the moment still
        // gets its button; the click itself takes only visible ones.
        if (! hasExtra && collect (frame.id, false).isEmpty())
            continue;

        auto button = std::make_unique<IconButton> (frame.diceCell, IconButton::dice);
        setHelp (*button, "Random " + frame.title, hasExtra ? extra->second.first : defaultHelpText);
        if (hasExtra)
            button->onClick = extra->second.second;
        else
            button->onClick = [this, id = frame.id] { click (id); };
        button->setVisible (true);
        ownerToUse.addAndMakeVisible (*button);
        entries.push_back ({ frame.diceCell, std::move (button) });
    }
}

void SectionDice::click (const juce::String& sectionID) const
{
    if (randomizeSection == nullptr)
        return;
    // With no visible randomizable control the click does nothing, and the callback is never given
    // an empty list.
    const auto ids = collect (sectionID, true);
    if (! ids.isEmpty())
        randomizeSection (sectionID, ids);
}

namespace
{
juce::StringArray idsOf (const juce::Component& component)
{
    juce::StringArray ids;
    const auto& properties = component.getProperties();
    if (const auto* id = properties.getVarPointer (property::parameterID))
        ids.add (id->toString());
    if (const auto* list = properties.getVarPointer (property::parameterIDs))
        if (const auto* array = list->getArray())
            for (const auto& id : *array)
                ids.add (id.toString());
    return ids;
}

// Visits parents before their children and leaves out the starting component itself. Skipping a
// hidden child skips its whole subtree.
template <typename Visit>
void walkDown (const juce::Component& parent, bool onlyVisible, Visit& visit)
{
    for (const auto* child : parent.getChildren())
    {
        if (onlyVisible && ! child->isVisible())
            continue;
        visit (*child);
        walkDown (*child, onlyVisible, visit);
    }
}
} // namespace

juce::StringArray SectionDice::collect (const juce::String& sectionID, bool onlyVisible) const
{
    juce::StringArray answer;
    if (owner == nullptr || result == nullptr)
        return answer;

    // An unknown section leaves the names empty, so no component matches.
    juce::StringArray names;
    for (const auto& frame : result->frames)
        if (frame.id == sectionID)
            names = frame.cells;

    auto visit = [&] (const juce::Component& component) {
        const auto ids = idsOf (component);
        if (ids.isEmpty())
            return;
        // A component without a cell tag is taken to sit in the cell named like its first id: one
        // tagged only with the id "cutoff" belongs to the cell "cutoff".
        const auto* cellProperty = component.getProperties().getVarPointer (property::layoutCell);
        const auto cell = cellProperty != nullptr ? cellProperty->toString() : ids[0];
        if (! names.contains (cell))
            return;
        for (const auto& id : ids)
            if ((isRandomizable == nullptr || isRandomizable (id)) && ! answer.contains (id))
                answer.add (id);
    };
    walkDown (*owner, onlyVisible, visit);
    return answer;
}
} // namespace rv
