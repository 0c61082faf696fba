#include "editors/vantrel/VantrelEditor.h"
#include "engine/VantrelProcessor.h"

// Called by JUCE's plug-in client when the host creates the audio component. The processor's
// editor comes from the editors layer, which the framework cannot see.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    ombrel::BaseProcessor::setEditorFactory (vantrel::VantrelEditor::create);
    return new vantrel::VantrelProcessor();
}
