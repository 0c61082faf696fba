// The product's host restore: its program list and its many switches and choices.
#include "tests/MessagePump.h"
#include "tests/support/StateTest.h"

#include "engine/VantrelProcessor.h"

#include <gtest/gtest.h>

using namespace statetest;

namespace
{
struct PresetCase
{
    const char* text;
    int program;
};

void PrintTo (const PresetCase& c, std::ostream* os) { *os << c.text; }

class HostRestorePreset : public ::testing::TestWithParam<PresetCase> {};

// An index outside the ten programs is taken as 0, as a missing one is: JUCE's program
// parameter would report it to the host as a normalised value outside 0..1.
TEST_P (HostRestorePreset, IsAnIndexOfTheProgramList)
{
    vantrel::VantrelProcessor p;
    p.setCurrentProgram (3);
    restore (p, blobFromXml (juce::String ("<PARAMS preset=\"") + GetParam().text + "\"/>"));
    EXPECT_EQ (p.getCurrentProgram(), GetParam().program);
}

INSTANTIATE_TEST_SUITE_P (Indices, HostRestorePreset,
                          ::testing::Values (PresetCase { "0", 0 }, PresetCase { "9", 9 }, PresetCase { "10", 0 },
                                             PresetCase { "42", 0 }, PresetCase { "-1", 0 }, PresetCase { "-2", 0 },
                                             PresetCase { "-2147483648", 0 }, PresetCase { "2147483647", 0 },
                                             PresetCase { "4294967301", 0 }, PresetCase { "x", 0 }));

bool isStepped (const juce::RangedAudioParameter& p)
{
    return p.getNumSteps() != juce::AudioProcessor::getDefaultNumParameterSteps();
}

// A host sets switches and choices to normalised values inside a step, saves, sets other such
// values (some in the same step, which the parameter tree's restore would skip) and restores:
// every parameter reads back the saved state's value, as the host asked for it.
TEST (HostRestore, SwitchesAndChoicesSetInsideAStepReadBackTheSavedValue)
{
    vantrel::VantrelProcessor p;
    std::vector<juce::RangedAudioParameter*> stepped;
    for (auto* param : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param); ranged != nullptr && isStepped (*ranged))
            stepped.push_back (ranged);
    ASSERT_GE (stepped.size(), 10u);

    juce::Random random (213);
    for (int round = 0; round < 20; ++round)
    {
        for (auto* param : p.getParameters())
            param->setValueNotifyingHost (random.nextFloat());
        const auto blob = save (p);

        std::vector<float> expected;
        const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        for (auto* param : stepped)
            for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
                if (child->getStringAttribute ("id") == param->getParameterID())
                {
                    expected.push_back (param->convertTo0to1 ((float) child->getDoubleAttribute ("value")));
                    break;
                }
        ASSERT_EQ (expected.size(), stepped.size());

        for (size_t i = 0; i < stepped.size(); ++i)
        {
            // Even ones inside the step they were saved in, odd ones anywhere.
            const float steps = (float) (stepped[i]->getNumSteps() - 1);
            const float sameStep = (expected[i] * steps + random.nextFloat() * 0.98f - 0.49f) / steps;
            stepped[i]->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, i % 2 == 0 ? sameStep : random.nextFloat()));
        }

        GestureCounter gestures (p);
        restore (p, blob);
        EXPECT_EQ (gestures.beginCount, 0);
        for (size_t i = 0; i < stepped.size(); ++i)
            EXPECT_EQ (stepped[i]->getValue(), expected[i]) << stepped[i]->getParameterID() << " round " << round;
    }
    testsupport::drainMessages();
}

} // namespace

// A blob whose element name holds an overlong UTF-8 form (0xC1 0xB2): JUCE reads it, but what a
// save then writes no parser reads, so the state would be lost at the next session.
TEST (HostRestore, ABlobWhoseSaveWouldNotReadBackIsRefused)
{
    juce::MemoryBlock blob;
    ASSERT_TRUE (juce::File (JOSTREL_TEST_DATA_DIR).getSiblingFile ("fuzz").getChildFile ("corpus/state/overlong-utf8-name").loadFileAsData (blob));

    vantrel::VantrelProcessor processor;
    processor.setStateInformation (blob.getData(), (int) blob.getSize());

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMS"));
}
