/*
 * Checks the processor without rendering sound: the state of a newly built one, its parameter
 * list, its program names and the state it saves for a host. Each test builds its own processor,
 * and a probe reads inner values such as the binding that belongs to a parameter index. Several
 * tests lean on the order and the number of parameters, so a parameter that is added or moved has
 * to be followed up in the id table and in the totals 24, 14 and 38.
 */
#include "EngineTestSupport.h"
#include "tests/support/StateSnapshots.h"

#include "framework/HelpText.h"

#include <gtest/gtest.h>

#include <set>

using namespace vantrel;
using namespace vantrel::test;

TEST (VantrelProcessor, ConstructionLoadsNothingAndBindsEveryParameterInLayoutOrder)
{
    VantrelProcessor p;
    const VantrelProcessorProbe probe (p);
    EXPECT_EQ (p.sampleHolder.getCurrent(), nullptr);
    EXPECT_TRUE (p.library.getFiles().empty());
    EXPECT_TRUE (probe.samplePath().isEmpty());
    EXPECT_TRUE (probe.loadError().isEmpty());
    EXPECT_FALSE (probe.loading());
    EXPECT_EQ (probe.loadGeneration(), 0);
    EXPECT_TRUE (probe.alive());
    EXPECT_EQ (probe.sampleRate(), 44100.0);

    // The enum index, the id table and the processor's parameter list have to agree: position i
    // means the same parameter in all three. Comparing names catches a layout entry that was added
    // out of order.
    for (int i = 0; i < param::count; ++i)
    {
        ASSERT_NE (probe.binding ((param::Index) i), nullptr) << param::ids[(size_t) i];
        EXPECT_EQ (probe.binding ((param::Index) i), p.getEffectiveValuePointer (param::ids[(size_t) i]));
        EXPECT_EQ (p.getParameters()[i]->getName (64), p.getParameter (param::ids[(size_t) i])->getName (64));
    }
}

TEST (VantrelProcessor, BindingsReadPlainValues)
{
    VantrelProcessor p;
    const VantrelProcessorProbe probe (p);
    setParam (p, "rate", 14.0f);
    setParam (p, "cutoff", 1234.0f);
    setParam (p, "keytrack", 0.0f);
    EXPECT_FLOAT_EQ (probe.binding (param::rate)->load(), 14.0f);
    EXPECT_NEAR (probe.binding (param::cutoff)->load(), 1234.0f, 0.01f);
    EXPECT_EQ (probe.binding (param::keytrack)->load(), 0.0f);
}

// Asks for the decision by id and randomises nothing, so it covers these ten ids and says nothing
// of the others.
TEST (VantrelProcessor, RandomLeavesTheExcludedParametersAlone)
{
    VantrelProcessor p;
    for (const char* id : { "source", "manual", "freerun", "volume", "mix" })
        EXPECT_FALSE (p.isRandomizable (id)) << id;
    for (const char* id : { "rate", "cutoff", "jump", "history", "keytrack" })
        EXPECT_TRUE (p.isRandomizable (id)) << id;
}

TEST (VantrelProcessor, HandsItsSubtitleAccentTailAndTheNinePrograms)
{
    VantrelProcessor p;
    // Init sits at index 0 with nine further programs after it, ten in all.
    const char* names[] = { "Init", "Glass Shards", "Tape Confetti", "Slow Kaleidoscope", "Puppet Strings",
                            "Octave Rain", "Live Shuffle", "Live Stutter Gate", "Live Cathedral", "Live Keys" };
    ASSERT_EQ (p.getNumPrograms(), (int) std::size (names));
    for (int i = 0; i < (int) std::size (names); ++i)
        EXPECT_EQ (p.getProgramName (i), juce::String (names[i]));
    // Index 10 is the first one past the end and gives an empty name.
    EXPECT_EQ (p.getProgramName (10), juce::String());
    EXPECT_EQ (p.getName(), juce::String ("Quillmore Jostrel"));
    EXPECT_EQ (p.getSubtitle(), juce::String ("random-playhead sampler"));
    EXPECT_EQ (p.getAccentColour().getARGB(), 0xFFFFC24Au);
    EXPECT_EQ (p.getTailLengthSeconds(), 25.0);
}

