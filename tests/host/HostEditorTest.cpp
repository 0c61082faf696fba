// The editor as a VST 3 host opens it: a window at the top left of the X display, painted, read
// back, resized through the view's size constraint, and opened again and again while audio runs.
#include "HostTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

using hosttest::HostRun;

namespace
{
/** The width and height in a PNG file's header; 0 × 0 when it is no PNG. */
std::pair<int, int> pngSize (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.getSize() < 24)
        return {};
    const auto* b = static_cast<const juce::uint8*> (bytes.getData());
    if (b[1] != 'P' || b[2] != 'N' || b[3] != 'G')
        return {};
    const auto word = [b] (int at) { return (int) juce::ByteOrder::bigEndianInt (b + at); };
    return { word (16), word (20) };
}

struct PictureCase
{
    const char* scale;
    int width, height;
};

TEST (HostEditor, ThePictureReadBackIsTheWholeEditor)
{
    const PictureCase cases[] = { { "1", 900, 956 }, { "2", 1800, 1912 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string ("scale ") + c.scale);
        const auto png = hosttest::scratchDirectory().getChildFile (juce::String ("editor-") + c.scale + ".png");
        const auto run = hosttest::runHost ({ "editor", "--scale", c.scale, "--settle", "0.3", "--seconds", "0.3", "--out",
                                              png.getFullPathName().toStdString() });
        ASSERT_TRUE (run.passed()) << run.output;
        // The hosted window's size in pixels: the editor's, scaled.
        EXPECT_EQ (run.number ("editor.width"), c.width);
        EXPECT_EQ (run.number ("editor.height"), c.height);
        EXPECT_EQ (run.get ("editor.image"), png.getFullPathName().toStdString());
        EXPECT_EQ (pngSize (png), std::make_pair (c.width, c.height));
        // Backdrop, header, controls and help bar: far from one flat colour.
        EXPECT_GT (run.number ("editor.image_colours"), 100.0);
        EXPECT_GE (run.number ("editor.display_hz"), 0.0) << "0 when the display names no rate (Xvfb)";
        EXPECT_GE (run.number ("editor.message_cpu_percent"), 0.0);
    }
}

TEST (HostEditor, TheSizeConstraintKeepsTheAspect)
{
    const auto run = hosttest::runHost ({ "editor", "--size", "1350x1000", "--settle", "0.3", "--seconds", "0.1" });
    ASSERT_TRUE (run.passed()) << run.output;
    EXPECT_NEAR (run.number ("editor.width"), 942.0, 1.0);
    EXPECT_NEAR (run.number ("editor.height"), 1000.0, 1.0);
}

TEST (HostEditor, OpeningAndClosingWhileProcessingLeavesTheAudioClean)
{
    // Live input, so the output carries the noise through the effect.
    const auto run = hosttest::runHost (
        { "editor", "--cycles", "10", "--process", "--param", "source=Live", "--settle", "0.1", "--seconds", "0.1" });
    ASSERT_TRUE (run.passed()) << run.output;
    EXPECT_EQ (run.get ("editor.cycles"), "10");
    EXPECT_EQ (run.get ("output.nan"), "0");
    EXPECT_EQ (run.get ("output.inf"), "0");
    EXPECT_GT (run.number ("render.seconds"), 1.0);
    EXPECT_GT (run.number ("output.peak"), 0.0001) << "the effect kept sounding";
}

TEST (HostEditor, NoDisplayFailsTheEditorButNotTheInfo)
{
    // The child inherits this process's environment: without DISPLAY it finds no screen.
    const auto* display = std::getenv ("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    unsetenv ("DISPLAY");
    const auto run = hosttest::runHost ({ "editor", "--settle", "0", "--seconds", "0" });
    // JUCE's VST 3 hosting answers hasEditor by building the view: that works with no display.
    const auto info = hosttest::runHost ({ "info" });
    if (! saved.empty())
        setenv ("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_FALSE (run.has ("editor.width"));
    EXPECT_TRUE (info.passed()) << info.output;
    EXPECT_EQ (info.get ("plugin.has_editor"), "true");
}
} // namespace
