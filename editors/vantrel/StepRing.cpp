/*
 * Samples the processor's display values on each tick and draws them as a ring of step arcs. The
 * tick builds a new Shown, and show compares it with the last one to repaint just the parts whose
 * look changed; paint then reads that stored state and not the processor's display values, so
 * pixels and comparisons agree. The static ring is cached as a picture, and the stroked outlines
 * of the overlay arcs are kept until the geometry changes. One member path, arc, is rebuilt for
 * each arc measured or stroked, so its contents last only until the next.
 */
#include "editors/vantrel/StepRing.h"

#include "editors/vantrel/ViewValues.h"
#include "kit/Fonts.h"
#include "kit/PaintGuards.h"
#include "kit/PaintHelpers.h"
#include "kit/Palette.h"
#include "kit/scope/BoundedFill.h"

#include <cmath>

namespace vantrel
{
namespace
{
const juce::Colour segmentColour { 0xFFE6A56Eu };
const juce::Colour levelColour { 0xFFC9A0D8u };
const juce::Colour currentColour { 0xFFECCFA6u };

// Time constant of the fading in seconds: a level drops to about 37 % in 1.6 s.
constexpr double memoryTime = 1.6;
constexpr double idleAfter = 0.5;
// Shared by the tick, the looks compared in show and the painting; if they used different
// thresholds, a change could be drawn without being repainted or the reverse.
constexpr float litLevel = 0.02f;

// Butt ends stop exactly at the arc's angles; rounded ones would reach into the gaps between
// steps.
juce::PathStrokeType flatStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt };
}
} // namespace

StepRing::StepRing (VantrelProcessor& processorToShow)
    : StepRing (processorToShow, systemClock)
{
}

StepRing::StepRing (VantrelProcessor& processorToShow, Clock clockToUse)
    : rv::AnimatedComponent (std::move (clockToUse)), processor (processorToShow), manual (views::effectiveValue (processorToShow, "manual"))
{
    // Reserves the path's storage up front, since it is cleared and refilled during ticks and
    // paints.
    arc.preallocateSpace (64);
}

int StepRing::stepsOnRing (double stepsPerBar)
{
    if (! std::isfinite (stepsPerBar))
        return 16;
    // The limit keeps the conversion to an integer in range for huge values.
    auto n = (long long) std::nearbyint (juce::jlimit (-1.0e9, 1.0e9, stepsPerBar));
    if (n <= 0)
        return 16;
    // Doubling keeps the bar's division: 3 becomes 6, then 12.
    while (n < 8)
        n *= 2;
    while (n > mostSteps)
    {
        // Halving must come out even: 48 becomes 24, but 66 becomes 33, which cannot be halved
        // again and gives 16.
        if (n % 2 != 0)
            return 16;
        n /= 2;
    }
    return (int) n;
}

float StepRing::unit() const
{
    // Without a scale set, a view 48 pixels high has a unit of 1.
    return scale > 0.0f ? scale : (float) getHeight() / 48.0f;
}

void StepRing::tick (double dt)
{
    const auto& display = processor.display;
    const int n = stepsOnRing (display.stepsPerBar.load (std::memory_order_relaxed));
    // In manual mode the position follows the count of triggers instead of the step index.
    const int k = manual.load (std::memory_order_relaxed) > 0.5f ? display.triggerCount.load (std::memory_order_relaxed)
                                                                 : display.stepIndex.load (std::memory_order_relaxed);
    // The second addition handles negative counts: -1 of 16 steps gives 15, where % alone would
    // give -1 and index outside the levels.
    const int step = ((k % n) + n) % n;
    const float p = views::finiteOr (display.stepProgress.load (std::memory_order_relaxed), 0.0f);
    const float g = views::clamp01 (display.gateLevel.load (std::memory_order_relaxed));

    // Unchanged values mean a stopped transport or a held state. The levels are not faded here
    // either, so a still display asks for no repaints.
    if (n == shown.stepCount && step == shown.currentStep && p == shown.progress && g == shown.gate)
    {
        idleTime += dt;
        if (shown.running && idleTime > idleAfter)
        {
            auto idle = shown;
            idle.running = false;
            show (idle);
        }
        return;
    }

    auto now = shown;

    // The levels belong to positions in the old division and mean nothing in the new one.
    if (n != now.stepCount)
        now.levels.fill (0.0f);
    // Scaling by the elapsed time makes the fade independent of the frame rate; at 60 ticks a
    // second each one keeps about 99 %.
    const auto decay = (float) std::exp (-dt / memoryTime);
    float m = g;
    for (auto& level : now.levels)
    {
        level *= decay;
        m = juce::jmax (m, level);
    }
    // Comes after the fade, so the current step holds at least the present gate and a brief gate
    // leaves its peak behind to fade.
    now.levels[(size_t) step] = juce::jmax (now.levels[(size_t) step], g);
    // shown still holds the previous tick here. Its initial gate of -1 keeps the first tick from
    // counting as running; after that, a gate or a remembered level above the threshold is enough.
    now.running = shown.gate >= 0.0f && m > litLevel;
    now.progress = p;
    idleTime = 0.0;
    now.gate = g;
    now.stepCount = n;
    now.currentStep = step;
    show (now);
}

