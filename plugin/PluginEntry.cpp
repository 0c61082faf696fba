#include "editors/vantrel/VantrelEditor.h"
#include "engine/VantrelProcessor.h"

// Called by JUCE's plug-in client when the host creates the audio component. The processor's
// editor (the product's, or the generic editor for another effect) comes from the editors
// layer, which the framework cannot see.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    ombrel::BaseProcessor::setEditorFactory (vantrel::VantrelEditor::create);
    return new vantrel::VantrelProcessor();
}
