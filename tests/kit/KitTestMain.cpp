#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// The kit paints with JUCE's graphics and components; the test thread is the message thread.
// Nothing here touches the documents folders.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