std::tuple<float, bool, float> StepRing::Shown::arcLook (int step) const
{
    // Levels below the threshold all count as 0, so the invisible end of a fade causes no
    // repaints. The -1 stands for an outlined or absent glow, which keeps gate changes from
    // mattering there.
    const float level = levels[(size_t) step];
    const bool current = running && step == currentStep;
    const float g = views::clamp01 (gate);
    // A lit current step glows with the gate; a closed one is outlined whatever the level.
    return { level >= litLevel ? level : 0.0f, current, current && g > litLevel ? g : -1.0f };
}

std::tuple<bool, int, float, float> StepRing::Shown::centreLook() const
{
    // The gate sets only the progress arc's brightness, so it is left out of the comparison while
    // that arc is hidden.
    const bool progressShown = running && progress > 0.001f;
    return { running, running ? currentStep + 1 : stepCount, progressShown ? progress : -1.0f,
             progressShown ? views::clamp01 (gate) : -1.0f };
}

void StepRing::show (const Shown& now)
{
    // Another step count moves the arcs themselves, so comparing them one by one would miss the
    // old positions.
    if (now.stepCount != shown.stepCount || ! rv::isPaintableScale (unit()))
    {
        shown = now;
        repaint();
        return;
    }
    // Must run before shown is replaced, as it needs both states. The step counts are equal here,
    // so arcBounds, which reads shown, measures the right arc.
    for (int i = 0; i < now.stepCount; ++i)
        if (now.arcLook (i) != shown.arcLook (i))
            region.add (arcBounds (i));
    if (now.centreLook() != shown.centreLook())
        region.add (centreBounds());
    shown = now;
    region.repaintIn (*this);
}

juce::Rectangle<int> StepRing::arcBounds (int step)
{
    const float w = (float) getWidth(), h = (float) getHeight(), s = unit();
    const float r = juce::jmin (w, h) / 2.0f - 16.0f * s;
    // Written as a negation so that a NaN radius is refused too; RepaintRegion ignores the empty
    // area.
    if (! (r > 0.0f))
        return {};
    // The widest overlay is 10 s thick; the thin arcs lie 4 s off the ring.
    return stepArc (step, r).getBounds().expanded (5.0f * s + 1.0f).getSmallestIntegerContainer().expanded (1);
}

juce::Rectangle<int> StepRing::centreBounds() const
{
    const float w = (float) getWidth(), h = (float) getHeight(), s = unit();
    const float r = juce::jmax (juce::jmin (w, h) / 2.0f - 16.0f * s, 0.0f);
    // Half of the 4 s wide progress stroke lies outside its radius, with a pixel more for smoothed
    // edges. The text box below must match the two lines paint draws, 20 s and 14 s high.
    const float progress = 0.72f * r + 2.0f * s + 1.0f;
    const auto progressBounds = juce::Rectangle<float> (w / 2.0f - progress, h / 2.0f - progress, 2.0f * progress, 2.0f * progress);
    const auto text = juce::Rectangle<float> (w / 2.0f - 0.65f * r, (h - 34.0f * s) / 2.0f, 1.3f * r, 34.0f * s);
    return progressBounds.getUnion (text).getSmallestIntegerContainer().expanded (1);
}

