/*
 * Listens to the processor from construction to destruction, so the processor must outlive this
 * object; other kinds of change leave the count alone.
 */
#include "SessionChanges.h"

namespace jhost
{
SessionChanges::SessionChanges (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
{
    processor.addListener (this);
}

SessionChanges::~SessionChanges()
{
    processor.removeListener (this);
}

void SessionChanges::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (details.nonParameterStateChanged)
        ++told;
}
} // namespace jhost
