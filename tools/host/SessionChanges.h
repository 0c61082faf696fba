#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace jhost
{
/** Counts the times an instance tells its host that the session changed besides its parameters
    (a VST 3 plug-in's IComponentHandler2::setDirty, which JUCE's host passes on to its listeners
    as nonParameterStateChanged): what a host reads to ask whether to save a session. The wrapper
    calls it on the plug-in's message thread, which is not the host's while no editor is open. */
class SessionChanges : private juce::AudioProcessorListener
{
public:
    explicit SessionChanges (juce::AudioProcessor& processorToWatch);
    ~SessionChanges() override;

    int count() const { return told.load(); }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;

    juce::AudioProcessor& processor;
    std::atomic<int> told { 0 };

    JUCE_DECLARE_NON_COPYABLE (SessionChanges)
};
} // namespace jhost
