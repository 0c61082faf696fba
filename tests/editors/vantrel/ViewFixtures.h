#pragma once

#include "tests/kit/DesktopWindow.h"
#include "tests/kit/PaintCounting.h"
#include "tests/support/ParameterEdits.h"

#include "engine/VantrelProcessor.h"
#include "kit/scope/AnimatedComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace viewtesting
{
/** A clock the test moves by hand. */
struct ManualClock
{
    double now = 100.0;
    rv::AnimatedComponent::Clock clock()
    {
        return [this] { return now; };
    }
};

/** A sample whose overview bins are given by bin (index); no audio in it. */
inline std::shared_ptr<ombrel::SampleData> sampleWithBins (const std::function<ombrel::SampleData::Bin (int)>& bin)
{
    auto sample = std::make_shared<ombrel::SampleData>();
    sample->buffer.setSize (2, 64);
    sample->buffer.clear();
    sample->sampleRate = 48000.0;
    sample->name = "bins";
    for (int i = 0; i < ombrel::SampleData::overviewSize; ++i)
        sample->overview[(size_t) i] = bin (i);
    return sample;
}

/** Every bin from -0.4 to 0.4. */
inline std::shared_ptr<ombrel::SampleData> flatSample()
{
    return sampleWithBins ([] (int) { return ombrel::SampleData::Bin { -0.4f, 0.4f }; });
}

/** Runs the message loop until the shown view's display refreshes tick it by nothing: its clock is
    the test's, which stands still, and from then on only the test's own ticks move it (before its
    first refresh its fallback timer ticks it by steps of its own). True when they do. */
template <typename View>
bool waitForStillFrames (kit_testing::Counted<View>& view)
{
    view.lastStep = -1.0;
    return testsupport::pumpUntil ([&] { return view.lastStep == 0.0; }, 5000);
}

/** A full paint of the view at the device scale over the same black. */
inline juce::Image freshPaint (juce::Component& view, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) view.getWidth() * scale),
                       juce::roundToInt ((float) view.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.addTransform (juce::AffineTransform::scale (scale));
    view.paintEntireComponent (g, true);
    return image;
}

/** The largest difference of a channel between two pictures of one size, and where. */
inline std::string largestDifference (const juce::Image& a, const juce::Image& b, int& worst)
{
    worst = 0;
    std::string where;
    juce::Rectangle<int> differing;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (const int d : { std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                 std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()) })
            {
                if (d > 2)
                    differing = differing.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : differing.getUnion ({ x, y, 1, 1 });
                if (d > worst)
                {
                    worst = d;
                    where = "at " + std::to_string (x) + ", " + std::to_string (y);
                }
            }
        }
    return where + ", over " + differing.toString().toStdString() + " (device pixels)";
}

/** A view shown with the picture a window keeps of it, in which only what the view asks to
    repaint is painted again. */
struct Screen
{
    Screen (juce::Component& viewToShow, float deviceScale)
        : view (viewToShow), picture (&testsupport::RepaintWatch::keepPicture (viewToShow, deviceScale))
    {
        view.setVisible (true);
    }
    ~Screen() { view.setCachedComponentImage (nullptr); }

    /** True when what the repaints built up, once the frames they ask for have been painted,
        equals a full paint within 2 of 255 per channel. The picture is brought up to date
        before the full paint: a full paint may itself ask for repaints (a kept layer that
        meets another key), which would mend what the view's own repaints missed. */
    ::testing::AssertionResult matchesAFullPaint()
    {
        settle();
        const auto& shown = picture->present();
        const auto full = freshPaint (view, picture->getScale());
        int worst = 0;
        const auto where = largestDifference (shown, full, worst);
        if (worst <= 2)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "differs by " << worst << " " << where;
    }

    /** The kept picture as it stands, with what was asked since painted. */
    const juce::Image& present() { return picture->present(); }

    /** Paints what the view asked for until it asks for nothing more, as a window's frames do
        after a change (a kept layer asks for one more frame once its key held still). */
    void settle()
    {
        for (int frame = 0; frame < 4 && picture->isWaiting(); ++frame)
            picture->present();
    }

    juce::Component& view;
    testsupport::RepaintWatch* picture;
};

inline void pushJump (vantrel::VantrelProcessor& p, int head, float from, float to)
{
    p.display.jumps.push ({ head, from, to });
}
} // namespace viewtesting
