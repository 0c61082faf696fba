#include "engine/VantrelProcessor.h"

// Called by JUCE's plug-in client when the host creates the audio component.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vantrel::VantrelProcessor();
}
