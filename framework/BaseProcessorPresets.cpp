// Loading a user preset file: one undoable edit.
#include "framework/BaseProcessor.h"

#include "framework/UntrustedXml.h"
#include "framework/UserPresets.h"

namespace ombrel
{
bool BaseProcessor::loadUserPreset (const juce::File& file)
{
    // The whole document is parsed before anything changes: a file that is not XML, too large or
    // too deeply nested changes nothing.
    const auto xml = parseUntrustedXmlFile (file, maxUserPresetBytes);
    if (xml == nullptr)
        return false;

    const auto state = juce::ValueTree::fromXml (*xml);
    if (! state.isValid())
        return false;

    const auto name = file.getFileNameWithoutExtension();
    performEdit ([this, &state, &name]
    {
        applyState (state);
        setPresetName (name);
    });
    return true;
}
} // namespace ombrel
