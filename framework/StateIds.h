/*
 * Defines the shared identifiers for building and reading the state tree; trees are matched by the
 * quoted text, so changing one stops it matching state written with the old text.
 */
#pragma once

#include <juce_core/juce_core.h>

// The element types and property names of the state tree.
namespace ombrel::ids
{
inline const juce::Identifier paramsType { "PARAMS" };
inline const juce::Identifier paramType { "PARAM" };
inline const juce::Identifier extraType { "EXTRA" };
inline const juce::Identifier varyType { "VARY" };
inline const juce::Identifier idProperty { "id" };
inline const juce::Identifier valueProperty { "value" };
inline const juce::Identifier randomAmountProperty { "randomAmount" };
inline const juce::Identifier presetProperty { "preset" };
inline const juce::Identifier presetNameProperty { "presetName" };
// The stored text differs from the constant's name.
inline const juce::Identifier rateProperty { "rv_rate" };
} // namespace ombrel::ids
