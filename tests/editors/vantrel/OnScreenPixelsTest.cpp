// The product editor in a real window under X, at window scales 1, 1.5 and 2 (and a shorter run
// at 0.6, 1.25 and 2.5), through scripted runs of what hosts and users do: after every change,
// once the window has settled by itself, what the X server shows of it is a fresh full paint of
// the editor, the animated views included, every pixel within 2 of it in each channel. The window is read back through a composite pixmap
// of its own, so other windows on the display cannot cover it. The window paints its pending
// areas into one image at their bounds, and JUCE's software renderer shades sloped edges and
// places text by that image's origin; the editor shell's origin hook (ombrel::PaintOrigin) puts
// the editor's corner in every paint, so a part repainted alone shows what a full paint shows.
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/VantrelEditor.h"
#include "editors/vantrel/ZoneWave.h"
#include "engine/Divisions.h"
#include "kit/ChoiceButtons.h"
#include "kit/SourceBar.h"
#include "tests/editors/OnScreen.h"
#include "tests/editors/vantrel/ProductFixture.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/MouseGestures.h"
#include "tests/kit/MovePointer.h"

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include <X11/Xlib.h> // after JUCE: its macros (None, Bool, Status) clash with JUCE's headers
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef KeyPress // X's event type, not JUCE's class

namespace
{
using onscreen::Look;

/** The Alt key pressed or released on the server's keyboard. */
void pressAlt (onscreen::WindowReader& reader, bool down)
{
    auto* display = reader.window().connection();
    const auto code = XKeysymToKeycode (display, XK_Alt_L);
    XTestFakeKeyEvent (display, code, down ? True : False, 0);
    XFlush (display);
}

class OnScreenPixels : public producttesting::ProductFixture
{
protected:
    const kit_testing::PointerLock pointer; // its windows fill the display's bottom right; the hover moves the pointer

    void open (float windowScale)
    {
        scale = windowScale;
        editor = std::make_unique<vantrel::VantrelEditor> (*processor);
        // The bottom right of the 2560 × 2048 display, away from other tests' windows.
        const auto size = (juce::Point<float> (952.0f, 776.0f) * scale).roundToInt();
        screen = std::make_unique<onscreen::Screen> (*editor, scale, juce::Point<int> (2560, 2048) - size);
        for (const auto* name : { "zone-wave", "steps", "scope1", "scope2" })
            screen->keptLayerOwners.push_back (editor->findComponent (name));
    }

    /** Opens the editor at the window scale and waits for its first look. */
    void openAndLook (float windowScale)
    {
        open (windowScale);
        ASSERT_TRUE (screen->canRead()) << "the composite extension of the X server";
        expectShown ("opened", Look::mayStay);
    }

    void close()
    {
        screen.reset();
        editor.reset();
        testsupport::drainMessages();
    }

    void TearDown() override
    {
        close();
        ProductFixture::TearDown();
    }

    void expectShown (const juce::String& step, Look look = Look::changes) { screen->expectShown (step, look); }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor->getParameterTree().getParameter (id); }

    /** The host automates the parameter to the normalised value, inside a gesture. */
    void automate (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.beginChangeGesture();
        p.setValueNotifyingHost (value);
        p.endChangeGesture();
    }

    /** The parameter's normalised value moved on by the shift, wrapped round; a parameter of a
        few steps moves on by at least one step. */
    static float shifted (const juce::RangedAudioParameter& p, float shift)
    {
        const int steps = p.getNumSteps();
        if (steps > 1 && steps < 100)
        {
            const int last = steps - 1;
            const int by = juce::jmax (1, juce::roundToInt (shift * (float) last));
            return (float) ((juce::roundToInt (p.getValue() * (float) last) + by) % steps) / (float) last;
        }
        const float value = p.getValue() + shift;
        return value > 1.0f ? value - 1.0f : value;
    }

