// The undo history: captured states recorded around undoable edits. Message thread only.
#include "framework/BaseProcessor.h"

#include "framework/StateIds.h"
#include "framework/StateValues.h"

namespace ombrel
{
namespace
{
using namespace ids;
// Each entry is a complete captured state, so this cap bounds the memory the history takes.
constexpr size_t maxHistory = 100;

bool childrenEquivalent (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (! a.isValid() || ! b.isValid())
        return a.isValid() == b.isValid();
    return a.isEquivalentTo (b);
}

double numericValue (const juce::ValueTree& child)
{
    return readDoubleValue (child.getProperty (valueProperty), 0.0);
}

bool isMessageThread()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->isThisTheMessageThread();
}
} // namespace

juce::ValueTree BaseProcessor::stateBesidesParameters()
{
    // The invalid tree keeps tellHostIfChangedSince silent for an edit that starts on another
    // thread, such as a host's program change.
    if (! isMessageThread())
        return {};

    juce::ValueTree state (paramsType);
    state.setProperty (randomAmountProperty, (double) randomAmount.load(), nullptr);
    state.setProperty (presetNameProperty, getPresetName(), nullptr);
    replaceExtraAndVary (state);
    return state;
}

void BaseProcessor::tellHostIfChangedSince (const juce::ValueTree& before)
{
    if (before.isValid() && ! before.isEquivalentTo (stateBesidesParameters()))
        tellHostStateChanged();
}

void BaseProcessor::tellHostStateChanged()
{
    // JUCE's VST 3 wrapper passes this on as IComponentHandler2::setDirty.
    updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
}

// Recording before the edit gives earlier unrecorded changes, such as a moved knob, their own undo
// step. Recording after it stores the result, and an edit that changes nothing adds no entry.
void BaseProcessor::performEdit (const std::function<void()>& edit)
{
    const auto before = stateBesidesParameters();
    recordHistory();
    edit();
    recordHistory();
    tellHostIfChangedSince (before);
    sendChangeMessage();
}

void BaseProcessor::recordHistory()
{
    if (! isMessageThread())
        return;

    auto snapshot = captureState();
    if (historyIndex < 0 || ! statesEqual (history[(size_t) historyIndex], snapshot))
    {
        // A new state drops the entries that redo could reach: with five entries and index 2,
        // entries 0 to 2 stay and the snapshot becomes entry 3. An index of -1 empties the list.
        history.resize ((size_t) (historyIndex + 1));
        history.push_back (snapshot);
        if (history.size() > maxHistory)
            history.erase (history.begin());
        // Taken from the size, the index stays right after the oldest entry goes: 101 entries
        // become 100 and the index is 99.
        historyIndex = (int) history.size() - 1;
    }
}

// Parameters are matched by id, so the order of the children does not matter. Properties of the
// root are not compared.
bool BaseProcessor::statesEqual (const juce::ValueTree& a, const juce::ValueTree& b)
{
    if (! childrenEquivalent (a.getChildWithName (extraType), b.getChildWithName (extraType)))
        return false;
    if (! childrenEquivalent (a.getChildWithName (varyType), b.getChildWithName (varyType)))
        return false;

    int matched = 0;
    for (const auto& childA : a)
    {
        if (! childA.hasProperty (idProperty))
            continue;
        const auto id = childA.getProperty (idProperty);
        juce::ValueTree childB;
        for (const auto& candidate : b)
            if (candidate.hasProperty (idProperty) && candidate.getProperty (idProperty) == id)
            {
                childB = candidate;
                break;
            }
        if (! childB.isValid())
            return false;

        const double va = numericValue (childA);
        const double vb = numericValue (childB);
        // The tolerance is relative above 1 and absolute below: 0.01 for a value of 1000, 0.00001
        // for 0.5.
        if (std::abs (va - vb) > juce::jmax (std::abs (va), 1.0) * 0.00001)
            return false;
        ++matched;
    }

    int withId = 0;
    for (const auto& childB : b)
        if (childB.hasProperty (idProperty))
            ++withId;
    // The loop above only looks for a's ids in b; the count catches ids that b alone holds.
    return matched == withId;
}

void BaseProcessor::undo()
{
    const auto before = stateBesidesParameters();
    // Keeps unrecorded changes for redo: with only A recorded and B live, B becomes entry 1, then
    // the index steps back to 0 and A is applied.
    recordHistory();
    if (historyIndex > 0)
    {
        --historyIndex;
        applyState (history[(size_t) historyIndex]);
    }
    tellHostIfChangedSince (before);
    sendChangeMessage();
}

void BaseProcessor::redo()
{
    // Unlike undo, this records nothing first: recording a changed state would cut off the very
    // entries redo is about to apply.
    const auto before = stateBesidesParameters();
    if (historyIndex >= 0 && historyIndex < (int) history.size() - 1)
    {
        ++historyIndex;
        applyState (history[(size_t) historyIndex]);
    }
    tellHostIfChangedSince (before);
    sendChangeMessage();
}

bool BaseProcessor::canUndo()
{
    if (historyIndex > 0)
        return true;
    // With a single entry, undo has somewhere to go only when the live state differs from it,
    // because undo records that state first.
    return historyIndex == 0 && ! statesEqual (history[0], captureState());
}

bool BaseProcessor::canRedo() const
{
    return historyIndex >= 0 && historyIndex < (int) history.size() - 1;
}
} // namespace ombrel
