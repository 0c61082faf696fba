#pragma once

#include "framework/BaseProcessor.h"

#include <atomic>
#include <set>

namespace statetest
{
/** A small effect on the processor base for state, history and program tests: a skewed float,
    a linear float, an integer, a boolean and a choice parameter, three programs, and "EXTRA"
    hooks that record what they get. */
class TestProcessor : public ombrel::BaseProcessor
{
public:
    TestProcessor() : ombrel::BaseProcessor (createLayout(), "test", juce::Colours::orange, createPrograms(), 2.0) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "cutoff", 1 }, "Cutoff",
                                                                 juce::NormalisableRange<float> (20.0f, 20000.0f, 0.0f, 0.25f), 1000.0f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "level", 1 }, "Level",
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "steps", 1 }, "Steps", 1, 16, 4));
        layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "flag", 1 }, "Flag", false));
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "mode", 1 }, "Mode",
                                                                  juce::StringArray { "A", "B", "C" }, 0));
        return layout;
    }

    static std::vector<Program> createPrograms()
    {
        return {
            { "Bright", { { "cutoff", 8000.0f }, { "steps", 8.0f }, { "flag", 1.0f } } },
            // One id twice (the later wins), a value out of range and an unknown id.
            { "Odd", { { "level", 0.1f }, { "level", 0.9f }, { "steps", 99.0f }, { "nothing", 3.0f } } },
            { "Dark", { { "cutoff", 200.0f }, { "mode", 2.0f } } },
        };
    }

    void prepareToPlay (double, int) override {}
    void process (juce::AudioBuffer<float>&, juce::MidiBuffer&) override { ++processCalls; }

    void writeExtraState (juce::ValueTree& extra) override
    {
        ++extraWrites;
        extra.setProperty ("sample", sample, nullptr);
    }

    void readExtraState (const juce::ValueTree& extra) override
    {
        ++extraReads;
        lastExtraValid = extra.isValid();
        sample = extra.isValid() ? extra.getProperty ("sample").toString() : juce::String();
    }

    /** Real value of a parameter. */
    float real (const char* id) const
    {
        auto* p = getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    /** Sets a parameter to a real value, as a host or a knob does. */
    void set (const char* id, float realValue)
    {
        auto* p = getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (realValue));
    }

    juce::String sample;
    int extraWrites = 0;
    int extraReads = 0;
    bool lastExtraValid = false;
    std::atomic<int> processCalls { 0 };
};

/** Counts change messages of a broadcaster (delivered on the message thread). */
struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
};

/** Counts change gestures of every parameter of a processor. */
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
        if (starting)
            ++beginCount;
    }

    juce::AudioProcessor& processor;
    std::set<int> begins, ends;
    int beginCount = 0;
};

/** A host blob around XML text, as copyXmlToBinary writes it. */
inline juce::MemoryBlock blobFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

inline juce::MemoryBlock save (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline void restore (juce::AudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}
} // namespace statetest