    /** The kind of control that shows a parameter; the zone's edges and the source have theirs
        in a view and the source bar. */
    juce::String controlKind (const juce::String& id)
    {
        auto* control = editor->findComponent (id);
        if (dynamic_cast<ombrel::Knob*> (control) != nullptr)
            return "knob";
        if (dynamic_cast<ombrel::ParamButton*> (control) != nullptr)
            return "switch";
        if (dynamic_cast<rv::ChoiceButtons*> (control) != nullptr)
            return "choice row";
        if (dynamic_cast<juce::ComboBox*> (control) != nullptr)
            return "combo box";
        return control == nullptr ? "view or bar" : "other";
    }

    /** A new normalised value for a share of the product's parameters, one after another: every
        third one from the given one, and the first of each kind of control. The shares 0, 1 and
        2 together reach every parameter, and each share every kind. */
    void automateShare (int share, float shift)
    {
        juce::StringArray kindsDone;
        const auto& parameters = processor->getParameters();
        for (int i = 0; i < parameters.size(); ++i)
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
            const auto kind = controlKind (ranged->getParameterID());
            if (i % 3 != share && kindsDone.contains (kind))
                continue;
            kindsDone.addIfNotAlreadyThere (kind);
            automate (ranged->getParameterID(), shifted (*ranged, shift));
            expectShown ("automate " + ranged->getParameterID() + " (" + kind + ")");
        }
    }

    /** The host's audio thread: blocks of silence, so the LFOs and the clock move on. */
    void process (int blocks)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < blocks; ++i)
        {
            buffer.clear();
            processor->processBlock (buffer, midi);
        }
    }

    ombrel::Knob& knob (const juce::String& id) { return *dynamic_cast<ombrel::Knob*> (editor->findComponent (id)); }

    /** The host's audio thread runs until the clock is on the step of a ring of n steps. */
    void processUntilStep (int n, int step)
    {
        for (int block = 0; block < 64 * n && processor->display.stepIndex.load() % n != step; ++block)
            process (1);
        ASSERT_EQ (processor->display.stepIndex.load() % n, step);
    }

    /** The screen position of a point of a component, in the window's pixels. */
    juce::Point<int> onScreen (juce::Component& c, juce::Point<int> local) { return c.localPointToGlobal (local); }

    /** A button of the source bar clicked as the user clicks it. */
    void click (const char* item)
    {
        auto* button = dynamic_cast<juce::Button*> (editor->getSourceBar()->find (item));
        ASSERT_NE (button, nullptr) << item;
        ASSERT_TRUE (button->isEnabled()) << item;
        button->triggerClick();
        testsupport::drainMessages();
    }

    /** Files dropped by the window system on the centre of a component of the editor. */
    void drop (juce::Component& target, const juce::StringArray& files)
    {
        auto& window = screen->getWindow();
        juce::ComponentPeer::DragInfo info;
        info.files = files;
        info.position = window.getLocalPoint (&target, target.getLocalBounds().getCentre());
        window.getPeer()->handleDragMove (info);
        window.getPeer()->handleDragDrop (info);
        testsupport::drainMessages();
    }

    /** The sample menu opened from the source bar's name, then keys pressed in it as the user
        does (each goes to the menu or sub-menu open last). */
    void chooseFromMenu (std::initializer_list<int> keys)
    {
        auto* name = dynamic_cast<juce::Button*> (editor->getSourceBar()->find ("name"));
        ASSERT_NE (name, nullptr);
        ASSERT_NE (kit_testing::DesktopWindow::openMenu (*editor, [name] { name->triggerClick(); }), nullptr) << "the menu's window";
        for (const int key : keys)
        {
            ASSERT_TRUE (kit_testing::DesktopWindow::pressKey (*editor, juce::KeyPress (key)));
            testsupport::pumpMessages (30);
        }
        testsupport::drainMessages();
    }

    /** The processor's state as a host saves it, with the sample path and the Vary ranges
        given in place of its own. */
    juce::MemoryBlock savedState (const juce::String& samplePath, const std::map<juce::String, double>& varyRanges = {})
    {
        juce::MemoryBlock blob;
        processor->getStateInformation (blob);
        auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
        if (xml == nullptr)
            return {};
        if (auto* extra = xml->getChildByName ("EXTRA"))
            extra->setAttribute ("sample", samplePath);
        xml->deleteAllChildElementsWithTagName ("VARY");
        auto* vary = xml->createNewChildElement ("VARY");
        for (const auto& [id, range] : varyRanges)
            vary->setAttribute (id, range);
        juce::MemoryBlock out;
        juce::AudioProcessor::copyXmlToBinary (*xml, out);
        return out;
    }

    /** The host restores the state from a thread of its own; the sample it names loads. */
    void restore (const juce::MemoryBlock& state)
    {
        std::thread host ([&] { processor->setStateInformation (state.getData(), (int) state.getSize()); });
        host.join();
        ASSERT_TRUE (samplefixtures::waitForLoader());
    }

    /** The host changes the program from a thread of its own. */
    void changeProgram (int program)
    {
        std::thread host ([&] { processor->setCurrentProgram (program); });
        host.join();
        testsupport::drainMessages();
    }

    float scale = 1.0f;
    std::unique_ptr<vantrel::VantrelEditor> editor;
    std::unique_ptr<onscreen::Screen> screen;
};

