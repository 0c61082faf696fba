// The editor as a VST 3 host opens it: a window at the top left of the X display, painted, read
// back, resized through the view's size constraint, and opened again and again while audio runs.
#include "HostTool.h"
#include "../kit/MovePointer.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include <X11/Xlib.h> // after JUCE: its macros (None, Bool, Status) clash with JUCE's headers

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


/** How many pixels of the picture inside the area (in the editor's units, at the scale) are
    brighter than a dark panel or backdrop. */
int brightPixels (const juce::Image& picture, juce::Rectangle<float> area, float scale)
{
    const auto pixels = (area * scale).toNearestInt().getIntersection (picture.getBounds());
    int count = 0;
    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
            count += picture.getPixelAt (x, y).getPerceivedBrightness() > 0.45f ? 1 : 0;
    return count;
}

struct PictureCase
{
    const char* scale;
    int width, height;
};

/** The product editor's section frames (x, y, width) as its layout solves them. */
struct Frame
{
    const char* title;
    float x, y, w;
};
const Frame frames[] = { { "Gate", 12, 268, 304 },  { "LFO 1", 324, 268, 304 }, { "LFO 2", 636, 268, 304 }, { "Delay", 12, 492, 276 },
                         { "Reverb", 12, 626, 276 }, { "Zone", 296, 492, 276 },  { "Jump", 296, 626, 276 },  { "Filter", 580, 492, 360 },
                         { "Play", 580, 626, 216 },  { "Output", 804, 626, 136 } };

/** Runs the editor command at the case's scale with a picture, and checks that the picture is
    the whole editor: its size, each section's title in its frame, the gaps dark, the source bar. */
void expectThePictureOfTheWholeEditor (const PictureCase& c)
{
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
    const auto picture = juce::ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (picture.isValid());
    const float scale = (float) c.width / 952.0f;
    // Each section's title in its frame's title row, the gaps between the frames dark.
    for (const auto& frame : frames)
    {
        EXPECT_GT (brightPixels (picture, { frame.x + 12.0f, frame.y + 4.0f, 48.0f, 16.0f }, scale), 10) << frame.title;
        EXPECT_EQ (brightPixels (picture, { frame.x - 6.0f, frame.y + 30.0f, 4.0f, 60.0f }, scale), 0) << frame.title;
    }
    // The source bar's texts inside (12, 48, 928, 40), nothing bright just below it.
    EXPECT_GT (brightPixels (picture, { 12.0f, 48.0f, 928.0f, 40.0f }, scale), 200);
    EXPECT_EQ (brightPixels (picture, { 12.0f, 89.0f, 928.0f, 6.0f }, scale), 0);
    EXPECT_GE (run.number ("editor.display_hz"), 0.0) << "0 when the display names no rate (Xvfb)";
    EXPECT_GE (run.number ("editor.message_cpu_percent"), 0.0);
}

/** Another program's white window over the display's top left, raised again every 10 ms while
    it lives, as windows of other programs (or other tests on the same display) may lie. */
class CoveringWindow
{
public:
    CoveringWindow (unsigned width, unsigned height) : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;
        const auto screen = DefaultScreen (display);
        XSetWindowAttributes attributes {};
        attributes.override_redirect = True;
        attributes.background_pixel = WhitePixel (display, screen);
        Visual* parentsVisual = nullptr; // CopyFromParent
        window = XCreateWindow (display, RootWindow (display, screen), 0, 0, width, height, 0, CopyFromParent, InputOutput,
                                parentsVisual, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised (display, window);
        XSync (display, False);
        raiser = std::thread ([this] {
            while (! stop)
            {
                XRaiseWindow (display, window);
                XSync (display, False);
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
            }
        });
    }

    ~CoveringWindow()
    {
        stop = true;
        if (raiser.joinable())
            raiser.join();
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool isShown() const { return window != 0; }

private:
    Display* display = nullptr;
    ::Window window = 0;
    std::atomic<bool> stop { false };
    std::thread raiser;
};

TEST (HostEditor, ThePictureReadBackIsTheWholeEditor)
{
    for (const auto& c : { PictureCase { "1", 952, 776 }, PictureCase { "2", 1904, 1552 } })
    {
        SCOPED_TRACE (std::string ("scale ") + c.scale);
        expectThePictureOfTheWholeEditor (c);
    }
}

TEST (HostEditor, AWindowOverTheEditorDoesNotShowInThePicture)
{
    // Tests in other processes that move the pointer over windows of theirs wait meanwhile.
    const kit_testing::PointerLock pointer;
    const CoveringWindow cover (1200, 1000);
    ASSERT_TRUE (cover.isShown());
    expectThePictureOfTheWholeEditor ({ "1", 952, 776 });
}

TEST (HostEditor, TheSizeConstraintKeepsTheAspectWithinItsLimits)
{
    struct SizeCase
    {
        const char* proposed;
        double width, height;
    };
    // JUCE rounds the constrained size up: one pixel either way.
    for (const auto& c : { SizeCase { "1428x1500", 1428, 1164 }, SizeCase { "1350x1000", 1227, 1000 },
                           SizeCase { "100x100", 572, 466 }, SizeCase { "5000x5000", 2380, 1940 } })
    {
        const auto run = hosttest::runHost ({ "editor", "--size", c.proposed, "--settle", "0.2", "--seconds", "0.1" });
        ASSERT_TRUE (run.passed()) << run.output;
        EXPECT_NEAR (run.number ("editor.width"), c.width, 1.0) << c.proposed;
        EXPECT_NEAR (run.number ("editor.height"), c.height, 1.0) << c.proposed;
    }
}

TEST (HostEditor, OpeningAndClosingWhileProcessingLeavesTheAudioClean)
{
    // A Live program, so the output carries the tone through the effect.
    const auto run = hosttest::runHost ({ "editor", "--cycles", "50", "--process", "--program", "Live Stutter Gate", "--input",
                                          "sine:220", "--settle", "0.05", "--seconds", "0.05" });
    ASSERT_TRUE (run.passed()) << run.output;
    EXPECT_EQ (run.get ("editor.cycles"), "50");
    EXPECT_EQ (run.get ("output.nan"), "0");
    EXPECT_EQ (run.get ("output.inf"), "0");
    EXPECT_GT (run.number ("render.seconds"), 1.0);
    EXPECT_GT (run.number ("output.peak"), 0.0001) << "the effect kept sounding";
}

// What plays while the editor is open must sound: the Sample source with no sample is silent,
// and the command says so and why.
TEST (HostEditor, ProcessingThatRendersSilenceFails)
{
    const auto run = hosttest::runHost ({ "editor", "--process", "--settle", "0.05", "--seconds", "0.05" });
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_EQ (run.get ("result"), "fail");
    EXPECT_EQ (run.get ("output.silent"), "1");
    EXPECT_NE (run.get ("output.silent_reason").find ("no sample is named"), std::string::npos) << run.output;
}

TEST (HostEditor, NoDisplayFailsTheEditorButNotTheInfo)
{
    HostRun run, info;
    {
        // The child inherits this process's environment: without DISPLAY it finds no screen.
        const hosttest::ScopedEnvironment noDisplay ("DISPLAY", nullptr);
        run = hosttest::runHost ({ "editor", "--settle", "0", "--seconds", "0" });
        // JUCE's VST 3 hosting answers hasEditor by building the view: that works with no display.
        info = hosttest::runHost ({ "info" });
    }
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_FALSE (run.has ("editor.width"));
    EXPECT_TRUE (info.passed()) << info.output;
    EXPECT_EQ (info.get ("plugin.has_editor"), "true");
}
} // namespace
