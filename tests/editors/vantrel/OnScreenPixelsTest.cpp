// The product editor in a real window under X, at window scales 1, 1.5 and 2 (and a shorter run
// at 0.6, 1.25 and 2.5), through a scripted run of what hosts and users do: after every change and the ticks that follow it, what the X
// server shows of the window is a fresh full paint of the editor, the animated views included,
// every pixel within 2 of it in each channel. The window is read back through a composite pixmap
// of its own, so other windows on the display cannot cover it. The window paints its pending
// areas into one image at their bounds, and JUCE's software renderer shades sloped edges and
// places text by that image's origin; the editor shell's origin hook (ombrel::PaintOrigin) puts
// the editor's corner in every paint, so a part repainted alone shows what a full paint shows.
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/vantrel/VantrelEditor.h"
#include "kit/ChoiceButtons.h"
#include "tests/editors/vantrel/ProductFixture.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/MouseGestures.h"
#include "tests/kit/MovePointer.h"

#include <WindowPixels.h>

#include <atomic>
#include <cstring>
#include <thread>

#include <X11/Xlib.h> // after JUCE: its macros (None, Bool, Status) clash with JUCE's headers
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace
{
/** The host's window: the editor at the host's scale factor, the window as large as it is. */
class HostWindow : public juce::Component
{
public:
    HostWindow (juce::AudioProcessorEditor& editorToShow, float scale, juce::Point<int> at) : editor (editorToShow)
    {
        addAndMakeVisible (editor);
        editor.setScaleFactor (scale);
        setTopLeftPosition (at);
        follow();
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }

    ~HostWindow() override
    {
        removeFromDesktop();
        removeChildComponent (&editor);
    }

    void childBoundsChanged (juce::Component*) override { follow(); }

private:
    void follow()
    {
        editor.setTopLeftPosition (0, 0);
        const auto shown = editor.getBoundsInParent();
        setSize (shown.getRight(), shown.getBottom());
    }

    juce::AudioProcessorEditor& editor;
};

/** The window's pixels as the server keeps them off the screen (composite redirection), read
    back through a connection of its own. */
class WindowReader
{
public:
    explicit WindowReader (juce::Component& window)
    {
        if (auto* peer = window.getPeer())
            pixels = std::make_unique<xwindow::WindowPixels> ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
    }

    bool isValid() const { return pixels != nullptr && pixels->isRedirected(); }

    /** What the server shows of the window now: ARGB, the window's size. */
    juce::Image read()
    {
        const auto picture = pixels->read();
        if (picture.argb.empty())
            return {};
        juce::Image result (juce::Image::ARGB, picture.width, picture.height, false);
        juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < picture.height; ++y)
            std::memcpy (out.getLinePointer (y), picture.argb.data() + (size_t) y * (size_t) picture.width,
                         (size_t) picture.width * sizeof (std::uint32_t));
        return result;
    }

    /** The Alt key pressed or released on the server's keyboard. */
    void alt (bool down)
    {
        auto* display = pixels->connection();
        const auto code = XKeysymToKeycode (display, XK_Alt_L);
        XTestFakeKeyEvent (display, code, down ? True : False, 0);
        XFlush (display);
    }

private:
    std::unique_ptr<xwindow::WindowPixels> pixels;
};

struct Difference
{
    int pixels = 0;
    juce::Rectangle<int> bounds;
};

int channelDistance (juce::Colour p, juce::Colour q)
{
    return juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()));
}

/** Pixels of the window more than 2 apart in a channel from the fresh paint at the same place;
    a size that differs counts every pixel. */