/** The host's audio thread while it lives: blocks of 512 frames at 48 kHz in real time. */
class AudioThread
{
public:
    explicit AudioThread (vantrel::VantrelProcessor& processorToRun) : processor (processorToRun), thread ([this] { run(); }) {}
    ~AudioThread()
    {
        running = false;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        auto next = std::chrono::steady_clock::now();
        while (running)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            next += std::chrono::microseconds (10667);
            std::this_thread::sleep_until (next);
        }
    }

    vantrel::VantrelProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};

TEST_F (OnScreenPixels, TheWindowShowsAFreshPaintAfterEveryChange)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    processor->prepareToPlay (48000.0, 512);

    const float windowScales[] = { 1.0f, 1.5f, 2.0f };
    for (int share = 0; share < 3; ++share)
    {
        const float windowScale = windowScales[share];
        SCOPED_TRACE ("window scale " + juce::String (windowScale).toStdString());
        ASSERT_NO_FATAL_FAILURE (openAndLook (windowScale));

        // Parameters through the host, a third of them at each scale, every kind of control at
        // every scale: knobs, switches, choice rows, combo boxes, the zone view, the source bar.
        automateShare (share, 0.3f);

        // LFO modulation on the filter and volume rings while the host processes.
        setLive (false);
        automate ("l1depth", 1.0f);
        automate ("l2depth", 1.0f);
        automate ("l1sync", 0.0f);
        automate ("l1rate", 1.0f);
        for (int i = 0; i < 4; ++i)
        {
            process (3);
            expectShown ("modulation " + juce::String (i));
        }

        // A Vary range dragged open on the cutoff knob and cleared with Alt+double-click.
        auto& cutoff = knob ("cutoff");
        kit_testing::MouseGestures drag (cutoff.getSlider());
        const auto centre = cutoff.getSlider().getLocalBounds().getCentre().toFloat();
        drag.press (centre, juce::ModifierKeys::altModifier);
        drag.dragBy (0.0f, -60.0f, juce::ModifierKeys::altModifier);
        drag.release (juce::ModifierKeys::altModifier);
        expectShown ("vary range set");
        drag.fullDoubleClick (centre, juce::ModifierKeys::altModifier);
        expectShown ("vary range cleared");

        // Sample and Live.
        setLive (true);
        expectShown ("live");
        setLive (false);
        expectShown ("sample");

        // A sample loaded, replaced and cleared; one that appears while the ticks run.
        loadAndWait (libraryFile ("loop.wav"));
        expectShown ("sample loaded");
        loadAndWait (libraryFile ("Drums/kick.wav"));
        expectShown ("sample replaced");
        loadAndWait ({});
        expectShown ("sample cleared");
        processor->loadSampleFile (libraryFile ("Drums/snare.wav"), true);
        expectShown ("sample appearing", Look::mayStay);
        ASSERT_TRUE (samplefixtures::waitForLoader());
        expectShown ("sample appeared", Look::mayStay);

        // Programs, undo, redo, Random.
        for (const int program : { 3, 7, 0 })
        {
            processor->setCurrentProgram (program);
            expectShown ("program " + juce::String (program));
        }
        processor->undo();
        expectShown ("undo");
        processor->redo();
        expectShown ("redo");
        processor->randomize();
        expectShown ("random");

        // The pointer over a knob with a Vary range, then Alt held and let go.
        drag.press (centre, juce::ModifierKeys::altModifier);
        drag.dragBy (0.0f, -40.0f, juce::ModifierKeys::altModifier);
        drag.release (juce::ModifierKeys::altModifier);
        auto& slider = cutoff.getSlider();
        const auto over = [&] { return slider.isMouseOver(); };
        for (int attempt = 0; attempt < 20 && ! over(); ++attempt)
        {
            // Tests running beside this one share the display: a window of theirs may lie over the knob.
            screen->getWindow().toFront (false);
            kit_testing::movePointer (onScreen (slider, slider.getLocalBounds().getCentre() + juce::Point<int> (attempt % 2, 0)));
            testsupport::pumpUntil (over, 200);
        }
        ASSERT_TRUE (over());
        expectShown ("hover");
        pressAlt (screen->getReader(), true);
        testsupport::pumpUntil ([] { return juce::ModifierKeys::currentModifiers.isAltDown(); }, 2000);
        expectShown ("alt down");
        pressAlt (screen->getReader(), false);
        testsupport::pumpUntil ([] { return ! juce::ModifierKeys::currentModifiers.isAltDown(); }, 2000);
        expectShown ("alt up");
        kit_testing::movePointer ({ 0, 0 });
        expectShown ("pointer gone", Look::mayStay);

        // The host automating one knob 1,000 times a second from a thread of its own.
        {
            std::atomic<bool> stop { false };
            auto& reso = parameter ("reso");
            std::thread host ([&] {
                for (int i = 0; ! stop.load(); ++i)
                {
                    reso.setValueNotifyingHost ((float) (i % 100) / 99.0f);
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }
            });
            testsupport::pumpMessages (300);
            stop = true;
            host.join();
        }
        expectShown ("automation at 1000 a second", Look::mayStay);

        // Hidden and shown again.
        screen->getWindow().setVisible (false);
        testsupport::pumpMessages (50);
        screen->getWindow().setVisible (true);
        expectShown ("shown again", Look::mayStay);

        close();
    }
}

