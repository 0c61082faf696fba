// Cost of one full paint of the editor shell with nothing in it (952 x 776: the shell's own
// layers alone, and with its bars), of the generic editor over the product's 38 parameters
// (900 x 956) and of the layout-driven editor over them with the product's description (952 x
// 776: its frames and titles painted afresh, its layers as kept, and whole), into an image at pixel scales 1 and 2, on the
// message thread: the median of 50 paints after a warm-up. The product editor refreshes every
// 33 ms, 30 times a second, so 2 % of a core is 0.67 ms per repaint; aim: the shell's layers,
// with the frames and titles kept in them, within 0.22 ms.
#include "editors/EffectLayoutEditor.h"
#include "editors/GenericEditor.h"
#include "editors/vantrel/VantrelLayout.h"
#include "engine/VantrelProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
/** The shell at the product editor's size, with no content. */
class EmptyShell : public ombrel::EditorBase
{
public:
    explicit EmptyShell (ombrel::BaseProcessor& p) : ombrel::EditorBase (p)
    {
        designWidth = 952;
        designHeight = 776;
        setSize (designWidth, designHeight);
    }

    void paintLayers (juce::Graphics& g) { ombrel::EditorBase::paint (g); }

protected:
    void layoutContent (juce::Rectangle<int>) override {}
};

/** The layout-driven editor with the product's description, in its layout header. */
class LayoutEditor : public effect_layout::Editor
{
public:
    explicit LayoutEditor (ombrel::BaseProcessor& p) : effect_layout::Editor (p, vantrel::layoutSpec(), {})
    {
        initialiseLayout (layoutResult());
    }

    /** The frames, titles, heads and captions painted afresh. */
    void paintFrames (juce::Graphics& g) { paintContentLayer (g, getContentArea()); }
    /** The shell's layers with the frames, as a repaint draws them. */
    void paintLayers (juce::Graphics& g) { effect_layout::Editor::paint (g); }
};

/** The median milliseconds of 50 paints into an image of the component's size at the scale,
    opaque as a window of an opaque editor is. */
double medianPaint (juce::Component& component, float scale, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::RGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true);
    std::vector<double> times;
    for (int i = 0; i < 60; ++i)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        const auto start = std::chrono::steady_clock::now();
        paint (g);
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        if (i >= 10) // the first paints decode and scale the backdrop, build glyphs and knob bodies
            times.push_back (elapsed.count());
    }
    std::sort (times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    vantrel::VantrelProcessor processor;
    EmptyShell shell (processor);
    ombrel::GenericEditor generic (processor);
    LayoutEditor layout (processor);

    std::printf ("one full paint on the message thread, median of 50 (2 %% of a core at 30 repaints a second: 0.67 ms)\n");
    for (const float scale : { 1.0f, 2.0f })
    {
        const double layers = medianPaint (shell, scale, [&] (juce::Graphics& g) { shell.paintLayers (g); });
        const double whole = medianPaint (shell, scale, [&] (juce::Graphics& g) { shell.paintEntireComponent (g, true); });
        const double editor = medianPaint (generic, scale, [&] (juce::Graphics& g) { generic.paintEntireComponent (g, true); });
        std::printf ("scale %.0f  shell layers 952 x 776     %6.3f ms (aim 0.22 ms)\n", scale, layers);
        std::printf ("scale %.0f  shell with its bars        %6.3f ms\n", scale, whole);
        std::printf ("scale %.0f  generic editor 900 x 956   %6.3f ms\n", scale, editor);
        const double frames = medianPaint (layout, scale, [&] (juce::Graphics& g) { layout.paintFrames (g); });
        const double kept = medianPaint (layout, scale, [&] (juce::Graphics& g) { layout.paintLayers (g); });
        const double laidOut = medianPaint (layout, scale, [&] (juce::Graphics& g) { layout.paintEntireComponent (g, true); });
        std::printf ("scale %.0f  layout frames and titles   %6.3f ms (painted afresh)\n", scale, frames);
        std::printf ("scale %.0f  layout layers, kept        %6.3f ms (aim 0.22 ms)\n", scale, kept);
        std::printf ("scale %.0f  layout editor 952 x 776    %6.3f ms\n", scale, laidOut);
    }
    return 0;
}