Difference compare (const juce::Image& shown, const juce::Image& painted)
{
    Difference d;
    if (shown.getBounds() != painted.getBounds())
    {
        d.pixels = juce::jmax (1, painted.getWidth() * painted.getHeight());
        d.bounds = painted.getBounds().getUnion (shown.getBounds());
        return d;
    }
    const juce::Image::BitmapData a (shown, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (painted, juce::Image::BitmapData::readOnly);
    jassert (a.pixelStride == 4 && b.pixelStride == 4);
    for (int y = 0; y < shown.getHeight(); ++y)
    {
        const auto* p = a.getLinePointer (y);
        const auto* q = b.getLinePointer (y);
        // Blue, green and red in the bytes 0 to 2 of both images' pixels.
        for (int x = 0; x < shown.getWidth(); ++x, p += 4, q += 4)
            if (juce::jmax (std::abs (p[0] - q[0]), std::abs (p[1] - q[1]), std::abs (p[2] - q[2])) > 2)
            {
                ++d.pixels;
                d.bounds = d.bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : d.bounds.getUnion ({ x, y, 1, 1 });
            }
    }
    return d;
}

class OnScreenPixels : public producttesting::ProductFixture
{
protected:
    const kit_testing::PointerLock pointer; // its windows fill the display's bottom right; the hover moves the pointer

    void open (float windowScale)
    {
        scale = windowScale;
        lastPainted = {};
        editor = std::make_unique<vantrel::VantrelEditor> (*processor);
        // The bottom right of the 2560 × 2048 display, away from other tests' windows.
        const auto size = (juce::Point<float> (952.0f, 776.0f) * scale).roundToInt();
        window = std::make_unique<HostWindow> (*editor, scale, juce::Point<int> (2560, 2048) - size);
        testsupport::pumpMessages (60);
        reader = std::make_unique<WindowReader> (*window);
    }

    void close()
    {
        reader.reset();
        window.reset();
        editor.reset();
        testsupport::drainMessages();
    }

    void TearDown() override
    {
        close();
        ProductFixture::TearDown();
    }

    /** A fresh full paint of the editor at the window's scale: createComponentSnapshot's, but
        where the scaled size is not whole, still at the window's scale (the snapshot stretches
        the editor onto whole pixels), and without the last part-covered column and row. */
    juce::Image freshPaint() const
    {
        const auto size = (editor->getLocalBounds().toFloat() * scale).getSmallestIntegerContainer();
        juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            editor->paintEntireComponent (g, true);
        }
        return wholePixels (image);
    }

    /** The image's pixels that the editor covers whole at the window's scale. */
    juce::Image wholePixels (const juce::Image& image) const
    {
        const auto covered = editor->getLocalBounds().toFloat() * scale;
        const juce::Rectangle<int> whole (0, 0, (int) std::floor (covered.getWidth() + 1.0e-3f), (int) std::floor (covered.getHeight() + 1.0e-3f));
        if (! image.isValid() || image.getBounds() == whole || ! image.getBounds().contains (whole))
            return image;
        return image.getClippedImage (whole).createCopy();
    }

    /** What a step does to the editor's look. */
    enum class Look
    {
        changes, ///< the ticks after the step bring a fresh paint unlike the last step's
        mayStay  ///< the step may leave the look as it was, or change it late
    };

    /** Compares after each tick, from the first after the change, until the window shows a fresh
        full paint of the editor, for 2 s at most; a repaint left out never gets there. A step
        whose look changes is compared once the fresh paint differs from the last step's (the
        ticks have brought the change); one whose look may stay, from the second tick on. */
    void expectShown (const juce::String& step, Look look = Look::changes)
    {
        SCOPED_TRACE (step.toStdString());
        const auto waitTicks = [this] (int count) {
            const int ticks = editor->getTicks();
            return testsupport::pumpUntil ([&] { return editor->getTicks() >= ticks + count; }, 10000);
        };
        ASSERT_TRUE (waitTicks (look == Look::changes ? 1 : 2));
        Difference last;
        juce::Image shown, painted;
        bool unchanged = false;
        // A window of a new size takes the X server longer than a few ticks.
        const auto start = juce::Time::getMillisecondCounter();
        for (;;)
        {
            painted = freshPaint();
            unchanged = look == Look::changes && lastPainted.isValid() && compare (painted, lastPainted).pixels == 0;
            if (! unchanged)
            {
                shown = wholePixels (reader->read());
                last = compare (shown, painted);
                if (last.pixels == 0)
                {
                    lastPainted = painted;
                    return;
                }
            }
            if (juce::Time::getMillisecondCounter() - start > 2000)
                break;
            ASSERT_TRUE (waitTicks (1));
        }
        lastPainted = painted;
        if (unchanged)
        {
            ADD_FAILURE() << "the editor's fresh paint at window scale " << scale << " never showed the change";
            return;
        }
        ADD_FAILURE() << last.pixels << " pixels differ at window scale " << scale << " within " << last.bounds.toString() << " (shown "
                      << shown.getBounds().toString() << ", painted " << painted.getBounds().toString() << ")";
        const auto dir = juce::File (JOSTREL_KIT_FAILURE_DIR);
        dir.createDirectory();
        const auto stem = "on-screen-" + juce::String (scale) + "-" + step.retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789-");
        auto marked = painted.createCopy();
        if (shown.getBounds() == painted.getBounds())
            for (int y = 0; y < shown.getHeight(); ++y)
                for (int x = 0; x < shown.getWidth(); ++x)
                    if (channelDistance (shown.getPixelAt (x, y), painted.getPixelAt (x, y)) > 2)
                        marked.setPixelAt (x, y, juce::Colours::magenta);
        for (const auto& [suffix, image] : { std::pair<const char*, juce::Image> { "-shown.png", shown }, { "-painted.png", painted },
                                             { "-marked.png", marked } })
        {
            juce::PNGImageFormat png;
            auto file = dir.getChildFile (stem + suffix);
            file.deleteFile();
            juce::FileOutputStream out (file);
            if (image.isValid() && out.openedOk())
                png.writeImageToStream (image, out);
        }
    }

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

    /** The screen position of a point of a component, in the window's pixels. */
    juce::Point<int> onScreen (juce::Component& c, juce::Point<int> local) { return c.localPointToGlobal (local); }

    float scale = 1.0f;
    /** The fresh paint the last step ended with. */
    juce::Image lastPainted;
    std::unique_ptr<vantrel::VantrelEditor> editor;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<WindowReader> reader;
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
        open (windowScale);
        ASSERT_TRUE (reader->isValid()) << "the composite extension of the X server";
        expectShown ("opened", Look::mayStay);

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
            window->toFront (false);
            kit_testing::movePointer (onScreen (slider, slider.getLocalBounds().getCentre() + juce::Point<int> (attempt % 2, 0)));
            testsupport::pumpUntil (over, 200);
        }
        ASSERT_TRUE (over());
        expectShown ("hover");
        reader->alt (true);
        testsupport::pumpUntil ([] { return juce::ModifierKeys::currentModifiers.isAltDown(); }, 2000);
        expectShown ("alt down");
        reader->alt (false);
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
        window->setVisible (false);
        testsupport::pumpMessages (50);
        window->setVisible (true);
        expectShown ("shown again", Look::mayStay);

        close();
    }
}

TEST_F (OnScreenPixels, ResizesUpToTheLimitsShowAFreshPaint)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    open (1.0f);
    ASSERT_TRUE (reader->isValid());
    // The window stays at its place; the largest size still fits the display.
    window->setTopLeftPosition (0, 0);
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
        open (windowScale);
        ASSERT_TRUE (reader->isValid());
        expectShown ("opened", Look::mayStay);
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

} // namespace