TEST_F (OnScreenPixels, ResizesUpToTheLimitsShowAFreshPaint)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    open (1.0f);
    ASSERT_TRUE (screen->canRead());
    // The window stays at its place; the largest size still fits the display.
    screen->getWindow().setTopLeftPosition (0, 0);
    for (const auto& size : { juce::Point<int> (571, 466), juce::Point<int> (2380, 1940), juce::Point<int> (1300, 1060),
                              juce::Point<int> (100, 100), juce::Point<int> (9000, 9000) })
    {
        editor->setBoundsConstrained ({ 0, 0, size.x, size.y });
        expectShown ("size " + juce::String (size.x) + "x" + juce::String (size.y));
    }
}

TEST_F (OnScreenPixels, TheSmallestLargestAndFractionalScalesShowAFreshPaint)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    processor->prepareToPlay (48000.0, 512);
    // 2.5 gives 2380 × 1940, which still fits the display.
    for (const float windowScale : { 0.6f, 1.25f, 2.5f })
    {
        SCOPED_TRACE ("window scale " + juce::String (windowScale).toStdString());
        ASSERT_NO_FATAL_FAILURE (openAndLook (windowScale));
        automate ("cutoff", 0.2f);
        expectShown ("automate cutoff");
        automate ("l2depth", 1.0f);
        process (3);
        expectShown ("modulation");
        loadAndWait (libraryFile ("loop.wav"));
        expectShown ("sample loaded");
        processor->setCurrentProgram (3);
        expectShown ("program 3");
        loadAndWait ({});
        expectShown ("sample cleared");
        close();
    }
}

