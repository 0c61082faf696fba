// Message-thread cost of the product's four animated views in an editor-sized window under Xvfb,
// while the processor renders in real time (48 kHz, 512-sample blocks) with a sample, eight
// notes, jump 100 %, gate rate "1/16", both LFO depths 100 % and LFO 1 at "S&H". Measures the
// message thread's CPU time over 10 s and the frames the views ticked, at pixel scales 1 and 2
// (a 2× transform). Aims: 0.5 ms a frame at pixel scale 1 and 1.5 ms at 2. Xvfb refreshes
// at 100 Hz, so compare per frame. Run under xvfb-run.
#include "tests/MessagePump.h"
#include "tests/support/BusyProcessor.h"

#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/StepRing.h"
#include "editors/vantrel/ZoneWave.h"
#include "kit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <time.h>

#include <X11/Xlib.h> // last: its macros clash with JUCE's headers

namespace
{
constexpr int editorWidth = 952, editorHeight = 776;
constexpr double secondsPerRun = 10.0;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

/** The zone waveform, counting the frames it ticks. */
struct CountingZone : vantrel::ZoneWave
{
    using vantrel::ZoneWave::ZoneWave;
    void tick (double dt) override
    {
        ++frames;
        vantrel::ZoneWave::tick (dt);
    }
    int frames = 0;
};

/** The editor's area with the four views at their cells. */
struct Editor : juce::Component
{
    explicit Editor (vantrel::VantrelProcessor& p) : zone (p), steps (p), scope1 (p, 1), scope2 (p, 2)
    {
        setOpaque (true);
        addAndMakeVisible (zone);
        addAndMakeVisible (steps);
        addAndMakeVisible (scope1);
        addAndMakeVisible (scope2);
        zone.setBounds (18, 150, 756, 164);
        steps.setBounds (786, 150, 164, 164);
        scope1.setBounds (30, 560, 180, 48);
        scope2.setBounds (330, 560, 180, 48);
        for (rv::AnimatedComponent* v : { (rv::AnimatedComponent*) &zone, (rv::AnimatedComponent*) &steps,
                                          (rv::AnimatedComponent*) &scope1, (rv::AnimatedComponent*) &scope2 })
            v->scale = 1.0f;
        zone.setName ("zone-wave");
        steps.setName ("steps");
        scope1.setName ("scope1");
        scope2.setName ("scope2");
    }

    void paint (juce::Graphics& g) override { g.fillAll (rv::palette::background); }

    CountingZone zone;
    vantrel::StepRing steps;
    vantrel::LfoScope scope1, scope2;
};

struct Window : juce::Component
{
    Window (vantrel::VantrelProcessor& p, float scale) : editor (p)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        editor.setBounds (0, 0, editorWidth, editorHeight);
        editor.setTransform (juce::AffineTransform::scale (scale));
        setBounds (0, 0, juce::roundToInt (editorWidth * scale), juce::roundToInt (editorHeight * scale));
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    Editor editor;
};

void run (float scale)
{
    testsupport::BusyProcessor busy;
    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        const auto blockTime = std::chrono::duration<double> ((double) busy.getBlockSize() / 48000.0);
        auto next = std::chrono::steady_clock::now();
        while (! stop.load())
        {
            busy.block();
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime);
            std::this_thread::sleep_until (next);
        }
    });

    Window window (busy.processor, scale);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);

    // Settle: the window's first paints and the caches of this size.
    testsupport::pumpMessages (500);

    const int framesBefore = window.editor.zone.frames;
    const double cpuBefore = threadCpuSeconds();
    testsupport::pumpMessages ((int) (secondsPerRun * 1000.0));
    const double cpu = threadCpuSeconds() - cpuBefore;
    const int frames = window.editor.zone.frames - framesBefore;

    window.removeFromDesktop();
    stop.store (true);
    audio.join();

    // Where a frame's time goes: each view painted alone into an image of its device size, with
    // the display as the run left it.
    std::printf ("pixel scale %.0f, one paint of each view:", (double) scale);
    for (juce::Component* view : { (juce::Component*) &window.editor.zone, (juce::Component*) &window.editor.steps,
                                   (juce::Component*) &window.editor.scope1, (juce::Component*) &window.editor.scope2 })
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) view->getWidth() * scale),
                           juce::roundToInt ((float) view->getHeight() * scale), true);
        constexpr int paints = 200;
        const double start = threadCpuSeconds();
        for (int i = 0; i < paints; ++i)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            view->paintEntireComponent (g, true);
        }
        std::printf (" %s %.3f ms", view->getName().toRawUTF8(), (threadCpuSeconds() - start) * 1000.0 / paints);
    }
    std::printf (" (%d trails)\n", (int) window.editor.zone.getTrails().size());

    const double perFrameMs = frames > 0 ? cpu * 1000.0 / frames : 0.0;
    std::printf ("pixel scale %.0f: %d frames in %.0f s (%.1f a second), message thread %.1f ms CPU, "
                 "%.3f ms a frame, %.2f %% of a core at 60 frames a second\n",
                 (double) scale, frames, secondsPerRun, frames / secondsPerRun, cpu * 1000.0, perFrameMs,
                 perFrameMs * 60.0 / 10.0);
}

int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

int main()
{
    // A display without a window manager gives errors that Xlib's default handler ends on.
    XSetErrorHandler (ignoreXError);
    juce::ScopedJuceInitialiser_GUI juce;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::printf ("needs an X display: run under xvfb-run -a -s \"-screen 0 2560x2048x24\"\n");
        return 1;
    }
    for (const float scale : { 1.0f, 2.0f })
        run (scale);
    return 0;
}
