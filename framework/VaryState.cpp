/*
 * Holds a random range for each bound parameter, applies it to values and carries the ranges to
 * and from a ValueTree. bindParameters lays out entries so that a parameter's index in the
 * processor is also its index in ranges, shownOffsets and integerEntries, and the other methods
 * rely on that. A range is a fraction of the normalised span; 0 leaves the value alone. Binding
 * zeroes the ranges, so read has to come after it.
 */
#include "framework/VaryState.h"

#include "framework/NoteDivisions.h"
#include "framework/StateIds.h"
#include "framework/StateValues.h"

#include <cmath>

namespace ombrel
{
namespace
{
using namespace ids;
constexpr int lastRateIndex = 16;
} // namespace

VaryState::VaryState()
{
    clear();
}

void VaryState::clear()
{
    rate.store (defaultVaryRate);
    for (int i = 0; i < maxEntries; ++i)
    {
        ranges[(size_t) i].store (0.0f);
        shownOffsets[(size_t) i].store (0.0f);
    }
    activeCount.store (0);
}

// entries and integerEntries are plain containers, so binding must be over before another thread
// calls modulate.
void VaryState::bindParameters (juce::AudioProcessor& processor)
{
    entries.clear();
    integerEntries.clear();

    const auto& params = processor.getParameters();
    for (int i = 0; i < params.size(); ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        if (ranged != nullptr && (int) entries.size() < maxEntries)
        {
            const bool takesNoRange = dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr
                                   || dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr;
            // A parameter that takes no range still fills its slot with null, as skipping it would
            // shift all later indices. For a float, a bool and an int parameter, entries holds
            // pointer, null, pointer, and bit 2 of integerEntries is set.
            entries.push_back (takesNoRange ? nullptr : ranged);
            integerEntries.setBit (i, dynamic_cast<juce::AudioParameterInt*> (ranged) != nullptr);
        }
        else
        {
            entries.push_back (nullptr);
        }
    }

    for (int i = 0; i < maxEntries; ++i)
    {
        ranges[(size_t) i].store (0.0f);
        shownOffsets[(size_t) i].store (0.0f);
    }
    activeCount.store (0);
}

int VaryState::indexOf (const juce::String& id) const
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] != nullptr && entries[i]->getParameterID() == id)
            return (int) i;
    return -1;
}

float VaryState::modulate (int index, float value, const std::atomic<float>* offsets) const noexcept
{
    if (index < 0 || index >= maxEntries)
        return value;

    const float range = ranges[(size_t) index].load (std::memory_order_relaxed);
    const float offset = offsets[index].load (std::memory_order_relaxed);
    // An unmoved value goes back exactly as it came, without being snapped.
    if (range <= 0.0f || offset == 0.0f)
        return value;

    if ((size_t) index >= entries.size() || entries[(size_t) index] == nullptr)
        return value;

    const auto& r = entries[(size_t) index]->getNormalisableRange();
    // On a linear 0 to 10 range, value 5 with range 0.2 and offset -1 becomes 0.5 - 0.2 = 0.3,
    // which converts back to 3. The clamp keeps a sum past either end within the parameter's
    // limits.
    const float t = juce::jlimit (0.0f, 1.0f, r.convertTo0to1 (r.snapToLegalValue (value)) + range * offset);
    float y = r.snapToLegalValue (r.convertFrom0to1 (t));
    if (integerEntries[index])
        y = std::round (y);
    return y;
}

void VaryState::read (const juce::ValueTree& vary)
{
    const bool valid = vary.isValid();
    const int n = juce::jmin ((int) entries.size(), maxEntries);
    for (int i = 0; i < maxEntries; ++i)
    {
        float r = 0.0f;
        if (valid && i < n && entries[(size_t) i] != nullptr)
        {
            const auto& value = vary.getProperty (juce::Identifier (entries[(size_t) i]->getParameterID()));
            // Clamped as a double first: a huge value must not overflow the float; NaN reads as 0.
            const double d = readDoubleValue (value, 0.0);
            // A stored 0.8 becomes 0.5, and -0.1 becomes 0.
            r = d > 0.0 ? (float) juce::jmin (d, 0.5) : 0.0f;
        }
        ranges[(size_t) i].store (r);
    }

    int newRate = defaultVaryRate;
    if (valid && vary.hasProperty (rateProperty))
        newRate = juce::jlimit (0, lastRateIndex, readIntValue (vary.getProperty (rateProperty), defaultVaryRate));
    rate.store (newRate);
    // The count is derived from ranges, so it has to follow the loop that replaces them.
    countActive();
}

void VaryState::write (juce::ValueTree& parent) const
{
    auto existing = parent.getChildWithName (varyType);
    if (existing.isValid())
        parent.removeChild (existing, nullptr);

    // Zero ranges and the default rate are left out because read falls back to the same values
    // when a property is absent. The child is appended even if it ends up empty.
    juce::ValueTree vary (varyType);
    const int n = juce::jmin ((int) entries.size(), maxEntries);
    for (int i = 0; i < n; ++i)
    {
        const float r = ranges[(size_t) i].load();
        if (r > 0.0f && entries[(size_t) i] != nullptr)
            vary.setProperty (juce::Identifier (entries[(size_t) i]->getParameterID()), (double) r, nullptr);
    }

    const int currentRate = rate.load();
    if (currentRate != defaultVaryRate)
        vary.setProperty (rateProperty, currentRate, nullptr);

    parent.appendChild (vary, nullptr);
}

void VaryState::countActive()
{
    int count = 0;
    const int n = juce::jmin ((int) entries.size(), maxEntries);
    for (int i = 0; i < n; ++i)
        if (ranges[(size_t) i].load() > 0.0f)
            ++count;
    activeCount.store (count);
}
} // namespace ombrel
