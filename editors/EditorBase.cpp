/*
 * Lays out and paints the frame that the editors share. resized derives everything from one scale,
 * picks the compact or the layout header by layoutMode, places the bars and hands the remaining
 * area to layoutContent. paint keeps the still part, paintLayers plus paintContentLayer, in a
 * cache keyed by scale and contentLayerKey, and draws paintContent afresh on top. The drag
 * callbacks share dropZone, which paintOverChildren outlines. A derived editor must be ready for
 * layoutContent when it calls initialiseLayout, because setSize there leads to resized.
 */
#include "editors/EditorBase.h"

#include "editors/PaintOrigin.h"
#include "framework/AudioFiles.h"
#include "framework/BaseProcessor.h"
#include "framework/ProductConstants.h"
#include "kit/BrandHeader.h"
#include "kit/BrandTexts.h"
#include "kit/ComponentProperties.h"
#include "kit/Fonts.h"
#include "kit/Palette.h"

namespace ombrel
{
namespace
{
constexpr float headerUnits = 36.0f, helpUnits = 26.0f;

float textWidth (const juce::Font& font, const char* text)
{
    return font.getStringWidthFloat (juce::String (text).toUpperCase());
}
} // namespace

EditorBase::EditorBase (BaseProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      baseProcessor (processorToUse),
      lookAndFeel (processorToUse.getAccentColour()),
      presetBar (processorToUse),
      randomBar (processorToUse)
{
    // An opaque component gets nothing drawn behind it by JUCE, so a paint has to cover the whole
    // area; paintLayers does so with fillAll.
    setOpaque (true);
   #if JUCE_LINUX || JUCE_BSD
    // Every paint of the window starts at the editor's top-left, as a full paint does: JUCE's X11
    // window paints with the software renderer from the pending areas' top-left (see PaintOrigin).
    PaintOrigin::attach (*this);
   #endif
    setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (presetBar);
    addAndMakeVisible (randomBar);
    rv::setOnDark (presetBar);
    rv::setOnDark (randomBar);
    helpBar.idleText = baseProcessor.getSubtitle();
    helpBar.repaint();
    addAndMakeVisible (helpBar);
}

EditorBase::~EditorBase()
{
    // lookAndFeel is a member and is destroyed before the Component base, so the base must stop
    // pointing to it first.
    setLookAndFeel (nullptr);
    // The backdrop shown here is no longer in use: the cache is held to its budget again.
    backdrop = {};
    trimBackdrops();
}

float EditorBase::getScale() const noexcept
{
    return designWidth < 1 ? 1.0f : (float) getWidth() / (float) designWidth;
}

juce::Rectangle<int> EditorBase::getContentArea() const
{
    const float s = getScale();
    const int top = (int) (headerUnits * s);
    // At 800 by 500 and scale 1 the top is 36 and the height 500 - 36 - 26 = 438; an editor lower
    // than both bands gets height 0, not a negative one.
    const int height = juce::jmax (0, juce::jmax (0, getHeight() - top) - (int) (helpUnits * s));
    return { 0, top, getWidth(), height };
}

void EditorBase::initialiseLayout (const rv::layout::Result& result)
{
    // Set before setSize, so that the resized it triggers already takes the layout branch; the
    // dice and the design size have to be in place by then for the same reason.
    layoutMode = true;
    auto& owner = baseProcessor;
    sectionDice.attach (
        *this, result, [&owner] (const juce::String& id) { return owner.isRandomizable (id); },
        [&owner] (const juce::String&, const juce::StringArray& ids) { owner.randomizeSection (ids); }, {},
        "Randomize only this section, by the Random amount; undo restores it");
    presetBar.useLayout();
    randomBar.useLayout();
    designWidth = result.width;
    designHeight = result.height;
    setResizable (true, true);
    setResizeLimits (juce::roundToInt (0.6 * designWidth), juce::roundToInt (0.6 * designHeight),
                     juce::roundToInt (2.5 * designWidth), juce::roundToInt (2.5 * designHeight));
    // A ratio of 0 means no fixed aspect to the constrainer; it is used when a design dimension is
    // not positive.
    getConstrainer()->setFixedAspectRatio (designHeight > 0 && designWidth > 0 ? (double) designWidth / (double) designHeight : 0.0);
    setSize (designWidth, designHeight);
}

//==============================================================================
juce::Point<int> EditorBase::largestSize() const
{
    return { juce::roundToInt (2.5 * juce::jmax (1, designWidth)), juce::roundToInt (2.5 * juce::jmax (1, designHeight)) };
}

void EditorBase::paint (juce::Graphics& g)
{
    const auto paintBehind = [this] (juce::Graphics& layer) {
        paintLayers (layer);
        paintContentLayer (layer, getContentArea());
    };
    // Beyond the largest legal size or a pixel scale of 4 nothing is kept.
    const auto largest = largestSize();
    const float px = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The negated range test also sends a NaN pixel scale to direct painting. With the default 800
    // by 500 design the cache serves editors up to 2000 by 1250.
    if (getWidth() > largest.x || getHeight() > largest.y || ! (px > 0.0f && px <= 4.0f))
        paintBehind (g);
    else
        layers.draw (g, (float) getWidth(), (float) getHeight(), { getScale(), contentLayerKey() }, paintBehind);
    // Painted outside the kept layer, so it may look different on any repaint without a new key.
    paintContent (g, getContentArea());
}

void EditorBase::paintLayers (juce::Graphics& g)
{
    g.fillAll (rv::palette::background);
    const float W = (float) getWidth(), H = (float) getHeight(), s = getScale();
    const auto size = backdropSize (juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor()));
    // Held in the member and not in a local, so that this size still counts as shown when the
    // cache is trimmed.
    backdrop = scaledBackdrop (backdropName, size.x, size.y);
    if (backdrop.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.setOpacity (1.0f);
        g.drawImage (backdrop, { 0.0f, 0.0f, W, H });

        // The background shade over the plain background fill would change nothing but rounding.
        const auto background = rv::palette::background;
        // The background colour covers the picture more and more downwards: 18 percent at the top,
        // 38 at 28 percent of the height, 62 at 55 and 90 at the bottom.
        juce::ColourGradient shade (background.withAlpha (0.18f), 0.0f, 0.0f, background.withAlpha (0.9f), 0.0f, H, false);
        shade.addColour (0.28, background.withAlpha (0.38f));
        shade.addColour (0.55, background.withAlpha (0.62f));
        g.setGradientFill (shade);
        g.fillRect (0.0f, 0.0f, W, H);
    }

    g.setGradientFill (juce::ColourGradient (rv::palette::amberLight.withAlpha (0.22f), 0.0f, 0.0f,
                                             rv::palette::amberLight.withAlpha (0.04f), 0.0f, H, false));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, W, H), juce::jmax (1.0f, 0.75f * s));

    rv::paintBrandHeader (g, { 0.0f, 0.0f, W, juce::jmax (0.0f, headerUnits * s) }, s, 0.0f);
}