// A float parameter's effective value lives at another address than the tree's raw value, while
// switches and choices share the tree's own. On a new processor both addresses hold the same
// number.
TEST (VantrelProcessor, FloatsHaveTheirOwnEffectiveSlotOthersTheTreeValue)
{
    VantrelProcessor p;
    int floats = 0, others = 0;
    for (auto* param : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);
        ASSERT_NE (ranged, nullptr);
        const auto id = ranged->getParameterID();
        const auto* pointer = p.getEffectiveValuePointer (id);
        const auto* raw = p.getParameterTree().getRawParameterValue (id);
        ASSERT_NE (pointer, nullptr) << id;
        EXPECT_EQ (pointer, p.getEffectiveValuePointer (id)) << "the same address on every call: " << id;
        EXPECT_EQ (pointer->load(), raw->load()) << id;

        if (dynamic_cast<juce::AudioParameterFloat*> (ranged) != nullptr)
        {
            ++floats;
            EXPECT_NE (pointer, raw) << id;
        }
        else
        {
            ++others;
            EXPECT_EQ (pointer, raw) << id;
        }
    }
    EXPECT_EQ (floats, 24);
    EXPECT_EQ (others, 14);
}

TEST (VantrelProcessor, EveryParameterHasItsOwnHelpText)
{
    VantrelProcessor processor;
    // The set merges equal strings, so two parameters with the same text would leave it smaller
    // than the count.
    std::set<juce::String> texts;
    int count = 0;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            ++count;
            const auto text = ombrel::helpText ("Vantrel", ranged->getParameterID());
            EXPECT_TRUE (text.isNotEmpty()) << ranged->getParameterID();
            texts.insert (text);
        }

    EXPECT_EQ (count, 38);
    // A missing row would borrow the text of a shorter id ("l1rate" -> "rate").
    EXPECT_EQ (texts.size(), 38u);
}

TEST (VantrelProcessor, HostStateRoundTripOfEveryParameterAndVaryRange)
{
    VantrelProcessor source;
    // The fixed seed makes a failure repeatable.
    juce::Random random (77);
    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (random.nextFloat());
    // Entries without a parameter are null and keep their default range; the others get a range
    // from 0 up to 0.5.
    for (size_t i = 0; i < source.varyState.entries.size(); ++i)
        if (source.varyState.entries[i] != nullptr)
            source.varyState.ranges[i].store (0.5f * random.nextFloat());
    source.varyState.rate.store (2);
    // The ranges were written directly, so the active ones are counted again before saving.
    source.varyState.countActive();
    const auto blob = testsupport::save (source);

    VantrelProcessor p;
    testsupport::restore (p, blob);
    ASSERT_EQ (p.getParameters().size(), 38);
    for (int i = 0; i < p.getParameters().size(); ++i)
    {
        auto* a = dynamic_cast<juce::RangedAudioParameter*> (source.getParameters()[i]);
        auto* b = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[i]);
        // Plain values are compared because a switch or choice can hold a normalised value inside
        // a step: 0.3 and 0.0 on a switch both convert to 0.
        EXPECT_FLOAT_EQ (b->convertFrom0to1 (b->getValue()), a->convertFrom0to1 (a->getValue())) << a->getParameterID();
    }
    for (size_t i = 0; i < p.varyState.entries.size(); ++i)
        EXPECT_EQ (p.varyState.ranges[i].load(), source.varyState.ranges[i].load()) << i;
    EXPECT_EQ (p.varyState.rate.load(), 2);
    // Saving the restored processor has to give the same bytes, which also covers state that the
    // loops above don't compare.
    EXPECT_EQ (testsupport::save (p), blob);
}
