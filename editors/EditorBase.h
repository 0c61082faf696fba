#pragma once

#include "editors/LookAndFeel.h"
#include "editors/PresetBar.h"
#include "editors/RandomBar.h"
#include "kit/HelpBar.h"
#include "kit/LayerCache.h"
#include "kit/SectionDice.h"
#include "kit/layout/Result.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace ombrel
{
class BaseProcessor;

/** The frame every editor of the framework shares: the painted backdrop, the dark header band
    with the brand header, the preset bar and the random bar, the help bar along the bottom, and
    the content area between them that a derived editor fills. Everything scales with the width:
    s = width / designWidth. The compact header is the default; initialiseLayout switches to the
    layout header of a solved layout, with its section dice, its design size and a fixed aspect
    ratio. Audio files dropped on the editor reach dropHandler when one is set. Message thread. */
class EditorBase : public juce::AudioProcessorEditor,
                   public juce::FileDragAndDropTarget
{
public:
    explicit EditorBase (BaseProcessor& processor);
    ~EditorBase() override;

    /** Called with the first acceptable dropped audio file and the drop position; while it is
        empty the editor takes no file drags. */
    std::function<void (const juce::File& file, juce::Point<int> position)> dropHandler;
    /** The zone to outline while a file drag hovers at a position; empty: the content area. */
    std::function<juce::Rectangle<int> (juce::Point<int> position)> dropHighlight;

    /** Switches to the layout header of the solved layout, once, from a derived editor's
        constructor: a dice button for every grid section with randomizable parameters (the
        result must outlive the editor's dice), both bars in their layout arrangements,
        resizable within 0.6 to 2.5 times the design size at its aspect, and sized to it. */
    void initialiseLayout (const rv::layout::Result& result);

    /** Between the header and the help bar. */
    juce::Rectangle<int> getContentArea() const;
    /** Component pixels per layout unit: width / designWidth, 1 without a design width. */
    float getScale() const noexcept;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    /** A window that grows after the editor did (a host's, following the editor's size) clipped
        the editor's repaint to its old size: the editor repaints again at the window's new size. */
    void parentSizeChanged() override { repaint(); }

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** A backdrop scaled to a device-pixel size, as the cache keeps it. */
    struct ScaledImage
    {
        juce::String name;
        int width = 0, height = 0;
        juce::Image image;
    };

    /** The embedded image of the resource name cropped to the aspect of width × height around
        its centre and scaled to that size: from the cache, else made and cached, a null image
        too. The cache keeps the 25 sizes asked for last (the oldest goes first) and, beyond
        rv::keptImageBudget bytes, only the sizes an open editor shows and the newest. Shared
        by every editor of the module. Message thread. */
    static juce::Image scaledBackdrop (const juce::String& resourceName, int width, int height);
    /** The cached sizes, oldest first. Message thread. */
    static const std::vector<ScaledImage>& cachedBackdrops();
    /** Lets the oldest backdrops no editor shows go while the cache passes its budget. */
    static void trimBackdrops();

    PresetBar& getPresetBar() noexcept { return presetBar; }
    RandomBar& getRandomBar() noexcept { return randomBar; }
    rv::HelpBar& getHelpBar() noexcept { return helpBar; }
    bool isInLayoutMode() const noexcept { return layoutMode; }
    const rv::SectionDice& getSectionDice() const noexcept { return sectionDice; }

protected:
    /** Places the derived editor's content; called by resized. */
    virtual void layoutContent (juce::Rectangle<int> area) = 0;
    /** Paints behind the content; nothing by default. */
    virtual void paintContent (juce::Graphics& g, juce::Rectangle<int> area) { juce::ignoreUnused (g, area); }
    /** Paints what stands still behind the content into the shell's kept layer, over the
        backdrop and header: painted again only when the size, the pixel scale, the scale or
        contentLayerKey changes, and drawn before paintContent. Nothing by default. */
    virtual void paintContentLayer (juce::Graphics& g, juce::Rectangle<int> area) { juce::ignoreUnused (g, area); }
    /** Changes whenever paintContentLayer would paint something else at the same size and scale. */
    virtual int contentLayerKey() const { return 0; }

    /** The device-pixel size of the backdrop for the editor at the pixel scale: the editor's
        size, shrunk to the largest size and a pixel scale of at most 4. */
    juce::Point<int> backdropSize (float pixelScale) const;
    /** The largest size the resize limits allow: 2.5 times the design size. */
    juce::Point<int> largestSize() const;

    // (AudioProcessorEditor has a member named processor already.)
    BaseProcessor& baseProcessor;
    LookAndFeel lookAndFeel;
    PresetBar presetBar;
    RandomBar randomBar;
    rv::HelpBar helpBar;
    int designWidth = 800, designHeight = 500;
    bool layoutMode = false;
    juce::Rectangle<int> dropZone;
    rv::SectionDice sectionDice;
    /** The embedded image the backdrop is made of. */
    juce::String backdropName { "backdrop_jpg" };

private:
    /** Background, backdrop, shade, border and header band: what paint keeps in its layer, under
        the content's layer. */
    void paintLayers (juce::Graphics& g);
    void layOutCompactHeader (float s);
    void layOutLayoutHeader (float s);
    /** Background, backdrop, shade, border, header and the content's layer, for the scale and
        the content's key. */
    rv::LayerCache<std::pair<float, int>> layers { [this] { repaint(); }, true };
    /** The backdrop this editor shows, which keeps its size in the cache. */
    juce::Image backdrop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorBase)
};
} // namespace ombrel