juce::Point<int> EditorBase::backdropSize (float pixelScale) const
{
    const float px = juce::jlimit (1.0f, 4.0f, pixelScale);
    const float W = (float) getWidth(), H = (float) getHeight();
    const auto largest = largestSize().toFloat();
    // One factor for both sides keeps the aspect. With the default design, a 4000 by 2500 editor
    // at pixel scale 1 gets fit 0.5 and so a 2000 by 1250 backdrop.
    const float fit = juce::jmin (1.0f, largest.x / juce::jmax (W, 1.0f), largest.y / juce::jmax (H, 1.0f));
    return { juce::roundToInt (W * px * fit), juce::roundToInt (H * px * fit) };
}

void EditorBase::paintOverChildren (juce::Graphics& g)
{
    if (dropZone.getWidth() < 1 || dropZone.getHeight() < 1)
        return;

    const float s = getScale();
    const auto zone = dropZone.toFloat();
    g.setColour (baseProcessor.getAccentColour());
    // The inset of one unit keeps the stroke inside the zone, as half of its 1.5 units lies
    // outside the path.
    g.drawRoundedRectangle (zone.getX() + s, zone.getY() + s, juce::jmax (0.0f, zone.getWidth() - 2.0f * s),
                            juce::jmax (0.0f, zone.getHeight() - 2.0f * s), 4.0f * s, 1.5f * s);
}

//==============================================================================
void EditorBase::resized()
{
    const float s = getScale();
    getProperties().set (rv::property::darkTop, juce::roundToInt (headerUnits * s));
    // Stored before the bars and the content get their bounds: JUCE runs a child's resized from
    // within setBounds, and it must find the new scale.
    lookAndFeel.uiScale = s;
    if (layoutMode)
        layOutLayoutHeader (s);
    else
        layOutCompactHeader (s);
}

