/*
 * Draws a sample's overview or the live history as peaks, with the start/end zone, the heads and
 * fading arcs for jumps, and lets the user drag the zone or drop a file. Each tick takes the
 * processor's state into next, ages the trails and compares next with shown; update then repaints
 * the whole view or only the strips that changed. Painting and the peak and marker closures read
 * shown, so the screen matches the state the next comparison starts from. A drag writes the two
 * parameters, then runs the same take and update.
 */
#include "editors/vantrel/ZoneWave.h"

#include "editors/vantrel/ViewValues.h"
#include "framework/AudioFiles.h"
#include "kit/Fonts.h"
#include "kit/PaintGuards.h"
#include "kit/PaintHelpers.h"
#include "kit/Palette.h"
#include "kit/layout/Tagging.h"
#include "kit/scope/BoundedFill.h"

#include <algorithm>
#include <cmath>

namespace vantrel
{
namespace
{
constexpr int ringSize = DisplayState::scopeSize;
const juce::Colour trailColour { 0xFFC9A0D8u };

bool liveMode (const std::atomic<float>& source)
{
    // Above 0.5 means Live, the second of the source choice's two items.
    return source.load (std::memory_order_relaxed) > 0.5f;
}

float historySeconds (const std::atomic<float>& history)
{
    // A value that isn't finite counts as 0 s. The cap of 1e6 s keeps the division in liveEntries
    // at 1e8 or less, within the range of int.
    return juce::jlimit (0.0f, 1.0e6f, views::finiteOr (history.load (std::memory_order_relaxed), 0.0f));
}

/** Ring entries in the live history window: one per 10 ms. */
int liveEntries (const std::atomic<float>& history)
{
    // A history of 2 s gives 200 entries. The lower limit keeps a window even at 0 s, and the
    // upper one leaves at least two ring slots outside it.
    return juce::jlimit (2, ringSize - 2, juce::roundToInt (historySeconds (history) / 0.01f));
}

float magnitude (float v)
{
    // NaN and infinity count as 0, so one such value can't take over a peak.
    return std::isfinite (v) ? std::abs (v) : 0.0f;
}

/** dest[i] = the largest magnitude of entries j0 .. j1 of n, entry (j) giving its two values. */
template <typename Entry>
void fillPeaks (float* dest, int count, int n, Entry&& entry)
{
    for (int i = 0; i < count; ++i)
    {
        float peak = 0.0f;
        // The 64-bit product keeps i * n from overflowing. With n = 5 and count = 2, the first
        // peak covers entries 0 and 1, the second 2 to 4.
        const int j0 = (int) ((juce::int64) i * n / count);
        // Each peak spans at least one entry: with n = 3 and count = 6 every entry fills two
        // peaks. With n = 0 the inner loop doesn't run and the peak is 0.
        const int j1 = juce::jmax ((int) ((juce::int64) (i + 1) * n / count), j0 + 1);
        for (int j = j0; j < j1 && j < n; ++j)
        {
            const auto [low, high] = entry (j);
            peak = juce::jmax (peak, magnitude (low), magnitude (high));
        }
        dest[i] = peak;
    }
}
} // namespace

// The closures keep references to shown and to the two parameters, so both must outlive the
// returned source. Nothing is read from shown here, because the constructor calls this before that
// member exists.
rv::scope::WaveSource ZoneWave::makeSource (VantrelProcessor& processor, const Shown& shown)
{
    rv::scope::WaveSource source;
    source.peaks = [&shown] (int, float* dest, int count) {
        if (count <= 0)
            return;
        if (shown.live)
        {
            // Live entries are already magnitudes, so the second value of the pair is a neutral 0.
            fillPeaks (dest, count, shown.liveEntries, [&] (int j) { return std::pair<float, float> { shown.livePeaks[(size_t) j], 0.0f }; });
            return;
        }
        const auto* sample = shown.sample.get();
        // Without a sample the entry count is 0: the peaks come out flat and the null pointer is
        // never followed.
        fillPeaks (dest, count, sample != nullptr ? (int) sample->overview.size() : 0, [&] (int j) {
            const auto& bin = sample->overview[(size_t) j];
            return std::pair<float, float> { bin.min, bin.max };
        });
    };
    source.markers = [&shown] (std::vector<float>& dest) {
        for (const float p : shown.heads)
            if (p >= 0.0f)
                dest.push_back (p);
    };
    auto& start = views::parameter (processor, "start");
    auto& end = views::parameter (processor, "end");
    source.range = [&start, &end] { return std::pair<float, float> { start.getValue(), end.getValue() }; };
    // Both values are normalised, 0 to 1. The gestures are opened elsewhere: by beginRangeDrag for
    // one handle, or by mouseDown for both when the whole zone moves.
    source.setRange = [&start, &end] (float s, float e) {
        start.setValueNotifyingHost (s);
        end.setValueNotifyingHost (e);
    };
    source.beginRangeDrag = [&start, &end] (int handle) { (handle == 0 ? start : end).beginChangeGesture(); };
    source.endRangeDrag = [&start, &end] (int handle) { (handle == 0 ? start : end).endChangeGesture(); };
    return source;
}

ZoneWave::ZoneWave (VantrelProcessor& processorToShow)
    : ZoneWave (processorToShow, systemClock)
{
}

// The base class is built first and receives closures over shown, a member that is constructed
// only afterwards.
ZoneWave::ZoneWave (VantrelProcessor& processorToShow, Clock clockToUse)
    : rv::scope::Wave (makeSource (processorToShow, shown), std::move (clockToUse)),
      processor (processorToShow),
      sourceValue (views::effectiveValue (processorToShow, "source")),
      historyValue (views::effectiveValue (processorToShow, "history")),
      startParameter (views::parameter (processorToShow, "start")),
      endParameter (views::parameter (processorToShow, "end"))
{
    rv::layout::tagParameterView (*this, { "start", "end" }, "zone-wave");
    // A tick appends up to a full queue before it trims to the newest.
    trails.reserve ((size_t) (maxTrails + JumpEventQueue::size - 1));
    previousTrails.reserve ((size_t) maxTrails);
    // Hides every head until the first snapshot.
    shown.heads.fill (-1.0f);
    arc.preallocateSpace (16);
    // One stroke for each trail that can be painted. strokeOf hands out references into this
    // vector, so it must not be resized while painting.
    strokes.resize ((size_t) maxTrails);
}

bool ZoneWave::isLive() const
{
    return liveMode (sourceValue);
}

std::optional<float> ZoneWave::valueOf (const juce::String& parameterID) const
{
    // An id without an effective value gives nullopt instead of a default.
    if (const auto* value = processor.getEffectiveValuePointer (parameterID))
        return value->load (std::memory_order_relaxed);
    return std::nullopt;
}

ZoneWave::Plot ZoneWave::plot() const
{
    return { rv::scope::Wave::plot() };
}

float ZoneWave::positionAt (float x) const
{
    const auto p = plot();
    // The width is at least 1 here, so an empty plot divides by no zero, and positions outside the
    // plot are clamped to its ends.
    return juce::jlimit (0.0f, 1.0f, views::finiteOr ((x - p.x0) / juce::jmax (p.width, 1.0f), 0.0f));
}

void ZoneWave::tick (double dt)
{
    take (next);
    // Kept from before the trails move, so that update can also repaint the places they leave.
    previousTrails.assign (trails.begin(), trails.end());
    JumpEvent event;
    while (processor.display.jumps.pop (event))
        if ((event.head == VantrelProcessor::liveHead) == next.live)
            trails.push_back ({ event.from, event.to, 0.0f });

    const float seconds = historySeconds (historyValue);
    // The live picture scrolls left as history passes, and the trails move with it: 0.033 s in a 2
    // s window is a shift of 0.0165. Sample trails stay where they are, and a history of 0 shifts
    // nothing.
    const float shift = next.live && seconds > 0.0f ? (float) dt / seconds : 0.0f;
    for (auto& trail : trails)
    {
        // A trail added in this tick ages and shifts at once with the others.
        trail.age += (float) dt;
        trail.from -= shift;
        trail.to -= shift;
    }
    trails.erase (std::remove_if (trails.begin(), trails.end(), [] (const Trail& t) { return t.age > trailLife; }), trails.end());
    // New trails are appended at the back, so cutting from the front drops the oldest.
    if (trails.size() > (size_t) maxTrails)
        trails.erase (trails.begin(), trails.end() - maxTrails);

    update (&previousTrails);
}

// Compares only what needs a full repaint. Heads and zone edges are left out, since update
// repaints those as strips.
bool ZoneWave::Shown::sameWave (const Shown& other) const
{
    if (live != other.live || empty != other.empty)
        return false;
    // The empty view differs only in its message, which depends on loading.
    if (empty)
        return loading == other.loading;
    if (! live)
        return sample == other.sample;
    // Entries past liveEntries are left over from earlier snapshots and must not count. Live
    // silence compares equal, so then only the strips are repainted.
    const auto n = (size_t) liveEntries;
    return liveEntries == other.liveEntries && std::equal (livePeaks.begin(), livePeaks.begin() + (std::ptrdiff_t) n, other.livePeaks.begin());
}

void ZoneWave::take (Shown& now) const
{
    const auto& display = processor.display;
    now.live = isLive();
    now.start = views::clamp01 (startParameter.getValue());
    now.end = views::clamp01 (endParameter.getValue());
    now.sample = now.live ? nullptr : processor.getCurrentSample();
    // Live mode is never empty, even when nothing has been recorded yet.
    now.empty = ! now.live && now.sample == nullptr;
    now.loading = now.empty && processor.isLoading();
    now.liveEntries = 0;
    if (now.live)
    {
        // The oldest of the last n ring entries at the left, the newest at the right.
        const int n = liveEntries (historyValue);
        // The second modulo brings a negative write index back into the ring.
        const int w = ((display.scopeWriteIndex.load (std::memory_order_relaxed) % ringSize) + ringSize) % ringSize;
        for (int j = 0; j < n; ++j)
        {
            // In a ring of 100 with w = 3 and n = 5 the slots read are 98, 99, 0, 1 and 2. Slot w
            // itself is outside the window. Adding ringSize keeps the sum from going negative, as
            // n is at most ringSize - 2.
            const auto k = (size_t) ((w - n + j + ringSize) % ringSize);
            now.livePeaks[(size_t) j] = juce::jmax (magnitude (display.scopeLow[k].load (std::memory_order_relaxed)),
                                                    magnitude (display.scopeHigh[k].load (std::memory_order_relaxed)));
        }
        now.liveEntries = n;
    }
    // Sample mode shows the voices' heads, Live mode the live voice's.
    for (size_t i = 0; i < now.heads.size(); ++i)
    {
        const float p = display.headPosition[i].load (std::memory_order_relaxed);
        const bool ofMode = now.live == ((int) i == VantrelProcessor::liveHead);
        // A head of the other mode, or one whose position is negative or not finite, becomes -1,
        // the mark for hidden.
        now.heads[i] = ofMode && std::isfinite (p) && p >= 0.0f ? p : -1.0f;
    }
}

void ZoneWave::update (const std::vector<Trail>* trailsBefore)
{
    // Another wave (peaks, sample, mode, the invitation) changes the whole view.
    const bool whole = ! shown.taken || ! next.sameWave (shown);
    if (! whole && ! next.empty)
    {
        // A drag passes null, because trails move only in a tick.
        if (trailsBefore != nullptr)
        {
            for (const auto& trail : *trailsBefore)
                region.add (trailBounds (trail));
            for (const auto& trail : trails)
                region.add (trailBounds (trail));
        }
        // A head that moves needs both strips: the old one to erase the marker and the new one to
        // draw it. For a head that appears or vanishes, one of the two is empty.
        for (size_t i = 0; i < next.heads.size(); ++i)
            if (next.heads[i] != shown.heads[i])
            {
                region.add (markerBounds (shown.heads[i]));
                region.add (markerBounds (next.heads[i]));
            }
        if (next.start != shown.start)
            region.add (edgeBounds (shown.start, next.start));
        if (next.end != shown.end)
            region.add (edgeBounds (shown.end, next.end));
    }
    shown = next;
    // Set after the copy, which overwrites the flag with the one in next.
    shown.taken = true;
    if (whole)
        repaint();
    else
        region.repaintIn (*this);
}

// Must cover what paintTrails draws for the trail, or remains of it would stay on screen when it
// moves or fades.
juce::Rectangle<int> ZoneWave::trailBounds (const Trail& trail) const
{
    const auto plot = this->plot();
    const float s = plot.s;
    // Written as a negated test so that NaN is rejected too.
    if (! (trail.to >= 0.0f && trail.to <= 1.0f) || ! rv::isPaintableScale (s))
        return {};
    const float xt = plot.xAt (trail.to);
    // The marker's glow is 4 s wide.
    auto area = juce::Rectangle<float>::leftTopRightBottom (xt - 2.0f * s, plot.markerTop(), xt + 2.0f * s,
                                                            juce::jmax (plot.markerBottom(), plot.markerTop()));
    // A live trail can lose its start off the left edge while its end is still visible; then only
    // the marker is drawn and only its strip is needed.
    if (trail.from >= 0.0f && trail.from <= 1.0f)
    {
        // The arc sinks by d at its middle; its glow is 3 s thick.
        const float xf = plot.xAt (trail.from);
        const float d = plot.sink (xf, xt);
        // Half of the 3 s glow, plus one unit to spare.
        const float y = plot.arcY(), edge = 1.5f * s + 1.0f;
        area = area.getUnion (juce::Rectangle<float>::leftTopRightBottom (juce::jmin (xf, xt) - edge, y - edge, juce::jmax (xf, xt) + edge,
                                                                           y + juce::jmax (d, 0.0f) + edge));
    }
    // A pixel more for the rounding to device pixels.
    return area.getSmallestIntegerContainer().expanded (1);
}

juce::Rectangle<int> ZoneWave::markerBounds (float p) const
{
    const auto plot = this->plot();
    const float s = plot.s;
    if (p < 0.0f || ! rv::isPaintableScale (s))
        return {};
    const float x = plot.xAt (juce::jlimit (0.0f, 1.0f, p));
    // Half of the 4 s glow, and never below half a unit, so the strip keeps some width at small
    // scales.
    const float half = juce::jmax (2.0f * s, 0.5f);
    return juce::Rectangle<float>::leftTopRightBottom (x - half, 0.0f, x + half, (float) getHeight()).getSmallestIntegerContainer().expanded (1);
}

juce::Rectangle<int> ZoneWave::edgeBounds (float a, float b) const
{
    const auto plot = this->plot();
    const float s = plot.s;
    // With an unusable scale the strip can't be worked out, so the whole view is repainted.
    if (! rv::isPaintableScale (s))
        return getLocalBounds();
    const float xa = plot.xAt (juce::jlimit (0.0f, 1.0f, a)), xb = plot.xAt (juce::jlimit (0.0f, 1.0f, b));
    // The handle's circle is 6 s wide, its marker's glow 4 s.
    const float half = juce::jmax (3.0f * s, 0.5f);
    // Spans from the old edge to the new one, since the zone's border crosses everything between
    // them. For a move from 0.2 to 0.3 that is this tenth of the plot plus half a handle on either
    // side.
    return juce::Rectangle<float>::leftTopRightBottom (juce::jmin (xa, xb) - half, 0.0f, juce::jmax (xa, xb) + half, (float) getHeight())
        .getSmallestIntegerContainer()
        .expanded (1);
}

// Returns the shared arc member, which the next call overwrites, so the caller has to use it at
// once. The path is empty when either end is outside 0 to 1.
const juce::Path& ZoneWave::trailArc (const Trail& trail)
{
    arc.clear();
    const auto plot = this->plot();
    if (! (trail.from >= 0.0f && trail.from <= 1.0f && trail.to >= 0.0f && trail.to <= 1.0f) || ! rv::isPaintableScale (plot.s))
        return arc;

    const float xf = plot.xAt (trail.from), xt = plot.xAt (trail.to);
    const float y = plot.arcY();
    const float d = plot.sink (xf, xt);
    arc.startNewSubPath (xf, y);
    // A quadratic curve reaches half of its control point's depth, hence the 2 d: with d = 10 the
    // control point lies 20 below the ends and the curve's middle 10 below, the depth trailBounds
    // counts on.
    arc.quadraticTo ((xf + xt) / 2.0f, y + 2.0f * d, xt, y);
    return arc;
}

void ZoneWave::paint (juce::Graphics& g)
{
    // Before the first tick: what the view would show now (the tick then repaints it all).
    if (! shown.taken)
        take (shown);
    if (shown.empty)
    {
        paintEmptyState (g);
        return;
    }
    paintWave (g, rangeShown() ? std::optional (std::pair (shown.start, shown.end)) : std::nullopt);
    paintTrails (g);
}

// Finds the trail's cached outlines, or rebuilds the stroke that has gone unused the longest. The
// alpha is no part of the key, so a sample trail keeps its outlines while it fades; a live trail
// shifts with each tick and gets new ones.
ZoneWave::TrailStroke& ZoneWave::strokeOf (const Trail& trail, float pixelScale)
{
    const float s = unit(), w = (float) getWidth(), h = (float) getHeight();
    TrailStroke* spare = nullptr;
    for (auto& stroke : strokes)
    {
        if (stroke.from == trail.from && stroke.to == trail.to && stroke.unit == s && stroke.width == w && stroke.height == h
            && stroke.pixelScale == pixelScale)
        {
            stroke.lastPaint = paintCount;
            return stroke;
        }
        // A stroke already used in this paint is never taken over, as another trail may still
        // share it.
        if (stroke.lastPaint != paintCount && (spare == nullptr || stroke.lastPaint < spare->lastPaint))
            spare = &stroke;
    }
    // At most maxTrails trails are painted, so one of the maxTrails strokes is always spare.
    jassert (spare != nullptr);
    auto& stroke = *spare;
    stroke.from = trail.from;
    stroke.to = trail.to;
    stroke.unit = s;
    stroke.width = w;
    stroke.height = h;
    stroke.pixelScale = pixelScale;
    stroke.lastPaint = paintCount;
    const auto& path = trailArc (trail);
    stroke.glow.clear();
    stroke.core.clear();
    // The kept coverage belongs to the old outlines and has to go with them.
    stroke.glowFill.reset();
    stroke.coreFill.reset();
    // Without an arc both outlines stay empty, and only the marker shows.
    if (! path.isEmpty())
    {
        rv::scope::strokeOutline (stroke.glow, path, juce::PathStrokeType (3.0f * s), pixelScale);
        rv::scope::strokeOutline (stroke.core, path, juce::PathStrokeType (juce::jmax (s, 0.8f)), pixelScale);
    }
    return stroke;
}

void ZoneWave::paintTrails (juce::Graphics& g)
{
    const auto plot = this->plot();
    const float s = plot.s;
    if (! rv::isPaintableScale (s))
        return;

    // Starts a new round for strokeOf: strokes stamped with an earlier count become free for
    // reuse.
    ++paintCount;
    const float pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    for (const auto& trail : trails)
    {
        if (! (trail.to >= 0.0f && trail.to <= 1.0f))
            continue;
        const float xt = plot.xAt (trail.to);
        // Falls from 1 for a new trail to 0 at trailLife. Halfway, at 0.5, the glow has alpha
        // 0.09, the core 0.375 and the marker 0.4.
        const float v = 1.0f - trail.age / trailLife;
        // At the end of its life a trail's every alpha, its marker line's (0.8 v) the largest,
        // rounds to 0, and blending alpha 0 leaves every pixel as it was.
        if (trailColour.withAlpha (0.8f * v).getAlpha() == 0)
            continue;
        auto& stroke = strokeOf (trail, pixelScale);
        // What strokePath does, with the outlines and their coverage kept.
        g.setColour (trailColour.withAlpha (0.18f * v));
        stroke.glowFill.fill (g, stroke.glow);
        g.setColour (trailColour.withAlpha (0.75f * v));
        stroke.coreFill.fill (g, stroke.core);
        rv::scope::drawMarker (g, xt, plot.markerTop(), plot.markerBottom(), trailColour, s, 0.8f * v);
    }
}

void ZoneWave::paintEmptyState (juce::Graphics& g)
{
    const auto plot = this->plot();
    const float s = plot.s;
    if (! rv::isPaintableScale (s))
        return;

    rv::paintScopeBackground (g, getLocalBounds().toFloat(), s);

    const float x0 = plot.x0, y0 = plot.y0;
    const float iw = plot.width, ih = plot.height;
    const float cy = y0 + ih / 2.0f;
    const juce::String message = shown.loading ? "Loading..." : "Drop a sample here or click to load";

    g.setColour (rv::palette::text.withAlpha ((juce::uint8) 0x0F));
    // Seven lines at the eighths of the width, leaving out the two borders.
    for (int i = 1; i <= 7; ++i)
        g.fillRect (juce::Rectangle<float> (x0 + (float) i * iw / 8.0f, y0 + 6.0f * s, juce::jmax (0.5f * s, 1.0f), ih - 12.0f * s));
    g.setColour (rv::palette::text.withAlpha ((juce::uint8) 0x14));
    g.fillRect (juce::Rectangle<float> (x0 + 6.0f * s, cy, iw - 12.0f * s, juce::jmax (0.75f * s, 1.0f)));

    const auto font = rv::makeFont (rv::regularTypeface(), 13.0f * s, juce::Font::plain);
    // The text gives way on a narrow plot, and drawText then ends it with an ellipsis.
    const float tw = juce::jmin (font.getStringWidthFloat (message), iw - 42.0f * s);
    // Centres icon and text as one block: with s = 1, a width of 400 and text of 200, it starts 87
    // from the plot's left.
    const float left = x0 + iw / 2.0f - (26.0f * s + tw) / 2.0f;

    g.setColour (juce::Colour (0xFF0D1013u));
    // Two patches of plain ground under the icon and the text, so that the grid lines don't run
    // through them.
    g.fillRect (juce::Rectangle<float> (left - 4.0f * s, cy - 11.0f * s, 22.4f * s, 22.0f * s));
    g.fillRect (juce::Rectangle<float> (left + 18.4f * s, cy - 9.0f * s, tw + 8.0f * s, 18.0f * s));

    const float line = juce::jmax (s, 1.0f);
    g.setColour (juce::Colour (0xBFE1C7A8u));
    g.drawRoundedRectangle (left, cy - 9.0f * s, 14.4f * s, 18.0f * s, 2.0f * s, line);
    iconWave.clear();
    for (int k = 0; k <= 8; ++k)
    {
        const float x = left + (0.18f + 0.64f * (float) k / 8.0f) * 14.4f * s;
        // One sine turn in nine points, 2.88 s high to either side and inset by 18 % of the icon's
        // width at both ends.
        const float y = cy + std::sin (6.28f * (float) k / 8.0f) * 18.0f * s * 0.16f;
        if (k == 0)
            iconWave.startNewSubPath (x, y);
        else
            iconWave.lineTo (x, y);
    }
    g.strokePath (iconWave, juce::PathStrokeType (line));

    const juce::Rectangle<float> textBox (left + 22.4f * s, cy - 10.0f * s, tw + 2.0f, 20.0f * s);
    // On a very narrow plot the text width can turn negative, so the box is checked before
    // drawing.
    if (rv::isPaintable (textBox))
    {
        g.setColour (juce::Colour (0xFFDFCCB4u));
        g.setFont (font);
        g.drawText (message, textBox, juce::Justification::centredLeft, true);
    }
}

void ZoneWave::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        if (onMenu != nullptr)
            onMenu();
        return;
    }
    // What the user clicked on: the invitation or the wave.
    if (! shown.taken)
        take (shown);
    if (shown.empty)
    {
        if (onClick != nullptr)
            onClick();
        return;
    }

    const float p = positionAt (e.position.x);
    const float start = startParameter.getValue(), end = endParameter.getValue();
    draggingZone = false;
    const auto plot = this->plot();
    // Ten scaled units as a fraction of the plot. At a width of 500 and s = 1 that is 0.02, so a
    // zone from 0.2 to 0.6 is grabbed as a whole between 0.22 and 0.58. Nearer the edges, or in a
    // zone narrower than two margins, the base class takes the click.
    const float margin = 10.0f * plot.s / juce::jmax (plot.width, 1.0f);
    if (start + margin < p && p < end - margin)
    {
        draggingZone = true;
        grabOffset = p - start;
        zoneLength = end - start;
        // Both parameters move in this drag, so both gestures open here and are closed in mouseUp.
        startParameter.beginChangeGesture();
        endParameter.beginChangeGesture();
        return;
    }
    rv::scope::Wave::mouseDown (e);
}

