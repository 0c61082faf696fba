#pragma once

#include "kit/IconButton.h"
#include "kit/layout/Result.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace rv
{
/** The dice buttons in the title bars of a layout's grid sections: a click randomizes the
    parameters of the section's controls, found by the parameter tags ("rvParameterID",
    "rvParameterIDs", "rvLayoutCell") of the owner's components. Which ids may be randomized
    and how is up to the owner's callbacks. Message thread. */
class SectionDice
{
public:
    using Filter = std::function<bool (const juce::String& parameterID)>;
    using Randomize = std::function<void (const juce::String& sectionID, const juce::StringArray& parameterIDs)>;
    /** Per section id: a help text and an action that replace the dice's own. */
    using Extras = std::map<juce::String, std::pair<juce::String, std::function<void()>>>;

    struct Entry
    {
        juce::String cell; // the dice cell's name
        std::unique_ptr<IconButton> button;
    };

    SectionDice() = default;

    /** Makes a dice button, a child of the owner, for every section of the result that has a
        dice cell and randomizable parameters (or an extra), replacing any made before. The
        result must outlive the dice; the owner may go first. An empty filter lets every id
        through. */
    void attach (juce::Component& owner, const layout::Result& result, Filter isRandomizable, Randomize randomizeSection,
                 Extras extras, const juce::String& defaultHelpText);

    /** The randomizable parameter ids of the owner's components in the cells of the section, in
        the order found, each once; with onlyVisible, hidden components and what is inside them
        do not count. */
    juce::StringArray collect (const juce::String& sectionID, bool onlyVisible) const;

    /** One per dice button, for the owner to place on its cell. */
    const std::vector<Entry>& getEntries() const noexcept { return entries; }
    /** The attached result; null until attached. */
    const layout::Result* getResult() const noexcept { return result; }

private:
    void click (const juce::String& sectionID) const;

    juce::Component::SafePointer<juce::Component> owner;
    const layout::Result* result = nullptr;
    Filter isRandomizable;
    Randomize randomizeSection;
    std::vector<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE (SectionDice)
};
} // namespace rv
