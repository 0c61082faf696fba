/*
 * Builds the paths of the effect's preset and sample folders under one brand folder in the user's
 * documents; it creates nothing on disk.
 */
#include "framework/BrandFolders.h"

#include "framework/ProductConstants.h"

namespace ombrel
{
juce::File brandFolder()
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    return documents.getChildFile (product::brandFolderName);
}

juce::File userPresetFolder()
{
    return brandFolder().getChildFile ("Presets").getChildFile (product::effectKey);
}

juce::File sampleLibraryFolder()
{
    return brandFolder().getChildFile ("Library").getChildFile (product::effectKey);
}
} // namespace ombrel
