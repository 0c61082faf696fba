#pragma once

#include "tests/support/ParameterEdits.h"

#include "framework/BaseProcessor.h"
#include "framework/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

namespace testsupport
{
/** An effect on the framework's base with a layout and programs of the test's choosing and
    nothing of the product. Records what its hooks see: the blocks of process and the "EXTRA"
    child of state capture and apply. */
class TestProcessor : public ombrel::BaseProcessor
{
public:
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    explicit TestProcessor (Layout layout, std::vector<Program> factoryPrograms = {}, double tail = 0.0,
                            const juce::String& subtitleText = {}, juce::Colour accent = juce::Colours::white)
        : ombrel::BaseProcessor (std::move (layout), subtitleText, accent, std::move (factoryPrograms), tail)
    {
    }

    void prepareToPlay (double, int) override {}

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        ++processCalls;
        seen.makeCopyOf (buffer);
    }

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        return acceptAnyLayout || ombrel::BaseProcessor::isBusesLayoutSupported (layouts);
    }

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

    /** Runs one block of silence of n samples through the frame. */
    void runBlock (int n)
    {
        juce::AudioBuffer<float> buffer (2, n);
        buffer.clear();
        juce::MidiBuffer midi;
        processBlock (buffer, midi);
    }

    /** A parameter's value in its own units, and setting it as a host or a knob does. */
    float real (const char* id) const { return realValue (*this, id); }
    void set (const char* id, float value) { setParam (*this, id, value); }

    float effective (const char* id) const { return getEffectiveValuePointer (id)->load(); }
    float raw (const char* id) { return getParameterTree().getRawParameterValue (id)->load(); }

    void setRange (int index, float range) { setVaryRange (*this, index, range); }
    float offset (int index) const { return getVaryOffsets()[(size_t) index].load(); }

    std::atomic<int> processCalls { 0 };
    juce::AudioBuffer<float> seen; ///< a copy of the last block
    bool acceptAnyLayout = false;

    juce::String sample; ///< the "sample" of the "EXTRA" child, written and read by the hooks
    int extraWrites = 0;
    int extraReads = 0;
    bool lastExtraValid = false;
};

/** An integer, two floats (one skewed), a bool and a choice, at 48 kHz: for the block frame,
    the effective values and the Vary clock. */
class FrameProcessor : public TestProcessor
{
public:
    enum Index { steps, level, toggle, mode, freq, numParameters };

    static Layout makeLayout()
    {
        ombrel::ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "steps", 1 }, "Steps", 0, 10, 5));
        ombrel::addFloat (layout, "level", "Level", 0.0f, 100.0f, 50.0f, "%", -1.0f);
        ombrel::addBool (layout, "toggle", "Toggle", false);
        ombrel::addChoice (layout, "mode", "Mode", { "A", "B", "C" }, 1);
        ombrel::addFloat (layout, "freq", "Freq", 20.0f, 20000.0f, 1000.0f, "Hz", 1000.0f);
        return layout;
    }

    explicit FrameProcessor (std::vector<Program> factoryPrograms = {})
        : TestProcessor (makeLayout(), std::move (factoryPrograms), 1.0, "test effect")
    {
        setRateAndBufferSizeDetails (48000.0, 512);
    }
};

/** A skewed float, a linear float, an integer, a boolean and a choice, with three programs: for
    state, history and program tests. */
class StateProcessor : public TestProcessor
{
public:
    static Layout makeLayout()
    {
        Layout layout;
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

    static std::vector<Program> makePrograms()
    {
        return {
            { "Bright", { { "cutoff", 8000.0f }, { "steps", 8.0f }, { "flag", 1.0f } } },
            // One id twice (the later wins), a value out of range and an unknown id.
            { "Odd", { { "level", 0.1f }, { "level", 0.9f }, { "steps", 99.0f }, { "nothing", 3.0f } } },
            { "Dark", { { "cutoff", 200.0f }, { "mode", 2.0f } } },
        };
    }

    StateProcessor() : TestProcessor (makeLayout(), makePrograms(), 2.0, "test", juce::Colours::orange) {}
};
} // namespace testsupport
