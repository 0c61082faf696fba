/*
 * Forwards JUCE drawing calls one for one to another graphics context held by reference. The
 * wrapper keeps no clip, transform, fill or font of its own: what is set through it lands in the
 * target, and questions such as the clip bounds are answered from there. Drawing through the
 * wrapper and drawing directly on the target therefore share one state. A dynamic_cast to the
 * target's concrete class fails on this object, which is what sends a painter down its general
 * path.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kit_testing
{
/** A graphics context that passes every call on to a software renderer, so it paints the same
    pixels, but is not one itself: painters cannot see its device pixels and keep nothing,
    painting everything straight. */
class StraightContext : public juce::LowLevelGraphicsContext
{
public:
    // The target is neither copied nor owned and must outlive this object. Nothing is reset here,
    // so a clip or transform already set on the target applies from the first call.
    explicit StraightContext (juce::LowLevelGraphicsContext& target) : to (target) {}

    bool isVectorDevice() const override { return to.isVectorDevice(); }
    void setOrigin (juce::Point<int> o) override { to.setOrigin (o); }
    void addTransform (const juce::AffineTransform& t) override { to.addTransform (t); }
    float getPhysicalPixelScaleFactor() override { return to.getPhysicalPixelScaleFactor(); }
    bool clipToRectangle (const juce::Rectangle<int>& r) override { return to.clipToRectangle (r); }
    bool clipToRectangleList (const juce::RectangleList<int>& r) override { return to.clipToRectangleList (r); }
    void excludeClipRectangle (const juce::Rectangle<int>& r) override { to.excludeClipRectangle (r); }
    void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { to.clipToPath (p, t); }
    void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override { to.clipToImageAlpha (i, t); }
    bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return to.clipRegionIntersects (r); }
    juce::Rectangle<int> getClipBounds() const override { return to.getClipBounds(); }
    bool isClipEmpty() const override { return to.isClipEmpty(); }
    // The saved states sit on the target's stack, so saves made here have to be balanced by
    // restores before the target's earlier state is in force again.
    void saveState() override { to.saveState(); }
    void restoreState() override { to.restoreState(); }
    void beginTransparencyLayer (float opacity) override { to.beginTransparencyLayer (opacity); }
    void endTransparencyLayer() override { to.endTransparencyLayer(); }
    void setFill (const juce::FillType& f) override { to.setFill (f); }
    void setOpacity (float o) override { to.setOpacity (o); }
    void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { to.setInterpolationQuality (q); }
    void fillAll() override { to.fillAll(); }
    void fillRect (const juce::Rectangle<int>& r, bool replace) override { to.fillRect (r, replace); }
    void fillRect (const juce::Rectangle<float>& r) override { to.fillRect (r); }
    void fillRectList (const juce::RectangleList<float>& r) override { to.fillRectList (r); }
    void fillPath (const juce::Path& p, const juce::AffineTransform& t) override { to.fillPath (p, t); }
    void drawImage (const juce::Image& i, const juce::AffineTransform& t) override { to.drawImage (i, t); }
    void drawLine (const juce::Line<float>& l) override { to.drawLine (l); }
    void setFont (const juce::Font& f) override { to.setFont (f); }
    // The reference returned is the one the target hands out, not a copy held here.
    const juce::Font& getFont() override { return to.getFont(); }
    void drawGlyph (int glyph, const juce::AffineTransform& t) override { to.drawGlyph (glyph, t); }
    bool drawTextLayout (const juce::AttributedString& s, const juce::Rectangle<float>& r) override { return to.drawTextLayout (s, r); }

private:
    juce::LowLevelGraphicsContext& to;
};
} // namespace kit_testing
