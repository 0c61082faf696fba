/*
 * Draws one LFO cycle from values the processor publishes as atomics. tick() reads them, writes
 * the value into the phase slots passed since the last tick and hands the new state to show(),
 * which marks the differing areas for repaint before storing it. paint() then draws the stored
 * state: the grid and the fixed shapes come from a cached layer, the random shapes' curve and the
 * cursor are drawn fresh on top. Mouse clicks change the host parameter, and the view follows
 * through the effective value on a later tick.
 */
#include "editors/vantrel/LfoScope.h"

#include "editors/vantrel/ViewValues.h"
#include "kit/ComponentProperties.h"
#include "kit/LookAndFeel.h"
#include "kit/PaintGuards.h"
#include "kit/PaintHelpers.h"
#include "kit/layout/Tagging.h"
#include "kit/Palette.h"

#include <cmath>

namespace vantrel
{
namespace
{
const juce::Colour curveColour { 0xFF8FB88Du };
const char* const shapeNames[] = { "Sine", "Triangle", "Saw Up", "Saw Down", "Square", "Pulse", "S&H", "Smooth Random" };

// Maps a phase to its slot by truncation: 0.5 gives 47 and 1.0 gives 95. The inner limit keeps the
// float within int range before the cast, as converting a larger one is undefined.
int slotOf (float phase)
{
    return juce::jlimit (0, LfoScope::slots - 1, (int) (juce::jlimit (-1.0f, 2.0f, phase) * (float) (LfoScope::slots - 1)));
}

bool isStepped (int k)
{
    return k == Lfo::square || k == Lfo::pulse || k == Lfo::sampleAndHold;
}
} // namespace

LfoScope::LfoScope (VantrelProcessor& processorToShow, int lfoIndex)
    : LfoScope (processorToShow, lfoIndex, systemClock)
{
}

// The members that look up parameters use prefix ("l1" or "l2"), so index and prefix must stay
// declared before them; members are initialised in declaration order.
LfoScope::LfoScope (VantrelProcessor& processorToShow, int lfoIndex, Clock clockToUse)
    : rv::AnimatedComponent (std::move (clockToUse)),
      processor (processorToShow),
      index (juce::jlimit (1, 2, lfoIndex)),
      prefix ("l" + juce::String (index)),
      depthValue (views::effectiveValue (processorToShow, prefix + "depth")),
      shapeValue (views::effectiveValue (processorToShow, prefix + "shape")),
      shapeParameter (views::parameter (processorToShow, prefix + "shape"))
{
    rv::layout::tagParameterView (*this, { prefix + "shape" }, "scope" + juce::String (index));
    getProperties().set (rv::property::secondaryView, true);
    // Room for the longest curve, so that rebuilding it while painting need not allocate: a
    // stepped shape adds two lines per slot, and each line takes three floats (a marker, x and y).
    curvePath.preallocateSpace (3 * 2 * slots + 8);
    areaPath.preallocateSpace (3 * 2 * slots + 16);
}

std::optional<float> LfoScope::valueOf (const juce::String& parameterID) const
{
    if (const auto* value = processor.getEffectiveValuePointer (parameterID))
        return value->load (std::memory_order_relaxed);
    return std::nullopt;
}

float LfoScope::depth() const
{
    return views::finiteOr (depthValue.load (std::memory_order_relaxed), 0.0f);
}

int LfoScope::shape() const
{
    const float v = views::finiteOr (shapeValue.load (std::memory_order_relaxed), 0.0f);
    // Limited once before the cast, to keep it defined, and once after it to a valid index: 250
    // becomes 100, then 7.
    return juce::jlimit (0, Lfo::numShapes - 1, (int) juce::jlimit (-1.0f, 100.0f, v));
}

void LfoScope::setShape (int k)
{
    shapeParameter.beginChangeGesture();
    shapeParameter.setValueNotifyingHost (shapeParameter.convertTo0to1 ((float) k));
    shapeParameter.endChangeGesture();
}

void LfoScope::tick (double)
{
    const auto& display = processor.display;
    const auto slot = (size_t) (index - 1);
    const float phase = views::finiteOr (display.lfoPhase[slot].load (std::memory_order_relaxed), 0.0f);
    const float value = views::finiteOr (display.lfoValue[slot].load (std::memory_order_relaxed), 0.0f);
    const int k = shape();
    const float d = depth();
    // Exact comparison is enough, because an unchanged atomic reads back the same bits. The
    // finiteOr calls above matter here: a NaN equals nothing, itself included, and would defeat
    // this early return.
    if (shown.taken && phase == shown.phase && value == shown.value && k == shown.shape && d == shown.depth)
        return;

    auto now = shown;
    // Values collected under another shape would draw a false curve, so the history restarts flat
    // at the current value.
    if (! shown.taken || k != shown.shape)
        now.history.fill (value);
    // Fills each slot from the old phase to the new one, wrapping at the end, so slow ticks leave
    // no gaps: from 94 to 2 writes 94, 95, 0, 1 and 2. The count n ends the loop after one full
    // round at the latest.
    const int from = slotOf (shown.phase), cur = slotOf (phase);
    for (int i = from, n = 0; n < slots; i = (i + 1) % slots, ++n)
    {
        now.history[(size_t) i] = value;
        if (i == cur)
            break;
    }
    now.taken = true;
    now.phase = phase;
    now.value = value;
    now.depth = d;
    now.shape = k;
    show (now);
}

void LfoScope::show (const Shown& now)
{
    // Depth counts only as above 0 or not, since the drawing does not use its size: 0.3 to 0.5
    // needs no full repaint, 0.3 to 0 does.
    const bool whole = ! shown.taken || now.shape != shown.shape || (now.depth > 0.0f) != (shown.depth > 0.0f) || ! rv::isPaintableScale (unit());
    // The cursor moved; a random shape's curve changed over the slots that differ.
    if (! whole && now.depth > 0.0f && (now.phase != shown.phase || now.value != shown.value))
    {
        region.add (cursorBounds (shown.phase));
        region.add (cursorBounds (now.phase));
    }
    // Joins neighbouring changed slots into one rectangle: if 10, 11 and 12 differ, one area
    // covers them and the scan goes on at 13.
    if (! whole && now.shape >= Lfo::sampleAndHold)
        for (int i = 0; i < slots; ++i)
            if (now.history[(size_t) i] != shown.history[(size_t) i])
            {
                int last = i;
                while (last + 1 < slots && now.history[(size_t) last + 1] != shown.history[(size_t) last + 1])
                    ++last;
                region.add (slotBounds (i, last));
                i = last;
            }
    // Stored only now, because the comparisons and the old cursor's bounds above need the previous
    // state.
    shown = now;
    if (whole)
        repaint();
    else
        region.repaintIn (*this);
}

const LfoScope::Shown& LfoScope::drawn()
{
    // Until a tick has run, shape is -1, which no curve can be drawn from, so the current shape
    // and depth are read on each call.
    if (! shown.taken)
    {
        shown.shape = shape();
        shown.depth = depth();
    }
    return shown;
}

juce::Rectangle<int> LfoScope::cursorBounds (float phase) const
{
    const float s = unit();
    const auto area = plot();
    const float xp = area.x0 + area.width * views::clamp01 (phase);
    // The tip's glow is 12 s wide.
    return juce::Rectangle<float>::leftTopRightBottom (xp - 6.0f * s, 0.0f, xp + 6.0f * s, (float) getHeight())
        .getSmallestIntegerContainer()
        .expanded (1);
}

juce::Rectangle<int> LfoScope::slotBounds (int first, int last) const
{
    const float s = unit();
    const auto area = plot();
    const auto xAt = [&area] (int i) { return area.x0 + (float) juce::jlimit (0, slots - 1, i) / (float) (slots - 1) * area.width; };
    // A slot's point moves the segments on both sides of it, stroked up to 3 s thick.
    return juce::Rectangle<float>::leftTopRightBottom (xAt (first - 1) - 2.0f * s, 0.0f, xAt (last + 1) + 2.0f * s, (float) getHeight())
        .getSmallestIntegerContainer()
        .expanded (1);
}

float LfoScope::unit() const
{
    return scale > 0.0f ? scale : (float) getHeight() / 48.0f;
}

// Values of -1..1 use 92 % of the plot height around the centre line. At height 34 and centre 24,
// 1 lies at 8.36 and -1 at 39.64.
float LfoScope::Plot::y (float v) const
{
    return yc - height * juce::jlimit (-1.0f, 1.0f, v) * 0.46f;
}

LfoScope::Plot LfoScope::plot() const
{
    const float s = unit();
    const float h = juce::jmax ((float) getHeight() - 14.0f * s, 0.0f);
    return { 8.0f * s, 7.0f * s, juce::jmax ((float) getWidth() - 16.0f * s, 0.0f), h, 7.0f * s + h / 2.0f };
}

// The last slot has a = 1, which the floor wraps to phase 0, so a table shape ends on the value it
// starts with. Stepped shapes run level to the new x before they jump, giving upright edges
// instead of slopes.
void LfoScope::addCurve (juce::Path& path, int k, const std::array<float, slots>& history, const Plot& area)
{
    preview.shape = k;
    float previousY = 0.0f;
    for (int i = 0; i < slots; ++i)
    {
        const double a = (double) i / (double) (slots - 1);
        const float v = k < Lfo::sampleAndHold ? preview.valueAt (a - std::floor (a)) : history[(size_t) i];
        const float x = area.x0 + (float) a * area.width;
        const float y = area.y (views::finiteOr (v, 0.0f));
        if (i == 0)
            path.startNewSubPath (x, y);
        else if (isStepped (k))
        {
            path.lineTo (x, previousY);
            path.lineTo (x, y);
        }
        else
            path.lineTo (x, y);
        previousY = y;
    }
}

const juce::Path& LfoScope::curve()
{
    const auto& v = drawn();
    curvePath.clear();
    addCurve (curvePath, v.shape, v.history, plot());
    return curvePath;
}

void LfoScope::paintGrid (juce::Graphics& g)
{
    const float s = unit();
    const auto area = plot();
    rv::paintScopeBackground (g, { 0.0f, 0.0f, (float) getWidth(), (float) getHeight() }, s);

    const float line = juce::jmax (0.5f * s, 1.0f);
    g.setColour (rv::palette::text.withAlpha ((juce::uint8) 0x14));
    g.fillRect (juce::Rectangle<float> (area.x0, area.yc, area.width, line));
    g.setColour (rv::palette::text.withAlpha ((juce::uint8) 0x0D));
    for (int i = 1; i <= 3; ++i)
        g.fillRect (juce::Rectangle<float> (area.x0 + (float) i * area.width / 4.0f, area.y0, line, area.height));
}

void LfoScope::paintCurve (juce::Graphics& g, const Shown& v)
{
    const float s = unit();
    const auto area = plot();
    const bool withDepth = v.depth > 0.0f;
    const auto& path = curve();
    // Skipped where the clip misses the curve and its area (a layer's corners): the same pixels.
    if (! g.clipRegionIntersects (path.getBounds().getUnion ({ area.x0, area.yc, area.width, 0.0f }).expanded (2.0f * s + 1.0f).getSmallestIntegerContainer()))
        return;
    if (! withDepth)
    {
        g.setColour (curveColour.withAlpha ((juce::uint8) 0x8C));
        g.strokePath (path, { juce::jmax (s, 0.8f), juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
        return;
    }

    // Closing along the centre line fills the area between the curve and zero, above and below it.
    areaPath.clear();
    addCurve (areaPath, v.shape, v.history, area);
    areaPath.lineTo (area.x0 + area.width, area.yc);
    areaPath.lineTo (area.x0, area.yc);
    areaPath.closeSubPath();
    g.setColour (curveColour.withAlpha ((juce::uint8) 0x1F));
    g.fillPath (areaPath);

    g.setColour (curveColour.withAlpha ((juce::uint8) 0x33));
    g.strokePath (path, { 3.0f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    g.setColour (curveColour.brighter (0.2f));
    g.strokePath (path, { 1.25f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}

void LfoScope::paint (juce::Graphics& g)
{
    const float s = unit();
    if (! rv::isPaintableScale (s))
        return;
    const auto& v = drawn();
    const auto area = plot();

    // The table shapes' curves stand still; the random shapes' follow the history.
    const bool fromTable = v.shape < Lfo::sampleAndHold;
    // The key holds what the cached picture depends on. The history is not part of it, so a random
    // curve drawn in here would go stale.
    layer.draw (g, (float) getWidth(), (float) getHeight(), { v.shape, v.depth > 0.0f, s }, [this, &v, fromTable] (juce::Graphics& l) {
        paintGrid (l);
        if (fromTable)
            paintCurve (l, v);
    });
    if (! fromTable)
        paintCurve (g, v);
    if (v.depth <= 0.0f)
        return;

    const float xp = area.x0 + area.width * views::clamp01 (v.phase);
    const float yp = area.y (v.value);
    g.setColour (curveColour.withAlpha ((juce::uint8) 0x40));
    g.fillRect (juce::Rectangle<float> (xp - 0.5f * s, area.y0, juce::jmax (s, 1.0f), area.height));

    // The glow's radius of 6 s must match the margin in cursorBounds(), or moving the cursor would
    // leave traces behind.
    g.setGradientFill (juce::ColourGradient (curveColour.withAlpha ((juce::uint8) 0x8C), xp, yp,
                                             curveColour.withAlpha ((juce::uint8) 0), xp + 6.0f * s, yp, true));
    g.fillEllipse (xp - 6.0f * s, yp - 6.0f * s, 12.0f * s, 12.0f * s);
    g.setColour (rv::palette::text);
    g.fillEllipse (xp - 1.6f * s, yp - 1.6f * s, 3.2f * s, 3.2f * s);
}

juce::PopupMenu LfoScope::shapeMenu (int current)
{
    juce::PopupMenu menu;
    for (int i = 0; i < Lfo::numShapes; ++i)
        menu.addItem (i + 1, shapeNames[i], true, i == current);
    return menu;
}

// A result of 0 means the menu was dismissed. The SafePointer is null if the scope was deleted
// while the menu was open.
void LfoScope::menuChosen (juce::Component::SafePointer<LfoScope> view, int r)
{
    if (r > 0 && view != nullptr)
        view->setShape (r - 1);
}

void LfoScope::mouseDown (const juce::MouseEvent& e)
{
    // Starts from the parameter's own value, not the effective one that shape() reads. A click on
    // the last shape (7) wraps to 0.
    const int c = juce::roundToInt (shapeParameter.convertFrom0to1 (views::clamp01 (shapeParameter.getValue())));
    if (! e.mods.isRightButtonDown())
    {
        setShape ((c + 1) % Lfo::numShapes);
        return;
    }
    auto menu = shapeMenu (c);
    rv::giveLookAndFeel (menu, *this);
    juce::Component::SafePointer<LfoScope> view (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [view] (int r) { menuChosen (view, r); });
}
} // namespace vantrel
