#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <set>

namespace testsupport
{
/** Counts the change messages of a broadcaster (delivered on the message thread). */
struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

/** Counts what a processor tells its host of changes besides its parameters (the flag JUCE's
    VST 3 wrapper turns into IComponentHandler2::setDirty). */
struct SessionChangeCounter : juce::AudioProcessorListener
{
    explicit SessionChangeCounter (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~SessionChangeCounter() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged)
            ++count;
    }

    juce::AudioProcessor& processor;
    std::atomic<int> count { 0 };
};

/** Records the change gestures of every parameter of a processor: which parameters began and
    ended one, and how many began and ended in all. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessor& p) : processor (p)
    {
        for (auto* param : processor.getParameters())
            param->addListener (this);
    }

    ~GestureCounter() override
    {
        for (auto* param : processor.getParameters())
            param->removeListener (this);
    }

    void parameterValueChanged (int, float) override {}

    void parameterGestureChanged (int index, bool starting) override
    {
        (starting ? begins : ends).insert (index);
        ++(starting ? beginCount : endCount);
    }

    juce::AudioProcessor& processor;
    std::set<int> begins, ends;
    int beginCount = 0, endCount = 0;
};
} // namespace testsupport