const juce::Path& StepRing::stepArc (int step, float radius)
{
    return stepArc (step, shown.stepCount, radius);
}

const juce::Path& StepRing::stepArc (int step, int steps, float radius)
{
    arc.clear();
    const float theta = juce::MathConstants<float>::twoPi / (float) steps;
    // The gap is a fixed angle up to 19 steps and shrinks beyond: 16 steps use 0.09 radians, 32
    // about 0.055, so narrow arcs keep most of their length.
    const float gap = juce::jmin (0.09f, 0.28f * theta);
    // Angles run clockwise from the top, so step 0 begins at twelve o'clock, half a gap in.
    arc.addCentredArc ((float) getWidth() / 2.0f, (float) getHeight() / 2.0f, radius, radius, 0.0f,
                       (float) step * theta + gap / 2.0f, (float) (step + 1) * theta - gap / 2.0f, true);
    return arc;
}

void StepRing::paintRing (juce::Graphics& g, int steps, float w, float h, float s)
{
    rv::paintScopeBackground (g, { 0.0f, 0.0f, w, h }, s);

    // The background is already painted by now, so a view too small for a ring still gets one.
    const float cx = w / 2.0f, cy = h / 2.0f, r = juce::jmin (w, h) / 2.0f - 16.0f * s;
    if (! (r > 0.0f))
        return;
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x8C));
    g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 7.0f * s);
    g.setColour (juce::Colour (0xFF363840u).withAlpha ((juce::uint8) 0x8C));
    g.drawEllipse (cx - r, cy - r + 0.75f * s, 2.0f * r, 2.0f * r, 0.75f * s);
    for (int i = 0; i < steps; ++i)
    {
        // Every fourth segment is brighter, which marks groups of four steps.
        g.setColour (segmentColour.withAlpha (i % 4 == 0 ? 0.36f : 0.24f));
        g.strokePath (stepArc (i, steps, r), flatStroke (2.0f * s));
    }
    g.setColour (rv::palette::text.withAlpha ((juce::uint8) 0x0F));
    g.drawEllipse (cx - 0.72f * r, cy - 0.72f * r, 1.44f * r, 1.44f * r, juce::jmax (0.75f * s, 1.0f));
}

const juce::Path& StepRing::outline (int step, int steps, Outline kind, float radius, float s, float pixelScale)
{
    // Whatever shapes an outline must be in this key, or a stale one would be drawn. The pixel
    // scale is included because the stroke's precision depends on it.
    const std::array<float, 6> geometry { (float) steps, radius, s, (float) getWidth(), (float) getHeight(), pixelScale };
    if (geometry != outlineGeometry)
    {
        // Only the flags are cleared; each path is remade when it is next needed.
        for (auto& made : outlineMade)
            made.fill (false);
        outlineGeometry = geometry;
    }
    auto& path = outlines[(size_t) step][(size_t) kind];
    if (! outlineMade[(size_t) step][(size_t) kind])
    {
        // The arcs and strokes the ring draws, as strokePath would outline them.
        const float arcRadius = kind == outerEdge ? radius + 4.0f * s : kind == innerEdge ? radius - 4.0f * s : radius;
        const float thickness = kind == levelGlow     ? 9.0f * s
                                : kind == currentGlow ? 10.0f * s
                                : kind == core        ? 3.0f * s
                                                      : juce::jmax (s, 1.0f);
        rv::scope::strokeOutline (path, stepArc (step, steps, arcRadius), flatStroke (thickness), pixelScale);
        // The kept fill was made from the old outline, so it has to go whenever the path is
        // remade.
        outlineFills[(size_t) step][(size_t) kind].reset();
        outlineMade[(size_t) step][(size_t) kind] = true;
    }
    return path;
}

void StepRing::fillOutline (juce::Graphics& g, int step, int steps, Outline kind, float radius, float s, float pixelScale, juce::Colour colour)
{
    g.setColour (colour);
    const auto& path = outline (step, steps, kind, radius, s, pixelScale);
    outlineFills[(size_t) step][(size_t) kind].fill (g, path);
}