/** Samples replaced, cleared and failing by every road a user or host takes: with nothing
    playing, each changes the zone waveform and the source bar only once, so what the window
    shows then is what those repaints left; and again while the host plays (free run, a jump on
    every step), the change coming between the animation's frames. */
TEST_F (OnScreenPixels, SamplesReplacedByEveryRoadShowAFreshPaint)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    processor->prepareToPlay (48000.0, 512);
    const auto broken = outside.file ("broken.wav");
    ASSERT_TRUE (broken.replaceWithText ("not audio"));
    ASSERT_TRUE (outside.file ("notes.txt").replaceWithText ("no audio"));
    const auto silence = outside.file ("silence.wav");
    ASSERT_TRUE (samplefixtures::writeShapedTone (silence, 24000, 48000.0, 440.0, 2, [] (double) { return 0.0; }));

    for (const float windowScale : { 1.0f, 1.5f, 2.0f })
        for (const bool playing : { false, true })
        {
            SCOPED_TRACE ("window scale " + juce::String (windowScale).toStdString() + (playing ? ", playing" : ", nothing playing"));
            setLive (false);
            automate ("freerun", playing ? 1.0f : 0.0f);
            automate ("jump", 1.0f);
            ASSERT_NO_FATAL_FAILURE (openAndLook (windowScale));

            /** What the user or host does, while the host plays in the second round; the trails
                of the jumps then fade and the step ring falls idle before the window is read. */
            const auto act = [&] (const juce::String& step, const std::function<void()>& action, Look look = Look::changes) {
                {
                    std::unique_ptr<AudioThread> audio;
                    if (playing)
                        audio = std::make_unique<AudioThread> (*processor);
                    action();
                    if (playing)
                        testsupport::pumpMessages (200);
                }
                if (playing)
                    testsupport::pumpMessages (1000);
                expectShown (step, look);
            };
            const auto loaded = [] { ASSERT_TRUE (samplefixtures::waitForLoader()); };

            act ("a drop on the waveform", [&] {
                drop (*editor->getZoneWave(), { path ("loop.wav") });
                loaded();
                EXPECT_EQ (processor->getSamplePath(), path ("loop.wav"));
            });
            // The library in its order: bass/x.wav, Drums/kick.wav, Drums/snare.wav, loop.wav.
            act ("next (96 kHz, mono, longer)", [&] {
                click ("next");
                loaded();
                EXPECT_EQ (processor->getSamplePath(), path ("bass/x.wav"));
            });
            act ("previous", [&] {
                click ("prev");
                loaded();
                EXPECT_EQ (processor->getSamplePath(), path ("loop.wav"));
            });
            act ("a drop on the source bar", [&] {
                drop (*editor->getSourceBar()->find ("name"), { outside.file ("notes.txt").getFullPathName(), path ("Drums/snare.wav") });
                loaded();
                EXPECT_EQ (processor->getSamplePath(), path ("Drums/snare.wav"));
            });
            // Load sample..., Library, Drums, kick.
            act ("the library menu", [&] {
                chooseFromMenu ({ juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::rightKey, juce::KeyPress::rightKey,
                                  juce::KeyPress::returnKey });
                loaded();
                EXPECT_EQ (processor->getSamplePath(), path ("Drums/kick.wav"));
            });
            act ("a restore", [&] { restore (savedState (path ("bass/x.wav"))); });
            act ("a restore of a file that is gone", [&] {
                restore (savedState (outside.file ("gone.wav").getFullPathName()));
                EXPECT_EQ (processor->getLoadError(), "Missing file: gone.wav");
            });
            act ("a file that does not decode", [&] {
                drop (*editor->getZoneWave(), { broken.getFullPathName() });
                loaded();
                EXPECT_EQ (processor->getLoadError(), "Unsupported or unreadable file");
            });
            act ("a sample of silence", [&] {
                drop (*editor->getZoneWave(), { silence.getFullPathName() });
                loaded();
            });
            act ("two loads in quick succession", [&] {
                click ("next");
                click ("next");
                loaded();
                EXPECT_EQ (processor->getSamplePath(), path ("Drums/kick.wav"));
            });
            act ("replaced while the window was hidden", [&] {
                screen->getWindow().setVisible (false);
                testsupport::pumpMessages (50);
                click ("prev");
                loaded();
                screen->getWindow().setVisible (true);
                EXPECT_EQ (processor->getSamplePath(), path ("bass/x.wav"));
            });
            act ("cleared", [&] { click ("clear"); });
            close();
        }
}

