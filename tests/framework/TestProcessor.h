#pragma once

#include "framework/BaseProcessor.h"
#include "framework/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <optional>

namespace ombrel::test
{
/** A play head whose answer the test sets; counts how often it is asked. */
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        ++calls;
        if (! present)
            return {};
        return info;
    }

    void set (std::optional<double> bpm, bool playing, std::optional<double> ppq)
    {
        info = {};
        if (bpm)
            info.setBpm (*bpm);
        info.setIsPlaying (playing);
        if (ppq)
            info.setPpqPosition (*ppq);
    }

    PositionInfo info;
    bool present = true;
    mutable int calls = 0;
};

/** A small effect on the base: an integer, two floats (one skewed), a bool and a choice.
    Records what its process hook saw. */
class TestProcessor : public BaseProcessor
{
public:
    enum Index { steps, level, toggle, mode, freq, numParameters };

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
    {
        ParameterLayout layout;
        layout.add (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { "steps", 1 }, "Steps", 0, 10, 5));
        addFloat (layout, "level", "Level", 0.0f, 100.0f, 50.0f, "%", -1.0f);
        addBool (layout, "toggle", "Toggle", false);
        addChoice (layout, "mode", "Mode", { "A", "B", "C" }, 1);
        addFloat (layout, "freq", "Freq", 20.0f, 20000.0f, 1000.0f, "Hz", 1000.0f);
        return layout;
    }

    explicit TestProcessor (std::vector<Program> factoryPrograms = {})
        : BaseProcessor (makeLayout(), "test effect", juce::Colours::white, factoryPrograms, 1.0)
    {
        setRateAndBufferSizeDetails (48000.0, 512);
    }

    void prepareToPlay (double, int) override {}

    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        ++processCalls;
        seen.makeCopyOf (buffer);
    }

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        return acceptAnyLayout || BaseProcessor::isBusesLayoutSupported (layouts);
    }

    /** Runs one block of silence of n samples through the frame. */
    void runBlock (int n)
    {
        juce::AudioBuffer<float> buffer (2, n);
        buffer.clear();
        juce::MidiBuffer midi;
        processBlock (buffer, midi);
    }

    void setRange (int index, float range)
    {
        varyState.ranges[(size_t) index].store (range);
        varyState.countActive();
    }

    float offset (int index) const { return getVaryOffsets()[(size_t) index].load(); }

    float effective (const char* id) const { return getEffectiveValuePointer (id)->load(); }
    float raw (const char* id) { return getParameterTree().getRawParameterValue (id)->load(); }

    void setReal (const char* id, float value)
    {
        auto* p = getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    int processCalls = 0;
    juce::AudioBuffer<float> seen;
    bool acceptAnyLayout = false;
};
} // namespace ombrel::test

namespace ombrel::test
{
/** The base around any layout, to look at the parameters it builds. */
class LayoutProcessor : public BaseProcessor
{
public:
    explicit LayoutProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : BaseProcessor (std::move (layout), "", juce::Colours::white, {}, 0.0) {}

    void prepareToPlay (double, int) override {}
    void process (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
};

/** One float parameter with id "x" built by addFloat. */
struct OneFloat
{
    OneFloat (float min, float max, float def, const char* unit, float centre)
        : processor ([&] {
              ParameterLayout layout;
              addFloat (layout, "x", "X", min, max, def, unit, centre);
              return layout;
          }()),
          parameter (*dynamic_cast<juce::AudioParameterFloat*> (processor.getParameter ("x"))),
          ranged (parameter)
    {
    }

    LayoutProcessor processor;
    juce::AudioParameterFloat& parameter;
    juce::RangedAudioParameter& ranged; ///< the public face of the parameter (getText and friends)
};
} // namespace ombrel::test
