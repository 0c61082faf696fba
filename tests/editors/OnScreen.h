#pragma once

// A layout-driven editor in a real window under X, at the host's scale, read back from the X
// server after its ticks and compared with a fresh full paint of the editor: the way to prove
// that the repaints the editor and its views ask for leave nothing stale on screen.
#include "editors/EffectLayoutEditor.h"
#include "tests/MessagePump.h"

#include <WindowPixels.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace onscreen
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

    xwindow::WindowPixels& window() { return *pixels; }

private:
    std::unique_ptr<xwindow::WindowPixels> pixels;
};

struct Difference
{
    int pixels = 0;
    juce::Rectangle<int> bounds;
};

inline int channelDistance (juce::Colour p, juce::Colour q)
{
    return juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()));
}

/** Pixels of the window more than 2 apart in a channel from the fresh paint at the same place;
    a size that differs counts every pixel. */
inline Difference compare (const juce::Image& shown, const juce::Image& painted)
{
    Difference d;
    if (! shown.isValid() || ! painted.isValid() || shown.getBounds() != painted.getBounds())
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

/** What a step does to the editor's look. */
enum class Look
{
    changes, ///< the window must come to differ from what it showed after the last step
    mayStay  ///< the step may leave the look as it was
};

/** An editor shown in a host's window at a scale, and the check of what the window shows. */
class Screen
{
public:
    /** Opens the editor in a window at the scale, its top-left at the point. */
    Screen (effect_layout::Editor& editorToShow, float windowScale, juce::Point<int> at)
        : editor (editorToShow), scale (windowScale), window (std::make_unique<HostWindow> (editor, scale, at))
    {
        testsupport::pumpMessages (60);
        reader = std::make_unique<WindowReader> (*window);
    }

    ~Screen()
    {
        reader.reset();
        window.reset();
        testsupport::drainMessages();
    }

    bool canRead() const { return reader->isValid(); }
    HostWindow& getWindow() { return *window; }
    WindowReader& getReader() { return *reader; }

    /** Runs the message loop until the editor's timer has ticked count more times. */
    bool waitTicks (int count)
    {
        const int ticks = editor.getTicks();
        return testsupport::pumpUntil ([&] { return editor.getTicks() >= ticks + count; }, 10000);
    }

    /** A fresh full paint of the editor at the window's scale: createComponentSnapshot's, but
        where the scaled size is not whole, still at the window's scale (the snapshot stretches
        the editor onto whole pixels), and without the last part-covered column and row. */
    juce::Image freshPaint() const
    {
        const auto size = (editor.getLocalBounds().toFloat() * scale).getSmallestIntegerContainer();
        juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            editor.paintEntireComponent (g, true);
        }
        return wholePixels (image);
    }

    /** What the window shows, without the last part-covered column and row. */
    juce::Image shown() { return wholePixels (reader->read()); }

    /** Waits until the window shows the step's look and holds still (the same pixels read twice,
        two of the editor's ticks apart), then compares it with a fresh full paint of the editor,
        every pixel within 2. The editor is painted fresh only then: a fresh paint may itself ask
        for repaints (a kept layer that meets another key), which would mend what the window
        missed, so that a repaint left out would pass in some runs and fail in others. So a
        difference that touches a kept layer's owner fails at once; one elsewhere (a control that
        follows the processor on a timer of its own, up to the random bar's 250 ms, may still be
        on its way) is looked at again once the window holds still again. A step whose look
        changes waits until the window differs from what the last step left; all within 3 s. */
    void expectShown (const juce::String& step, Look look = Look::changes)
    {
        SCOPED_TRACE (step.toStdString());
        ASSERT_TRUE (waitTicks (look == Look::changes ? 1 : 2));
        const auto arrivedIn = [this, look] (const juce::Image& picture) {
            return look == Look::mayStay || ! lastShown.isValid() || compare (picture, lastShown).pixels > 0;
        };
        const auto start = juce::Time::getMillisecondCounter();
        const auto timeLeft = [start] { return juce::Time::getMillisecondCounter() - start < 3000; };
        auto picture = shown();
        bool arrived = arrivedIn (picture);
        for (;;)
        {
            bool still = false;
            while (! (arrived && still) && timeLeft())
            {
                ASSERT_TRUE (waitTicks (2));
                auto again = shown();
                still = compare (again, picture).pixels == 0;
                picture = again;
                arrived = arrived || arrivedIn (picture);
            }
            lastShown = picture;
            if (! arrived)
            {
                ADD_FAILURE() << "the window at scale " << scale << " never showed the change";
                return;
            }
            if (! still)
            {
                ADD_FAILURE() << "the window at scale " << scale << " never held still";
                return;
            }
            const auto painted = freshPaint();
            const auto difference = compare (picture, painted);
            if (difference.pixels == 0)
                return;
            if (touchesKeptLayers (difference.bounds) || ! timeLeft())
            {
                ADD_FAILURE() << difference.pixels << " pixels differ at window scale " << scale << " within "
                              << difference.bounds.toString() << " (shown " << picture.getBounds().toString() << ", painted "
                              << painted.getBounds().toString() << ")";
                keepFailure (step, picture, painted);
                return;
            }
        }
    }

    /** The components with kept layers of their own (views), whose pixels a fresh paint of the
        editor may mend. */
    std::vector<juce::Component*> keptLayerOwners;

    /** Forgets what the window showed: the next step's look is not compared with it. */
    void forgetLook() { lastShown = {}; }

private:
    /** Whether the window's pixels in the area lie over a kept layer's owner. */
    bool touchesKeptLayers (juce::Rectangle<int> pixels) const
    {
        for (auto* owner : keptLayerOwners)
            if ((editor.getLocalArea (owner, owner->getLocalBounds()).toFloat() * scale).getSmallestIntegerContainer().intersects (pixels))
                return true;
        return false;
    }

    /** The image's pixels that the editor covers whole at the window's scale. */
    juce::Image wholePixels (const juce::Image& image) const
    {
        const auto covered = editor.getLocalBounds().toFloat() * scale;
        const juce::Rectangle<int> whole (0, 0, (int) std::floor (covered.getWidth() + 1.0e-3f), (int) std::floor (covered.getHeight() + 1.0e-3f));
        if (! image.isValid() || image.getBounds() == whole || ! image.getBounds().contains (whole))
            return image;
        return image.getClippedImage (whole).createCopy();
    }

    /** The shown and painted pictures, and the painted one with the differing pixels marked. */
    void keepFailure (const juce::String& step, const juce::Image& picture, const juce::Image& painted) const
    {
        const auto dir = juce::File (JOSTREL_KIT_FAILURE_DIR);
        dir.createDirectory();
        const auto stem = "on-screen-" + juce::String (scale) + "-" + step.toLowerCase().retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789-");
        auto marked = painted.createCopy();
        if (picture.getBounds() == painted.getBounds())
            for (int y = 0; y < picture.getHeight(); ++y)
                for (int x = 0; x < picture.getWidth(); ++x)
                    if (channelDistance (picture.getPixelAt (x, y), painted.getPixelAt (x, y)) > 2)
                        marked.setPixelAt (x, y, juce::Colours::magenta);
        for (const auto& [suffix, image] : { std::pair<const char*, juce::Image> { "-shown.png", picture }, { "-painted.png", painted },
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

    effect_layout::Editor& editor;
    const float scale;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<WindowReader> reader;
    /** What the window showed after the last step. */
    juce::Image lastShown;
};
} // namespace onscreen