/** The editor opened after the host has played without it: its first tick takes a full queue of
    jumps, over a sample that replaced the one the jumps were made on. */
TEST_F (OnScreenPixels, AFullQueueOfJumpsAfterAReplacementShowsAFreshPaint)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    processor->prepareToPlay (48000.0, 512);
    loadAndWait (libraryFile ("Drums/snare.wav"), true);
    automate ("freerun", 1.0f);
    automate ("jump", 1.0f);
    automate ("rate", 0.0f); // the fastest steps
    // Some 40 s of audio: far more jumps than the queue holds.
    process (4000);
    loadAndWait (libraryFile ("bass/x.wav"));
    for (const float windowScale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("window scale " + juce::String (windowScale).toStdString());
        process (4000);
        open (windowScale);
        ASSERT_TRUE (screen->canRead());
        testsupport::pumpMessages (1100); // the trails fade
        expectShown ("opened over a full queue", Look::mayStay);
        close();
    }
}

/** What the host changes and the user did not drag: Vary ranges set and cleared by a restore,
    by undo and redo and by a program change; and the step ring's current step moving on while
    the gate stays open, on 8 steps and on the steps past the 16th of 24 and 32. */
TEST_F (OnScreenPixels, VaryRangesAndStepsTheMouseDidNotMoveShowAFreshPaint)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    processor->prepareToPlay (48000.0, 512);
    for (const float windowScale : { 1.0f, 1.5f, 2.0f })
    {
        SCOPED_TRACE ("window scale " + juce::String (windowScale).toStdString());
        ASSERT_NO_FATAL_FAILURE (openAndLook (windowScale));

        restore (savedState ({}, { { "cutoff", 0.3 }, { "reso", 0.2 } }));
        expectShown ("Vary ranges restored");
        restore (savedState ({}, { { "reso", 0.2 } }));
        expectShown ("a Vary range cleared by a restore");

        auto& cutoff = knob ("cutoff");
        kit_testing::MouseGestures drag (cutoff.getSlider());
        const auto centre = cutoff.getSlider().getLocalBounds().getCentre().toFloat();
        drag.press (centre, juce::ModifierKeys::altModifier);
        drag.dragBy (0.0f, -60.0f, juce::ModifierKeys::altModifier);
        drag.release (juce::ModifierKeys::altModifier);
        expectShown ("a Vary range dragged open");
        processor->undo();
        expectShown ("undo");
        processor->redo();
        expectShown ("redo");
        changeProgram (2);
        expectShown ("a program change clears them");

        // Live input: the live voice opens the gate on every step, for the whole step.
        setLive (true);
        automate ("length", 1.0f);
        expectShown ("live, the gate open all along");
        for (int i = 0; i < 3; ++i)
        {
            process (12); // half a step at the program's "1/8" at 120 bpm
            expectShown ("the step moves on with the gate open " + juce::String (i));
        }
        // Every other step from the 17th round to the first, with the memory of those before lit;
        // the live voice jumps on every step (the program's Jump of 100 %), so trails slide past
        // its marker and fade on the waveform meanwhile.
        for (const auto& [rate, steps] : { std::pair { "1/16 T", 24 }, std::pair { "1/32", 32 } })
        {
            automate ("rate", parameter ("rate").convertTo0to1 ((float) vantrel::stepDivisionNames().indexOf (rate)));
            for (int step = 16; step <= steps; step += 2)
            {
                ASSERT_NO_FATAL_FAILURE (processUntilStep (steps, step % steps));
                expectShown (juce::String (rate) + ", step " + juce::String (step % steps + 1) + " of " + juce::String (steps));
            }
        }
        close();
        changeProgram (0);
    }
}
/** A view's pixels inside its border, where its paint covers what lies beneath, in a picture of
    the editor at a whole scale. */
