// State capture and apply, the host blob, and the Random amount.
#include "framework/BaseProcessor.h"

#include "framework/StateIds.h"
#include "framework/StateValues.h"
#include "framework/UntrustedXml.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace ombrel
{
namespace
{
using namespace ids;
constexpr double defaultRandomAmount = (double) 0.3f;

juce::ValueTree findParam (const juce::ValueTree& state, const juce::String& id)
{
    for (const auto& child : state)
        if (child.hasProperty (idProperty) && child.getProperty (idProperty).toString() == id)
            return child;
    return {};
}

// A state is two elements deep; JUCE's XML parser recurses once per level, and a host thread's
// stack may be small.
constexpr int maxNestingDepth = 64;

// The XML of a host blob as getXmlFromBinary reads it, but only when its text is valid UTF-8
// (damaged text would not read the same after a save writes it back) and passes the check for
// XML from outside with the state's nesting limit (no DTD entities, no text the parser would
// loop on).
std::unique_ptr<juce::XmlElement> xmlFromBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != 0x21324356)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto* text = static_cast<const char*> (data) + 8;
    const int textLength = juce::jmin (sizeInBytes - 8, length);
    if (length <= 0 || ! juce::CharPointer_UTF8::isValidString (text, textLength))
        return {};

    auto xml = parseUntrustedXml (juce::String::fromUTF8 (text, textLength), maxNestingDepth);
    if (xml == nullptr)
        return {};

    // What a save would write must read back the same: JUCE's UTF-8 reader also takes overlong
    // forms, which can make names that its writer then puts out as text no parser accepts.
    const auto again = parseUntrustedXml (xml->toString(), maxNestingDepth);
    if (again == nullptr || ! again->isEquivalentTo (xml.get(), false))
        return {};
    return xml;
}

// JUCE's tree reads an attribute "base64:x" as binary data named x, which no state holds, and
// keeps an attribute given twice in one element twice, although every reader takes its first
// value and a save writes its last. Neither reaches the tree: what is applied is what a save
// writes.
void keepPlainFirstAttributes (juce::XmlElement& element)
{
    std::set<juce::String> seen;
    std::vector<std::pair<juce::String, juce::String>> kept;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (const auto& name = element.getAttributeName (i); ! name.startsWith ("base64:") && seen.insert (name).second)
            kept.emplace_back (name, element.getAttributeValue (i));

    if ((int) kept.size() != element.getNumAttributes())
    {
        element.removeAllAttributes();
        for (const auto& [name, value] : kept)
            element.setAttribute (name, value);
    }

    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            keepPlainFirstAttributes (*child);
}

double defaultValueOf (const juce::RangedAudioParameter& p)
{
    return (double) p.convertFrom0to1 (p.getDefaultValue());
}

void setWithGesture (juce::RangedAudioParameter& p, float normalised)
{
    p.beginChangeGesture();
    p.setValueNotifyingHost (normalised);
    p.endChangeGesture();
}
} // namespace

void BaseProcessor::replaceExtraAndVary (juce::ValueTree& state)
{
    // Every old "EXTRA" and "VARY" goes, so that readers of the first one see the fresh one.
    for (int i = state.getNumChildren(); --i >= 0;)
        if (state.getChild (i).hasType (extraType) || state.getChild (i).hasType (varyType))
            state.removeChild (i, nullptr);

    juce::ValueTree extra (extraType);
    writeExtraState (extra);
    state.appendChild (extra, nullptr);
    varyState.write (state);
}

juce::ValueTree BaseProcessor::captureState()
{
    auto copy = copyLiveTree();
    copy.removeProperty (randomAmountProperty, nullptr);
    copy.removeProperty (presetNameProperty, nullptr);
    replaceExtraAndVary (copy);
    return copy;
}

void BaseProcessor::applyState (const juce::ValueTree& state)
{
    for (auto* p : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr)
            continue;

        const auto child = findParam (state, ranged->getParameterID());
        if (child.isValid())
        {
            const auto& range = ranged->getNormalisableRange();
            const double v = readDoubleValue (child.getProperty (valueProperty), 0.0);
            // A value that is not a finite number takes the default; others are clamped by the range.
            const float real = std::isfinite (v) ? (float) juce::jlimit ((double) range.start, (double) range.end, v)
                                                 : range.convertFrom0to1 (ranged->getDefaultValue());
            setWithGesture (*ranged, range.convertTo0to1 (range.snapToLegalValue (real)));
        }
        else if (ranged->getValue() != ranged->getDefaultValue())
        {
            setWithGesture (*ranged, ranged->getDefaultValue());
        }
    }

    readExtraState (state.getChildWithName (extraType));
    varyState.read (state.getChildWithName (varyType));
}

void BaseProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto copy = copyLiveTree();
    copy.setProperty (randomAmountProperty, (double) randomAmount.load(), nullptr);
    copy.setProperty (presetProperty, currentProgram.load(), nullptr);
    copy.setProperty (presetNameProperty, getPresetName(), nullptr);
    replaceExtraAndVary (copy);

    if (auto xml = copy.createXml())
        copyXmlToBinary (*xml, destData);
}

void BaseProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = xmlFromBlob (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (paramsType.toString()))
        return;

    keepPlainFirstAttributes (*xml);
    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    // The live tree stays "PARAMS" whatever the case of the blob's root.
    if (! tree.hasType (paramsType))
    {
        juce::ValueTree renamed (paramsType);
        renamed.copyPropertiesAndChildrenFrom (tree, nullptr);
        tree = renamed;
    }

    // Everything is read from the new tree before it becomes the live tree: once replaced, the
    // live tree is shared with the message thread, which flushes parameter values into it.
    // The parameter tree binds a parameter to every child carrying its id; only the first "PARAM"
    // child of an id may, so the parameter and every later reader see the same child. Values
    // that are not finite numbers would reach the parameters as they are: they take the default;
    // values outside the range are clamped.
    const auto& allParameters = getParameters();
    std::vector<double> restored ((size_t) allParameters.size(), std::numeric_limits<double>::quiet_NaN());
    for (int i = 0; i < tree.getNumChildren();)
    {
        auto child = tree.getChild (i);
        const auto id = child.getProperty (idProperty).toString();
        auto* p = child.hasProperty (idProperty) ? parameters.getParameter (id) : nullptr;
        if (p == nullptr)
        {
            ++i;
            continue;
        }
        if (! child.hasType (paramType))
        {
            child.removeProperty (idProperty, nullptr);
            ++i;
            continue;
        }
        auto& value = restored[(size_t) p->getParameterIndex()];
        if (! std::isnan (value))
        {
            tree.removeChild (i, nullptr);
            continue;
        }
        // The child keeps the number the parameter gets, not the text: a save writes the
        // child back, and damaged text need not read the same after writing.
        const double v = readDoubleValue (child.getProperty (valueProperty), std::numeric_limits<double>::quiet_NaN());
        const auto& range = p->getNormalisableRange();
        value = std::isfinite (v) ? juce::jlimit ((double) range.start, (double) range.end, v) : defaultValueOf (*p);
        child.setProperty (valueProperty, value, nullptr);
        ++i;
    }

    // A parameter without a child goes to its default (notifying the host, without a gesture).
    // Its child carries the value: the parameter tree writes a value into a child only when the
    // parameter changes, and captured states must list every value.
    for (auto* p : allParameters)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (auto& value = restored[(size_t) ranged->getParameterIndex()]; std::isnan (value))
            {
                value = defaultValueOf (*ranged);
                juce::ValueTree child (paramType);
                child.setProperty (idProperty, ranged->getParameterID(), nullptr);
                child.setProperty (valueProperty, value, nullptr);
                tree.appendChild (child, nullptr);
            }

    // An index outside the program list counts as none: the host reads it back as a normalised
    // value, which must lie in 0..1.
    int preset = readIntValue (tree.getProperty (presetProperty), 0);
    if (! juce::isPositiveAndBelow (preset, getNumPrograms()))
        preset = 0;
    const auto name = tree.hasProperty (presetNameProperty) ? tree.getProperty (presetNameProperty).toString() : juce::String ("Init");

    // The Random amount scales Random's moves: keep it a number in 0..1, in the tree as well.
    float amount = (float) defaultRandomAmount;
    if (tree.hasProperty (randomAmountProperty))
    {
        const double value = readDoubleValue (tree.getProperty (randomAmountProperty), defaultRandomAmount);
        if (std::isfinite (value))
            amount = (float) juce::jlimit (0.0, 1.0, value);
    }
    tree.setProperty (randomAmountProperty, (double) amount, nullptr);

    const auto extra = tree.getChildWithName (extraType);
    const auto vary = tree.getChildWithName (varyType);

    {
        const juce::ScopedLock sl (liveTreeLock);
        parameters.replaceState (tree);
    }

    // The parameter tree leaves a parameter alone when its real value is already the restored
    // one, but a stepped parameter holds any normalised value within a step (a host may set a
    // switch to 0.2, which reads as off): those are set to the restored value's own, so the host
    // reads back what the state holds. A continuous parameter's normalised value follows its
    // real value, and setting it again could only move its last bit.
    for (auto* p : allParameters)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getNumSteps() != juce::AudioProcessor::getDefaultNumParameterSteps())
            {
                const auto target = ranged->convertTo0to1 ((float) restored[(size_t) ranged->getParameterIndex()]);
                if (ranged->getValue() != target)
                    ranged->setValueNotifyingHost (target);
            }

    currentProgram.store (preset);
    setPresetName (name);
    randomAmount.store (amount);

    readExtraState (extra);
    varyState.read (vary);

    juce::WeakReference<BaseProcessor> weak (this);
    juce::MessageManager::callAsync ([weak]
    {
        if (auto* self = weak.get())
        {
            self->history.clear();
            self->historyIndex = -1;
            self->recordHistory();
            self->sendChangeMessage();
        }
    });
}

juce::ValueTree BaseProcessor::copyLiveTree()
{
    const juce::ScopedLock sl (liveTreeLock);
    return parameters.copyState();
}

// Readers take the amount from beside the live tree, which a host restore replaces on its own
// thread; the tree's copy is written under the lock that its replacement and the host's copies
// hold.
float BaseProcessor::getRandomAmount() const
{
    return randomAmount.load();
}

void BaseProcessor::setRandomAmount (float amount)
{
    // Text typed as "nan" or "1e999" reaches here as a non-finite amount: keep the amount.
    if (! std::isfinite (amount))
        return;

    const float clamped = amount > 0.0f ? juce::jmin (amount, 1.0f) : 0.0f;
    if (randomAmount.exchange (clamped) == clamped)
        return;

    {
        const juce::ScopedLock sl (liveTreeLock);
        parameters.state.setProperty (randomAmountProperty, (double) clamped, nullptr);
    }
    tellHostStateChanged();
}
} // namespace ombrel
