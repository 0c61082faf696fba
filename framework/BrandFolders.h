#pragma once

#include <juce_core/juce_core.h>

namespace ombrel
{
/** The user's documents folder / "Ravelyn". Computing a folder creates nothing; any thread. */
juce::File brandFolder();
/** brandFolder / "Presets" / "Vantrel". */
juce::File userPresetFolder();
/** brandFolder / "Library" / "Vantrel". */
juce::File sampleLibraryFolder();
} // namespace ombrel
