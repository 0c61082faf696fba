#pragma once

// The product's processor in a home of its own, with a generated sample library of four sounds
// that differ in rate, length, pitch and envelope, so each draws another waveform:
// "Drums/kick.wav" (48 kHz, 0.25 s, a decaying 55 Hz hit), "Drums/snare.wav" (44.1 kHz, 0.5 s,
// four 330 Hz hits), "loop.wav" (48 kHz, 480 frames of a steady 440 Hz tone) and "bass/x.wav"
// (96 kHz, 1.5 s, mono, a 110 Hz tone swelling from silence).
#include "tests/engine/SampleFixtures.h"
#include "tests/support/ParameterEdits.h"
#include "tests/support/TemporaryFolder.h"

#include "engine/VantrelProcessor.h"
#include "framework/BrandFolders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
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
        using samplefixtures::writeShapedTone;
        ASSERT_TRUE (writeShapedTone (libraryFile ("Drums/kick.wav"), 12000, 48000.0, 55.0, 2, [] (double t) { return 0.9 * std::exp (-t / 0.05); }));
        ASSERT_TRUE (writeShapedTone (libraryFile ("Drums/snare.wav"), 22050, 44100.0, 330.0, 2,
                                      [] (double t) { return 0.7 * std::exp (-std::fmod (t, 0.125) / 0.02); }));
        ASSERT_TRUE (samplefixtures::writeTone (libraryFile ("loop.wav"), 480));
        ASSERT_TRUE (writeShapedTone (libraryFile ("bass/x.wav"), 144000, 96000.0, 110.0, 1, [] (double t) { return 0.8 * t / 1.5; }));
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