juce::Image insideOf (const juce::Image& picture, juce::Rectangle<int> bounds, int scale)
{
    const auto inside = (bounds.reduced (8) * scale);
    return picture.getClippedImage (inside).createCopy();
}

/** A view painted where another lies in the editor, onto a picture of the editor's size: the
    software renderer shades edges by where they fall from the picture's origin. */
juce::Image paintAt (juce::Component& view, juce::Rectangle<int> editorBounds, juce::Point<int> at, int scale)
{
    juce::Image image (juce::Image::ARGB, editorBounds.getWidth() * scale, editorBounds.getHeight() * scale, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale ((float) scale));
    g.setOrigin (at);
    view.paintEntireComponent (g, true);
    return image;
}

/** The host moving the zone's edges and both LFO shapes from a thread of its own, about 1,000
    times a second each, while it plays (trails, heads and both LFO cursors moving): once it
    stops, the window shows a fresh paint, and each view's kept layers show what a new view of
    the same values paints. */
TEST_F (OnScreenPixels, HostChangesFromItsOwnThreadLeaveNothingStale)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    processor->prepareToPlay (48000.0, 512);
    loadAndWait (libraryFile ("Drums/snare.wav"), true);
    for (const auto* id : { "freerun", "jump", "l1depth", "l2depth" })
        automate (id, 1.0f);
    auto& start = parameter ("start");
    auto& end = parameter ("end");
    auto& shape1 = parameter ("l1shape");
    auto& shape2 = parameter ("l2shape");
    for (const int windowScale : { 1, 2 })
    {
        SCOPED_TRACE ("window scale " + juce::String (windowScale).toStdString());
        ASSERT_NO_FATAL_FAILURE (openAndLook ((float) windowScale));
        {
            AudioThread audio (*processor);
            std::atomic<bool> stop { false };
            std::thread host ([&] {
                for (int i = 0; ! stop.load(); ++i)
                {
                    start.setValueNotifyingHost ((float) (i % 40) / 100.0f);
                    end.setValueNotifyingHost (0.6f + (float) (i % 37) / 100.0f);
                    shape1.setValueNotifyingHost ((float) (i % 8) / 7.0f);
                    shape2.setValueNotifyingHost ((float) ((i * 3) % 8) / 7.0f);
                    std::this_thread::sleep_for (std::chrono::milliseconds (1));
                }
                // It ends on shapes drawn from the LFO's table, whose curves a new view draws alike.
                shape1.setValueNotifyingHost (2.0f / 7.0f);
                shape2.setValueNotifyingHost (4.0f / 7.0f);
            });
            testsupport::pumpMessages (1500);
            stop = true;
            host.join();
        }
        testsupport::pumpMessages (1000); // the trails fade, the step ring falls idle
        expectShown ("after the host's changes", Look::mayStay);

        const auto painted = screen->freshPaint();
        std::unique_ptr<rv::AnimatedComponent> fresh[] = { std::make_unique<vantrel::ZoneWave> (*processor),
                                                           std::make_unique<vantrel::LfoScope> (*processor, 1),
                                                           std::make_unique<vantrel::LfoScope> (*processor, 2) };
        const char* names[] = { "zone-wave", "scope1", "scope2" };
        for (size_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE (names[i]);
            auto* shown = dynamic_cast<rv::AnimatedComponent*> (editor->findComponent (names[i]));
            ASSERT_NE (shown, nullptr);
            auto& view = *fresh[i];
            view.setSize (shown->getWidth(), shown->getHeight());
            view.scale = shown->scale;
            view.tick (1.0 / 60.0);
            // Kept once its layers' keys held still, as the shown view's are.
            const auto at = shown->getBoundsInParent();
            juce::Image anew;
            for (int paint = 0; paint < 3; ++paint)
                anew = paintAt (view, editor->getLocalBounds(), at.getPosition(), windowScale);
            EXPECT_EQ (onscreen::compare (insideOf (painted, at, windowScale), insideOf (anew, at, windowScale)).pixels, 0);
        }
        close();
    }
}
} // namespace
