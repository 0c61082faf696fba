// The controls bound to one parameter each: what a turn and an Alt-drag record, the knob's
// caption and help, and controls whose id names no parameter.
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/ParamChoice.h"
#include "kit/ComponentProperties.h"
#include "kit/HelpBar.h"
#include "tests/editors/EditorTesting.h"
#include "tests/kit/MouseGestures.h"

#include <gtest/gtest.h>

namespace
{
using kit_testing::MouseGestures;

constexpr auto alt = juce::ModifierKeys::altModifier;
constexpr auto none = juce::ModifierKeys::noModifiers;

TEST (Knob, AnAltDragFromZeroRecordsTwoStepsAndAPlainTurnNone)
{
    auto processor = editor_testing::floatProcessor (2);
    ombrel::Knob knob (*processor, "p1");
    knob.setBounds (0, 0, 94, 112);
    auto& slider = knob.getSlider();
    MouseGestures mouse (slider);
    const auto centre = slider.getLocalBounds().getCentre().toFloat();

    const int history = processor->getHistorySize();
    mouse.press (centre, none);
    mouse.dragBy (0.0f, -30.0f, none);
    mouse.release (none);
    EXPECT_GT (processor->real ("p1"), 0.5f) << "the turn moved the parameter";
    EXPECT_EQ (processor->getHistorySize(), history) << "a plain turn records nothing";

    mouse.press (centre, alt);
    mouse.dragBy (0.0f, -80.0f, alt);
    mouse.release (alt);
    EXPECT_EQ (processor->getHistorySize(), history + 2);
    EXPECT_GT (processor->varyState.ranges[(size_t) processor->varyState.indexOf ("p1")].load(), 0.0f);
    EXPECT_EQ (processor->varyState.activeCount.load(), 1);
    EXPECT_TRUE (knob.isTimerRunning());
}

TEST (Knob, CaptionAndHelpComeFromTheParameter)
{
    auto processor = editor_testing::floatProcessor (1);
    ombrel::Knob knob (*processor, "p0");
    EXPECT_EQ (knob.getCaption(), juce::String ("Param 0"));
    EXPECT_EQ (knob.getLabel().getText(), juce::String ("Param 0"));
    EXPECT_TRUE (knob.getProperties()[rv::property::helpText].toString().endsWith (" (Alt+drag: random range)"));
    ombrel::Knob labelled (*processor, "p0", "Level");
    EXPECT_EQ (labelled.getCaption(), juce::String ("Level"));
}

TEST (Knob, TheUnstyledKnobSitsAboveItsCaption)
{
    auto processor = editor_testing::floatProcessor (1);
    ombrel::Knob knob (*processor, "p0");
    knob.setBounds (0, 0, 94, 112);
    EXPECT_EQ (knob.getSlider().getBounds(), juce::Rectangle<int> (12, 23, 70, 70));
    EXPECT_EQ (knob.getLabel().getBounds(), juce::Rectangle<int> (0, 96, 94, 16));
    knob.setBounds (0, 0, 10, 5); // smaller than the caption: nothing negative
    EXPECT_GE (knob.getSlider().getWidth(), 0);
    EXPECT_GE (knob.getSlider().getHeight(), 0);
}

TEST (ParameterControls, AnIdWithoutAParameterBindsNothing)
{
    auto processor = editor_testing::floatProcessor (1);
    const auto before = processor->captureState().toXmlString();

    ombrel::Knob knob (*processor, "missing", "Ghost");
    EXPECT_FALSE (knob.isBound());
    EXPECT_FALSE (knob.isTimerRunning());
    EXPECT_EQ (knob.getCaption(), juce::String ("Ghost"));
    EXPECT_FALSE (knob.getProperties()[rv::property::helpText].toString().contains ("Alt+drag"));
    knob.setBounds (0, 0, 94, 112);
    MouseGestures mouse (knob.getSlider());
    mouse.press ({ 47.0f, 40.0f }, alt);
    mouse.dragBy (0.0f, -60.0f, alt);
    mouse.release (alt);
    knob.getSlider().setValue (knob.getSlider().getMaximum(), juce::sendNotificationSync);

    ombrel::ParamButton button (*processor, "missing", "Ghost");
    EXPECT_FALSE (button.isBound());
    EXPECT_EQ (button.getButtonText(), juce::String ("Ghost"));
    button.setToggleState (true, juce::sendNotificationSync);

    ombrel::ParamChoice choice (*processor, "missing", "Ghost");
    EXPECT_FALSE (choice.isBound());
    EXPECT_EQ (choice.getComboBox().getNumItems(), 0);

    EXPECT_EQ (processor->captureState().toXmlString(), before);
    EXPECT_EQ (processor->getHistorySize(), 0);
}
} // namespace
