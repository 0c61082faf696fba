#pragma once

// The product's processor in a home of its own, with a generated sample library:
// "Drums/kick.wav", "Drums/snare.wav", "loop.wav" and "bass/x.wav".
#include "tests/engine/SampleFixtures.h"
#include "tests/support/ParameterEdits.h"
#include "tests/support/TemporaryFolder.h"

#include "engine/VantrelProcessor.h"
#include "framework/BrandFolders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <memory>

namespace producttesting
{
/** The open file dialogs of JUCE's own. */
inline juce::Array<juce::FileChooserDialogBox*> openDialogs()
{
    juce::Array<juce::FileChooserDialogBox*> boxes;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            boxes.add (box);
    return boxes;
}

class ProductFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (library.isAChildOf (home.dir));
        for (const auto* name : { "Drums/kick.wav", "Drums/snare.wav", "loop.wav", "bass/x.wav" })
            ASSERT_TRUE (samplefixtures::writeTone (library.getChildFile (name), 480));
        processor = std::make_unique<vantrel::VantrelProcessor>();
    }

    void TearDown() override
    {
        samplefixtures::waitForLoader();
        processor.reset();
    }

    juce::File libraryFile (const juce::String& name) const { return library.getChildFile (name); }
    juce::String path (const juce::String& name) const { return libraryFile (name).getFullPathName(); }

    /** Loads the file and waits until the processor has it. */
    void loadAndWait (const juce::File& file, bool switchToSample = false)
    {
        processor->loadSampleFile (file, switchToSample);
        ASSERT_TRUE (samplefixtures::waitForLoader());
    }

    void setLive (bool live) { testsupport::setParam (*processor, "source", live ? 1.0f : 0.0f); }
    float source() const { return testsupport::realValue (*processor, "source"); }

    testsupport::TemporaryHome home;
    const juce::File library = ombrel::sampleLibraryFolder();
    testsupport::TempFolder outside;
    std::unique_ptr<vantrel::VantrelProcessor> processor;
};
} // namespace producttesting