void ZoneWave::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingZone)
    {
        const float q = positionAt (e.position.x) - grabOffset;
        // Clamps the start alone, so the zone stops at the ends and keeps its length. A zone from
        // 0.2 to 0.6 grabbed at 0.3 and dragged to 0.9 asks for 0.8, gets 0.6 and ends at 1.
        const float start = q < 0.0f ? 0.0f : juce::jmin (q, 1.0f - zoneLength);
        source.setRange (start, start + zoneLength);
        repaint();
    }
    else
        rv::scope::Wave::mouseDrag (e);
    // The zone the drag left is what the view shows from now on.
    take (next);
    update (nullptr);
}

void ZoneWave::mouseUp (const juce::MouseEvent& e)
{
    // Single-handle drags and plain clicks were started by the base class, which finishes them
    // too.
    if (! draggingZone)
    {
        rv::scope::Wave::mouseUp (e);
        return;
    }
    startParameter.endChangeGesture();
    endParameter.endChangeGesture();
    draggingZone = false;
}

bool ZoneWave::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One acceptable file is enough, even among others that aren't.
    return std::any_of (files.begin(), files.end(), [] (const juce::String& path) { return ombrel::isAcceptableAudioFile (path); });
}

void ZoneWave::filesDropped (const juce::StringArray& files, int, int)
{
    for (const auto& path : files)
        if (ombrel::isAcceptableAudioFile (path))
        {
            processor.loadSampleFile (juce::File (path), true);
            // Only the first acceptable file is loaded; the rest of the drop is ignored.
            return;
        }
}
} // namespace vantrel