void StepRing::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight(), s = unit();
    if (! rv::isPaintableScale (s) || w <= 0.0f || h <= 0.0f)
        return;

    const auto& v = shown;
    const int steps = v.stepCount;
    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The picture is kept per step count and unit; overlays are drawn on top and never enter it.
    ring.draw (g, w, h, { steps, s }, [this, steps, w, h, s] (juce::Graphics& layer) { paintRing (layer, steps, w, h, s); });

    const float r = juce::jmin (w, h) / 2.0f - 16.0f * s;
    const float gate = views::clamp01 (v.gate);
    if (r > 0.0f)
    {
        // The step arcs' outlines are kept; each fill is what strokePath would fill.
        const auto fill = [&] (int i, Outline kind, juce::Colour colour) { fillOutline (g, i, steps, kind, r, s, pixelScale, colour); };
        for (int i = 0; i < steps; ++i)
        {
            const float level = v.levels[(size_t) i];
            // Memory arcs are drawn first, the wide glow under the narrow core, so the current
            // step's highlight lands over them.
            if (level >= litLevel)
            {
                fill (i, levelGlow, levelColour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.22f * level)));
                fill (i, core, levelColour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.95f * level)));
            }
            if (! (v.running && i == v.currentStep))
                continue;
            if (gate > litLevel)
            {
                fill (i, currentGlow, currentColour.withAlpha (0.25f * gate));
                // The core stays at least half opaque: a gate of 0.1 gives 0.6, and 0.5 or more
                // gives full.
                fill (i, core, currentColour.withAlpha (juce::jlimit (0.5f, 1.0f, gate + 0.5f)));
            }
            else
            {
                fill (i, outerEdge, currentColour.withAlpha ((juce::uint8) 0x8C));
                fill (i, innerEdge, currentColour.withAlpha ((juce::uint8) 0x8C));
            }
        }

        if (v.running && v.progress > 0.001f)
        {
            const float inner = 0.72f * r;
            // Reusing the member path is fine at this point, because the step outlines are
            // separate copies already filled.
            arc.clear();
            arc.addCentredArc (w / 2.0f, h / 2.0f, inner, inner, 0.0f, 0.0f, juce::MathConstants<float>::twoPi * juce::jmin (v.progress, 1.0f), true);
            // A closed gate gives 64 for the thin line and 12 for the wide glow; from 0.75 up they
            // are 255 and 46.
            const int a = juce::roundToInt (255.0f * juce::jlimit (0.25f, 1.0f, gate + 0.25f));
            g.setColour (levelColour.withAlpha ((juce::uint8) juce::jmin (juce::roundToInt (0.18f * (float) a), 255)));
            rv::scope::strokeOutline (progressOutline, arc, { 4.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded }, pixelScale);
            rv::scope::fillWithinBounds (g, progressOutline);
            g.setColour (levelColour.brighter (0.15f).withAlpha ((juce::uint8) a));
            // Both strokes share progressOutline, so the glow has to be filled before this
            // overwrites it.
            rv::scope::strokeOutline (progressOutline, arc, { 1.25f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded }, pixelScale);
            rv::scope::fillWithinBounds (g, progressOutline);
        }
    }

    // At 1.3 r the text is narrower than the progress circle's 1.44 r diameter.
    const float boxWidth = 1.3f * juce::jmax (r, 0.0f);
    const float top = (h - 34.0f * s) / 2.0f;
    const juce::Rectangle<float> first (w / 2.0f - boxWidth / 2.0f, top, boxWidth, 20.0f * s);
    const juce::Rectangle<float> second = first.translated (0.0f, 20.0f * s).withHeight (14.0f * s);
    if (! rv::isPaintable (first))
        return;
    g.setFont (rv::monoFont (16.0f * s, true));
    g.setColour (juce::Colour (v.running ? 0xFFEBD9C3u : 0xFFA09689u));
    // Steps count from 0 inside and from 1 on screen: step 4 of 16 reads "5" over "of 16", and an
    // idle ring reads "16" over "steps".
    g.drawText (juce::String (v.running ? v.currentStep + 1 : steps), first, juce::Justification::centred, false);
    g.setFont (rv::makeFont (rv::regularTypeface(), 10.5f * s, juce::Font::plain));
    g.setColour (juce::Colour (0xFFA09689u));
    g.drawText (v.running ? "of " + juce::String (steps) : juce::String ("steps"), second, juce::Justification::centred, false);
}
} // namespace vantrel