// Shares out the band from the right: the brand mark's reserve, the random bar of up to 230 units,
// a gap of 12, then the preset bar of up to 300, centred in what is left beside the effect's name.
// Each width is capped by the space remaining, so in a narrow window the preset bar shrinks to 0
// before the random bar gives way.
void EditorBase::layOutCompactHeader (float s)
{
    const int W = getWidth(), H = getHeight();
    const int hh = juce::jmin (H, (int) (headerUnits * s));
    const float t = 0.3f * (float) hh;
    // In a band of 36 pixels at scale 1, t is 10.8 and m is min (11, 10.8) = 10.8; m does not go
    // below 8.
    const float m = t < 8.0f ? 8.0f : juce::jmin (11.0f * s, t);
    const int reserve = (int) (30.0f * s + rv::brandMarkWidth (m));
    const int right = W - juce::jmin (W, reserve);
    const int y = (int) (7.0f * s);
    const int ch = juce::jmax (0, hh - 2 * (int) (7.0f * s));
    const int nameW = (int) (rv::titleFont (15.5f * s).getStringWidthFloat (product::effectKey) + 40.0f * s);
    const int left = juce::jmin (right, nameW);

    const int avail = right - left;
    const int rw = juce::jmin (avail, (int) (230.0f * s));
    randomBar.setBounds (right - rw, y, rw, ch);
    int rest = avail - rw;
    rest -= juce::jmin (rest, (int) (12.0f * s));
    const int pw = juce::jmin (rest, (int) (300.0f * s));
    presetBar.setBounds (left + (rest - pw) / 2, y, pw, ch);

    helpBar.scale = s;
    helpBar.repaint();
    const int hb = juce::jmin (H, (int) (helpUnits * s));
    helpBar.setBounds (0, H - hb, W, hb);
    layoutContent (getContentArea());
}

void EditorBase::layOutLayoutHeader (float s)
{
    const int W = getWidth(), H = getHeight();
    lookAndFeel.layoutMode = true;

    // Back in design units: W / s is the design width, so the breakpoints at 900 and 680 depend on
    // the design and not on the window's size.
    const float f = (float) W / s;
    float x0 = textWidth (rv::displayFont (17.0f, 0).withExtraKerningFactor (0.3f), rv::brand::productName) + 14.0f;
    if (f >= 900.0f)
        x0 += textWidth (rv::displayFont (10.0f, 1).withExtraKerningFactor (0.26f), rv::brand::tagline) + 14.0f;
    x0 += 20.0f;
    const float reserve = f >= 680.0f ? rv::brandMarkWidth (12.5f) + 24.0f : 56.2f;
    // 256 is the random bar's 248 units plus a gap of 8. For f = 600 the reserve is 56.2, avail is
    // 287.8 and the random bar starts at 295.8.
    const float avail = f - reserve - 256.0f;
    const float w = juce::jmin (avail - x0 - 8.0f, 244.0f);
    const float centred = f / 2.0f - w / 2.0f;
    // Centred in the whole header where that fits, else moved right to clear the brand texts or
    // left to end at avail. In a tight header w can be negative, which the bounds below turn into
    // 0.
    const float x = x0 > centred ? x0 : juce::jmin (avail - w, centred);

    presetBar.setBounds (juce::roundToInt (x * s), juce::roundToInt (7.0f * s), juce::jmax (0, juce::roundToInt (w * s)),
                         juce::roundToInt (22.0f * s));
    randomBar.setBounds (juce::roundToInt ((f - reserve - 248.0f) * s), juce::roundToInt (7.0f * s), juce::roundToInt (248.0f * s),
                         juce::roundToInt (22.0f * s));

    helpBar.scale = s;
    helpBar.repaint();
    const int hb = juce::jmin (H, juce::roundToInt (helpUnits * s));
    helpBar.setBounds (0, H - hb, W, hb);
    layoutContent (getContentArea());

    if (const auto* result = sectionDice.getResult())
        for (const auto& entry : sectionDice.getEntries())
            result->place (*entry.button, entry.cell, s);
}

//==============================================================================
bool EditorBase::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (dropHandler == nullptr)
        return false;
    // One acceptable file is enough to take the drag; filesDropped then uses the first such file
    // and ignores the rest.
    for (const auto& path : files)
        if (isAcceptableAudioFile (path))
            return true;
    return false;
}

void EditorBase::fileDragMove (const juce::StringArray&, int x, int y)
{
    const auto zone = dropHighlight != nullptr ? dropHighlight ({ x, y }) : getContentArea();
    // Moves arrive for every mouse step, so the whole editor is repainted only when the outlined
    // zone differs.
    if (zone != dropZone)
    {
        dropZone = zone;
        repaint();
    }
}

void EditorBase::fileDragExit (const juce::StringArray&)
{
    dropZone = {};
    repaint();
}

void EditorBase::filesDropped (const juce::StringArray& files, int x, int y)
{
    // The drop ends the drag, so the outline goes before the handler runs, and also when no file
    // is acceptable.
    dropZone = {};
    repaint();
    for (const auto& path : files)
        if (isAcceptableAudioFile (path))
        {
            if (dropHandler != nullptr)
                dropHandler (juce::File (path), { x, y });
            return;
        }
}
} // namespace ombrel
