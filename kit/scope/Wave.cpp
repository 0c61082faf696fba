/*
 * Draws a waveform as lanes of peak bars with markers, a playhead and a draggable range, pulling
 * the data for all of these from the callbacks of its source. A paint reads the lane count, peaks
 * and markers, keeping the last two in member buffers, then paints the lanes directly when a
 * playhead shows and otherwise draws them through layers keyed by what they depend on. The drawing
 * methods share those buffers, so paintWave has to fill framePeaks before paintLanes runs. A press
 * near an end of the range starts a drag, which writes the new range back through the source.
 */
#include "kit/scope/Wave.h"

#include "kit/PaintGuards.h"
#include "kit/PaintHelpers.h"

#include <cmath>

namespace rv::scope
{
namespace
{
const juce::Colour playheadColour { 0xFFE6A56Eu };
const juce::Colour rangeColour { 0xFF79A8B8u };
const juce::Colour separatorColour { 0xFFF3E7D8u };
const juce::Colour waveHighlight { 0xFFF3E7D8u };

// A lane asks for about one peak per unit; this bounds it when the unit is tiny.
constexpr int mostPeaks = 8192;

float clamp01 (float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; // NaN gives 0
}

bool isFinite (float v)
{
    return std::isfinite (v);
}
} // namespace

void drawMarker (juce::Graphics& g, float x, float top, float bottom, juce::Colour colour, float width, float alpha)
{
    if (! isFinite (x) || ! isFinite (top) || ! isFinite (bottom) || ! isFinite (width))
        return;
    g.setColour (colour.withAlpha (0.2f * alpha));
    g.fillRect (juce::Rectangle<float> (x - 2.0f * width, top, 4.0f * width, bottom - top));
    g.setColour (colour.brighter (0.35f).withAlpha (alpha));
    // The line keeps its left edge at x - width / 2 even when widened to a pixel: a width of 0.5
    // covers x - 0.25 to x + 0.75.
    g.fillRect (juce::Rectangle<float> (x - width / 2.0f, top, juce::jmax (width, 1.0f), bottom - top));
}

Wave::Wave (WaveSource sourceToUse) : source (std::move (sourceToUse)) {}

Wave::Wave (WaveSource sourceToUse, Clock clockToUse) : rv::AnimatedComponent (std::move (clockToUse)), source (std::move (sourceToUse)) {}

float Wave::unit() const
{
    return scale > 0.0f ? scale : (float) getHeight() / 48.0f;
}

int Wave::mostLanes() const
{
    // One lane per pixel of the plot at most: a narrower lane cannot show.
    const float W = plot().width;
    // The upper bound keeps the conversion to int in range, and a NaN width fails the comparison
    // and gives one lane.
    return W >= 1.0f ? (int) juce::jmin (W, 16777216.0f) : 1;
}

int Wave::drawnLanes() const
{
    return juce::jlimit (1, mostLanes(), source.laneCount != nullptr ? source.laneCount() : 1);
}

size_t Wave::mostFramePeaks() const
{
    // laneAt divides by the unit, so the scale is checked before it is called.
    if (! isPaintableScale (unit()))
        return 0;
    size_t peaks = 0;
    // The total does not simply fall as lanes get narrower, because each lane asks for at least 2
    // peaks. With a plot 100 pixels wide and a unit of 1, one lane asks for 96 peaks but 100 lanes
    // ask for 200, so every count is tried.
    for (int lanes = 1, most = mostLanes(); lanes <= most; ++lanes)
        peaks = juce::jmax (peaks, (size_t) lanes * (size_t) laneAt (0, lanes).peaks);
    return peaks;
}

void Wave::resized()
{
    const auto peaks = mostFramePeaks();
    // Reserving here lets paintWave resize and copy these buffers without allocating, as long as
    // the unit has not changed since.
    framePeaks.reserve (peaks);
    layerPeaks.reserve (peaks);
    // Overlapping columns are split into a few rectangles each.
    markerColumns.ensureStorageAllocated (64);
}

bool Wave::rangeShown() const
{
    return source.range != nullptr && (source.rangeEditable == nullptr || source.rangeEditable());
}

Wave::Plot Wave::plot() const
{
    // A 300 x 96 view with no scale set has a unit of 2, so the border is 6 pixels and the plot
    // 288 x 84. A view smaller than its border gets a plot of size 0, never a negative one.
    Plot p;
    p.s = unit();
    p.x0 = p.y0 = 3.0f * p.s;
    p.width = juce::jmax (0.0f, (float) getWidth() - 6.0f * p.s);
    p.height = juce::jmax (0.0f, (float) getHeight() - 6.0f * p.s);
    return p;
}

// Splits the plot into equal shares and insets each by 2 units on both sides. With x0 = 3, a plot
// width of 200, a unit of 1 and 2 lanes, lane 1 starts at 3 + 100 + 2 = 105 and is 96 wide. The
// peak count does not depend on the lane index; paintWave relies on that for its offsets. The unit
// must be above 0.
Wave::Lane Wave::laneAt (int lane, int lanes) const
{
    const auto p = plot();
    Lane l {};
    l.s = p.s;
    l.x0 = p.x0;
    l.y0 = p.y0;
    l.plotWidth = p.width;
    l.plotHeight = p.height;
    const float L = l.plotWidth / (float) juce::jmax (1, lanes);
    l.width = juce::jmax (0.0f, L - 4.0f * l.s);
    l.left = l.x0 + (float) lane * L + 2.0f * l.s;
    l.middle = l.y0 + l.plotHeight / 2.0f;
    l.peaks = juce::jlimit (2, mostPeaks, juce::roundToInt (l.width / l.s));
    return l;
}

const juce::RectangleList<float>& Wave::buildBars (const Lane& lane, const float* values)
{
    bars.clear();
    const float s = lane.s, xs = lane.left, w = lane.width, H = lane.plotHeight, ym = lane.middle;
    const int n = lane.peaks;
    // Bars start 2 units apart, at least 2 pixels, and are 1 unit wide, at least 1 pixel. They
    // stay apart even after their left edges are floored, so nothing needs merging.
    const float step = juce::jmax (2.0f * s, 2.0f);
    for (float x = xs; x < xs + w; x += step)
    {
        const int index = juce::jlimit (0, n - 1, (int) ((x - xs) / juce::jmax (w, 1.0f) * (float) n));
        const float a = clamp01 (values[(size_t) index]) * H * 0.46f;
        // A peak of 1 reaches 0.46 of the plot height above and below the middle; a silent one
        // still leaves a bar one unit high.
        bars.addWithoutMerging ({ std::floor (x), ym - juce::jmax (a, s / 2.0f), juce::jmax (s, 1.0f), juce::jmax (2.0f * a, s) });
    }
    return bars;
}

const juce::RectangleList<float>& Wave::barsInClip (juce::Graphics& g, const juce::RectangleList<float>& all)
{
    // A bar touches only the pixels it covers, so the bars the clip misses change nothing.
    clippedBars.clear();
    // One test of the overall bounds spares the test of each bar when the clip misses the whole
    // lane.
    if (! g.clipRegionIntersects (all.getBounds().getSmallestIntegerContainer()))
        return clippedBars;
    for (const auto& bar : all)
        if (g.clipRegionIntersects (bar.getSmallestIntegerContainer()))
            clippedBars.addWithoutMerging (bar);
    return clippedBars;
}

const juce::RectangleList<float>& Wave::laneBars (int lane, int lanes)
{
    bars.clear();
    if (! isPaintableScale (unit()))
        return bars;

    const auto l = laneAt (lane, lanes);
    peakBuffer.resize ((size_t) l.peaks, 0.0f);
    if (source.peaks == nullptr)
        return bars;
    // Uses its own buffer, so framePeaks keeps the values of the last paint; the bars list is
    // shared with painting and is overwritten.
    source.peaks (lane, peakBuffer.data(), l.peaks);
    return buildBars (l, peakBuffer.data());
}

const std::vector<float>& Wave::currentMarkers()
{
    markerBuffer.clear();
    if (source.markers != nullptr)
        source.markers (markerBuffer);
    return markerBuffer;
}

void Wave::paint (juce::Graphics& g)
{
    // The range is read once per paint, so the layer's key and the range drawn agree.
    paintWave (g, rangeShown() ? std::optional (source.range()) : std::nullopt);
}

void Wave::paintPlayhead (juce::Graphics& g, const Lane& lane)
{
    // The position is relative to the active lane's width, whereas markers and the range are
    // placed across the whole plot.
    drawMarker (g, source.playhead() * lane.width + lane.left, lane.y0, lane.y0 + lane.plotHeight, playheadColour, lane.s, 1.0f);
}

void Wave::paintLanes (juce::Graphics& g, int lanes, int active, bool withPlayhead)
{
    const float s = unit();
    paintScopeBackground (g, getLocalBounds().toFloat(), s);

    for (int k = 0; k < lanes; ++k)
    {
        const auto lane = laneAt (k, lanes);
        const float xs = lane.left, w = lane.width, ym = lane.middle, y0 = lane.y0, H = lane.plotHeight;
        if (source.peaks != nullptr)
        {
            // With no active lane (a negative index) all lanes show at full strength; otherwise
            // the others are dimmed.
            const float f = (k == active || active < 0) ? 1.0f : 0.55f;
            juce::ColourGradient fill (colour.withAlpha (0.35f * f), 0.0f, y0, colour.withAlpha (0.35f * f), 0.0f, y0 + H, false);
            fill.addColour (0.32, colour.withAlpha (0.8f * f));
            fill.addColour (0.5, colour.interpolatedWith (waveHighlight, 0.45f).withAlpha (0.95f * f));
            fill.addColour (0.68, colour.withAlpha (0.8f * f));
            g.setGradientFill (fill);
            g.fillRectList (barsInClip (g, buildBars (lane, framePeaks.data() + (size_t) k * (size_t) lane.peaks)));

            g.setColour (colour.withAlpha (0.1f * f));
            g.fillRect (juce::Rectangle<float> (xs, ym - s / 2.0f, w, juce::jmax (s / 2.0f, 1.0f)));
        }

        if (k > 0)
        {
            g.setColour (separatorColour.withAlpha ((juce::uint8) 0x1A));
            // The lane starts 2 units inside its share, so going back 2 units puts the line on the
            // boundary between the two lanes.
            g.fillRect (juce::Rectangle<float> (xs - 2.0f * s, y0 + 4.0f * s, juce::jmax (s / 2.0f, 1.0f), H - 8.0f * s));
        }

        if (withPlayhead && k == active)
            paintPlayhead (g, lane);
    }
}

void Wave::paintWave (juce::Graphics& g, std::optional<std::pair<float, float>> range)
{
    const float s = unit();
    if (! isPaintableScale (s))
        return;

    const int lanes = drawnLanes();
    const int active = source.activeLane != nullptr ? source.activeLane() : -1;
    // A reference to the member buffer: calling currentMarkers again before the markers are
    // painted would refill it.
    const auto& markers = currentMarkers();

    // Every lane's peaks, lane after lane: the lanes all ask for the same count.
    const int perLane = laneAt (0, lanes).peaks;
    framePeaks.resize ((size_t) lanes * (size_t) perLane, 0.0f);
    if (source.peaks != nullptr)
        for (int k = 0; k < lanes; ++k)
            source.peaks (k, framePeaks.data() + (size_t) k * (size_t) perLane, perLane);

    // A playhead lies between the lanes' layers, so a view that shows one is painted directly.
    if (0 <= active && active < lanes && source.playhead != nullptr)
        paintLanes (g, lanes, active, true);
    else
    {
        // The generation stands for the peaks in the key, so the key stays small. A change of size
        // counts as a difference, and so does a NaN peak on every paint, since NaN never equals
        // itself.
        if (framePeaks != layerPeaks)
        {
            layerPeaks = framePeaks;
            ++peakGeneration;
        }
        const LanesKey key { lanes, active, colour.getARGB(), s, source.peaks != nullptr, peakGeneration };
        // A false result means nothing was painted, so the plain path below can draw everything
        // from the start.
        if (range && paintOverRangeLayer (g, key, lanes, active, markers, *range))
            return;
        layer.draw (g, (float) getWidth(), (float) getHeight(), key, [this, lanes, active] (juce::Graphics& l) { paintLanes (l, lanes, active, false); });
    }

    paintMarkers (g, markers);
    if (range)
        paintRange (g, *range);
}

void Wave::paintMarkers (juce::Graphics& g, const std::vector<float>& markers)
{
    const auto plot = this->plot();
    for (const float p : markers)
        drawMarker (g, plot.xAt (clamp01 (p)), plot.y0, plot.y0 + plot.height, playheadColour, plot.s, 1.0f);
}

bool Wave::paintOverRangeLayer (juce::Graphics& g, const LanesKey& key, int lanes, int active, const std::vector<float>& markers,
                                std::pair<float, float> range)
{
    // Clip rectangles then lie on whole device pixels, so the two parts neither overlap nor leave a gap.
    const auto device = DevicePixels::of (g);
    const auto whole = DevicePixels::isExactlyWhole;
    if (! device || ! whole (device->sx) || ! whole (device->sy) || ! whole (device->tx) || ! whole (device->ty))
        return false;

    const auto plot = this->plot();
    // A marker's glow is 4 s wide, its line at least a pixel.
    const float half = juce::jmax (2.0f * plot.s, 0.5f);
    // With a unit of 1, a marker at x = 50.3 spans 48.3 to 52.3, which rounds out to 48 to 53 and
    // widens to 47 to 54. The list splits overlapping columns, so no area is held twice.
    markerColumns.clear();
    for (const float p : markers)
    {
        const float x = plot.xAt (clamp01 (p));
        markerColumns.add (juce::Rectangle<float>::leftTopRightBottom (x - half, plot.y0, x + half, plot.y0 + plot.height)
                               .getSmallestIntegerContainer()
                               .expanded (1));
    }

    repaintColumnsCutBy (g, *device);

    const float w = (float) getWidth(), h = (float) getHeight();
    {
        juce::Graphics::ScopedSaveState saved (g);
        for (const auto& column : markerColumns)
            g.excludeClipRegion (column);
        // The range is part of this key only, so dragging it leaves the key of the lanes' own
        // layer unchanged.
        if (! g.getInternalContext().isClipEmpty())
            rangeLayer.draw (g, w, h, { key, range.first, range.second }, [this, lanes, active, range] (juce::Graphics& both) {
                paintLanes (both, lanes, active, false);
                paintRange (both, range);
            });
    }
    if (markerColumns.isEmpty())
        return true;
    juce::Graphics::ScopedSaveState saved (g);
    // The clip is now the complement of the first part. Inside it the order is lanes, markers,
    // range, as in paintWave, so the range's tint and handles lie over the markers.
    if (g.reduceClipRegion (markerColumns))
    {
        layer.draw (g, w, h, key, [this, lanes, active] (juce::Graphics& lanesLayer) { paintLanes (lanesLayer, lanes, active, false); });
        paintMarkers (g, markers);
        paintRange (g, range);
    }
    return true;
}

void Wave::repaintColumnsCutBy (juce::Graphics& g, const DevicePixels& device)
{
    // The columns are painted straight over the lanes' layer, and the software renderer fills a
    // path that crosses the clip's right edge a level short in the clip's last column (the lanes'
    // translucent corners, the handles): a clip that ends within the columns leaves pixels that a
    // full paint does not. So a paint that reaches only part of them asks for all of them again.
    const auto* clip = clipRectangles (g);
    if (clip == nullptr)
        return;
    const auto target = softwareRendererState (g)->image.getBounds();
    bool touched = false, whole = true;
    for (const auto& column : markerColumns)
    {
        // Columns are cut to the view and the target image first, so parts that could not be
        // painted anyway do not count as missing.
        const auto pixels = device.toDevice (column.getIntersection (getLocalBounds()).toFloat()).toNearestInt().getIntersection (target);
        if (pixels.isEmpty())
            continue;
        touched = touched || clip->intersectsRectangle (pixels);
        whole = whole && clip->containsRectangle (pixels);
    }
    // Asked for once in a row: a clip that can never hold them all (an opaque sibling over them)
    // does not keep the view repainting.
    const bool cut = touched && ! whole;
    if (cut && ! askedForColumns)
        for (const auto& column : markerColumns)
            repaint (column);
    // Three cut paints in a row ask, skip and ask again; a paint that is not cut clears the flag.
    askedForColumns = cut && ! askedForColumns;
}

void Wave::paintRange (juce::Graphics& g, std::pair<float, float> range)
{
    const auto plot = this->plot();
    const float s = plot.s, y0 = plot.y0, H = plot.height;
    const auto [start, end] = range;
    const float a = plot.xAt (clamp01 (start)), b = plot.xAt (clamp01 (end));
    g.setColour (rangeColour.withAlpha ((juce::uint8) 0x14));
    // An end before the start gives a fill of width 0, but both handles are still drawn.
    g.fillRect (juce::Rectangle<float> (a, y0, juce::jmax (b - a, 0.0f), H));
    g.setColour (rangeColour.withAlpha ((juce::uint8) 0xCC));
    g.fillRect (juce::Rectangle<float> (a, y0, juce::jmax (b - a, 0.0f), juce::jmax (s, 1.0f)));
    for (const float e : { a, b })
    {
        drawMarker (g, e, y0, y0 + H, rangeColour, s, 0.7f);
        g.setColour (rangeColour.brighter (0.35f).withAlpha (0.7f));
        // The handle reaches 3 units to each side, which the plot's border leaves room for at
        // positions 0 and 1.
        g.fillEllipse (e - 3.0f * s, y0 - s, 6.0f * s, 6.0f * s);
    }
}

void Wave::mouseDown (const juce::MouseEvent& e)
{
    // Cleared first, so that a press away from both ends leaves mouseDrag and mouseUp with nothing
    // to do.
    dragHandle = -1;
    if (source.setRange == nullptr || ! rangeShown())
        return;

    const auto p = plot();
    const float x = e.position.x;
    const auto [start, end] = source.range();
    const float dEnd = std::abs (x - p.xAt (end));
    const float dStart = std::abs (x - p.xAt (start));
    // Within 10 units of the nearer end counts as a hit. The negated form also turns away a NaN
    // distance.
    if (! (juce::jmin (dEnd, dStart) <= 10.0f * p.s))
        return;

    dragHandle = dEnd < dStart ? 1 : 0;
    if (source.beginRangeDrag != nullptr)
        source.beginRangeDrag (dragHandle);
    // The press itself moves the handle to the pointer, after beginRangeDrag and before any
    // further movement.
    mouseDrag (e);
}

void Wave::mouseDrag (const juce::MouseEvent& e)
{
    if (dragHandle < 0 || source.range == nullptr || source.setRange == nullptr)
        return;

    const auto area = plot();
    const float p = clamp01 ((e.position.x - area.x0) / juce::jmax (area.width, 1.0f));
    // The range is read afresh from the source on each move, and the end not being dragged is the
    // limit. With a range of 0.2 to 0.6, dragging the end to 0.1 leaves it at 0.2, and dragging
    // the start to 0.8 leaves it at 0.6.
    auto [start, end] = source.range();
    if (dragHandle == 1)
        end = juce::jmax (start, p);
    else
        start = juce::jmin (end, p);
    source.setRange (start, end);
    repaint();
}

void Wave::mouseUp (const juce::MouseEvent&)
{
    // Only a press that took a handle reports an end, matching the beginRangeDrag call in
    // mouseDown.
    if (dragHandle >= 0 && source.endRangeDrag != nullptr)
        source.endRangeDrag (dragHandle);
    dragHandle = -1;
}
} // namespace rv::scope
