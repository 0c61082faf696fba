#include "engine/Divisions.h"
#include "engine/EngineRamps.h"
#include "engine/FloorToInt.h"
#include "engine/StereoCubic.h"
#include "engine/ValueClamps.h"
#include "engine/VantrelProcessor.h"

#include <cmath>

#include <emmintrin.h>

namespace vantrel
{
namespace
{
/** Moves level one step towards target, never past it. */
void moveLevel (float& level, float target, float up, float down) noexcept
{
    if (target > level)
        level = juce::jmin (level + up, target);
    else if (target < level)
        level = juce::jmax (level - down, target);
}

void countDownGate (Voice& v) noexcept
{
    if (v.gateRemaining < Voice::openEnded)
    {
        v.gateRemaining -= 1.0;
        if (v.gateRemaining <= 0.0)
            v.gateOpen = false;
    }
}
} // namespace

void VantrelProcessor::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const int n = buffer.getNumSamples();

    // A host that processes before preparing gets silence: nothing is sized yet.
    if (history.left.buffer.empty())
    {
        buffer.clear();
        midi.clear();
        return;
    }

    blockLeft = buffer.getWritePointer (0);
    blockRight = buffer.getWritePointer (1);

    currentSample = sampleHolder.beginBlock();
    readParameters();

    if (currentSample != previousSample)
    {
        previousSample = currentSample;
        restartVoicesForNewSample();
    }

    updateFreeRunVoice();
    updateRates();

    int t = 0;
    for (const auto event : midi)
    {
        const int p = juce::jlimit (0, n, event.samplePosition);
        if (p > t)
        {
            renderSegment (t, p - t);
            t = p;
        }

        // Channel messages are at most three bytes; longer events (sysex) are ignored, and
        // building a message from them would allocate.
        if (event.numBytes >= 1 && event.numBytes <= 3)
            handleMidi (juce::MidiMessage (event.data, event.numBytes, 0.0));
    }
    if (t < n)
        renderSegment (t, n - t);

    midi.clear();
    publishDisplay();
}

void VantrelProcessor::readParameters() noexcept
{
    const auto position = getHostPosition();
    settings.hostPlaying = position.playing;

    loadValues();

    settings.live = value (param::source) > 0.5f;
    settings.manual = value (param::manual) > 0.5f;
    settings.keyTrack = value (param::keytrack) > 0.5f;
    settings.freeRun = value (param::freerun) > 0.5f;

    double s = clampOrLow (value (param::start) * 0.01, 0.0, 1.0);
    double e = clampOrLow (value (param::end) * 0.01, 0.0, 1.0);
    if (s > e)
        std::swap (s, e);
    if (e - s < 0.002)
    {
        settings.zoneEnd = juce::jmin (s + 0.002, 1.0);
        settings.zoneStart = settings.zoneEnd - 0.002;
    }
    else
    {
        settings.zoneStart = s;
        settings.zoneEnd = e;
    }

    settings.pitch = value (param::pitch);
    const double q = stepDivisions()[(size_t) choiceIndex (value (param::rate), 16)].quarterNotes;
    const double samplesPerQuarter = 60.0 / position.bpm * sampleRate;
    settings.stepLength = atLeast (q * samplesPerQuarter, 16.0);

    settings.gateFraction = value (param::length) * 0.01;
    settings.attackStep = 1.0f / atLeast ((float) (value (param::attack) * 0.001 * sampleRate), 1.0f);
    settings.releaseStep = 1.0f / atLeast ((float) (value (param::release) * 0.001 * sampleRate), 1.0f);
    settings.octaveChance = value (param::octchance) * 0.01f;
    settings.octaveRange = value (param::octrange) > 0.5f ? 2 : 1;
    settings.jumpChance = value (param::jump) * 0.01f;
    settings.reverseChance = value (param::reverse) * 0.01f;
    settings.xfadeSamples = atLeast (value (param::xfade) * 0.001 * sampleRate, 8.0);
    settings.historyLength = clampOrLow ((double) value (param::history), 0.5, 20.0) * sampleRate;

    display.stepsPerBar.store (4.0 / q, std::memory_order_relaxed);

    if (position.playing)
    {
        const double x = position.ppq / q;
        const double c = juce::jlimit (-9.0e18, 9.0e18, std::floor (x + 1e-7));
        const auto step = (juce::int64) c;
        if (! clock.wasPlaying || step != clock.stepCounter)
        {
            clock.stepCounter = step;
            clock.stepPending = true;
        }
        clock.stepPhase = juce::jmax (x - c, 0.0) * settings.stepLength;
    }
    clock.wasPlaying = position.playing;

    auto targets = rampTargets();
    targets.cutoff = clampOrLow (targets.cutoff, 20.0f, 20000.0f);
    ramps.setTargets (targets);

    effects.update (effectSettings(), position, samplesPerQuarter);

    if (settings.manual != lastManual)
    {
        if (settings.manual)
        {
            for (auto& v : voices)
                if (v.active)
                {
                    v.gateOpen = v.isSounding();
                    v.gateRemaining = Voice::openEnded;
                }
            liveVoice.gateRemaining = Voice::openEnded;
            liveVoice.gateOpen = heldCount > 0;
        }
        lastManual = settings.manual;
    }

    // This block's sample length and the zone in frames of it, shared by every voice.
    sampleFrames = currentSample != nullptr ? currentSample->buffer.getNumSamples() : 0;
    if (sampleFrames >= 4)
    {
        zoneFirst = juce::jlimit (0, sampleFrames - 4, (int) (sampleFrames * settings.zoneStart));
        const int b = (int) (sampleFrames * settings.zoneEnd);
        zoneEndFrame = b >= zoneFirst + 4 ? juce::jmin (sampleFrames, b) : zoneFirst + 4;
    }
}

void VantrelProcessor::advanceClock() noexcept
{
    if (clock.stepPending)
    {
        clock.stepPending = false;
        triggerStep();
    }
    else if (clock.stepPhase >= settings.stepLength - 0.0001)
    {
        clock.stepPhase -= settings.stepLength;
        if (clock.stepPhase >= settings.stepLength)
            clock.stepPhase = 0.0;
        clock.stepCounter += 1;
        triggerStep();
    }
}

int VantrelProcessor::framesUntilNextStep (int maxFrames) noexcept
{
    // The phase moves on by one per sample; the run ends before the sample on which the clock
    // steps. While phase + maxFrames is exact, so is every phase + k below it, and the k
    // additions of 1 give phase + k: the step is found by arithmetic. Otherwise the additions
    // are repeated as they happen sample by sample.
    const double due = settings.stepLength - 0.0001;
    const double phase = clock.stepPhase;
    const double last = phase + (double) maxFrames;
    int n = 1;
    if (last - phase == (double) maxFrames && last - (double) maxFrames == phase)
    {
        const double gap = std::ceil (due - phase);
        n = gap >= (double) maxFrames ? maxFrames : juce::jmax (1, (int) gap);
        while (n > 1 && phase + (double) (n - 1) >= due)
            --n;
        while (n < maxFrames && ! (phase + (double) n >= due))
            ++n;
        clock.stepPhase = phase + (double) n;
        return n;
    }

    double p = phase + 1.0;
    for (; n < maxFrames && ! (p >= due); ++n)
        p += 1.0;
    clock.stepPhase = p;
    return n;
}

void VantrelProcessor::renderSegment (int start, int count) noexcept
{
    // Voices start only between segments (MIDI, free-run upkeep), so a segment that begins with
    // none active renders none.
    bool anyVoice = false;
    for (const auto& v : voices)
        anyVoice = anyVoice || v.active;

    // Runs of at most maxChunk samples, each starting on a sample where the clock may step and
    // holding no other step.
    for (int i = start; i < start + count;)
    {
        advanceClock();
        const int n = framesUntilNextStep (juce::jmin (start + count - i, maxChunk));
        renderChunk (i, n, anyVoice);
        i += n;
    }
}

void VantrelProcessor::scanInput (const float* inL, const float* inR, int n) noexcept
{
    // Each window's minimum starts at +0 and only falls, its maximum only rises, and a NaN never
    // replaces either (x < m is false); so the order in which a window's samples are compared
    // does not matter, and four lanes compare at once.
    for (int k = 0; k < n;)
    {
        const int run = juce::jmin (n - k, inputScope.interval - inputScope.count);
        const __m128 half = _mm_set1_ps (0.5f);
        __m128 low = _mm_set1_ps (inputScope.minimum);
        __m128 high = _mm_set1_ps (inputScope.maximum);
        int j = 0;
        for (; j + 4 <= run; j += 4)
        {
            const __m128 mid = _mm_mul_ps (_mm_add_ps (_mm_loadu_ps (inL + k + j), _mm_loadu_ps (inR + k + j)), half);
            low = _mm_min_ps (mid, low);   // mid < low ? mid : low
            high = _mm_max_ps (mid, high); // mid > high ? mid : high
        }
        alignas (16) float lows[4], highs[4];
        _mm_store_ps (lows, low);
        _mm_store_ps (highs, high);
        for (int lane = 0; lane < 4; ++lane)
        {
            inputScope.minimum = juce::jmin (inputScope.minimum, lows[lane]);
            inputScope.maximum = juce::jmax (inputScope.maximum, highs[lane]);
        }
        for (; j < run; ++j)
        {
            const float mid = (inL[k + j] + inR[k + j]) * 0.5f;
            inputScope.minimum = juce::jmin (inputScope.minimum, mid);
            inputScope.maximum = juce::jmax (inputScope.maximum, mid);
        }

        k += run;
        inputScope.count += run;
        if (inputScope.count >= inputScope.interval)
        {
            const int w = display.scopeWriteIndex.load (std::memory_order_relaxed);
            display.scopeLow[(size_t) w].store (inputScope.minimum, std::memory_order_relaxed);
            display.scopeHigh[(size_t) w].store (inputScope.maximum, std::memory_order_relaxed);
            display.scopeWriteIndex.store ((w + 1) % DisplayState::scopeSize, std::memory_order_relaxed);
            inputScope.minimum = 0.0f;
            inputScope.maximum = 0.0f;
            inputScope.count = 0;
        }
    }
}

void VantrelProcessor::renderChunk (int start, int n, bool anyVoice) noexcept
{
    float* const inL = blockLeft + start;
    float* const inR = blockRight + start;
    auto& c = chunk;

    // The history takes the whole run before the live voice reads any of it. Its reads stay at
    // least 3 samples behind the newest input and never reach further back than the zone's
    // oldest edge (at most 20 s, the ring holds at least 21 s) plus a crossfade's travel, so no
    // read meets a sample written ahead of its time. (A head moves back by at most 9 samples a
    // sample, at rate -8.)
    jassert (liveVoice.heads.maxPosition() + 9.0 * n <= (double) (history.size() - n - 3));
    history.write (inL, inR, n);
    scanInput (inL, inR, n);

    const auto source = nextValues (ramps.source, c.source, n);
    nextValues (ramps.liveMix, c.liveMix, n);
    std::fill (c.left, c.left + n, 0.0f);
    std::fill (c.right, c.right + n, 0.0f);

    // Runs of samples on which the same voice stages are on: the sample voices while the source
    // ramp is below 0.9999, the live voice while it is above 0.0001.
    for (int a = 0; a < n;)
    {
        const bool sampleOn = c.source[a] < 0.9999f && anyVoice;
        const bool liveOn = c.source[a] > 0.0001f;
        int b = source.settled ? n : a + 1;
        while (b < n && (c.source[b] < 0.9999f && anyVoice) == sampleOn && (c.source[b] > 0.0001f) == liveOn)
            ++b;

        if (sampleOn)
        {
            renderSampleVoices (a, b - a);
            for (int k = a; k < b; ++k)
            {
                c.left[k] *= 1.0f - c.source[k];
                c.right[k] *= 1.0f - c.source[k];
            }
        }

        if (liveOn)
        {
            renderLiveVoice (a, b - a);
            for (int k = a; k < b; ++k)
            {
                const float s = c.source[k];
                const float h = c.liveMix[k];
                c.left[k] += voiceRun.gain[k] * voiceRun.left[k] * s * h;
                c.right[k] += voiceRun.gain[k] * voiceRun.right[k] * s * h;
            }
        }
        a = b;
    }

    effects.process (c.left, c.right, n, ramps);

    nextValues (ramps.volume, c.volume, n);
    for (int k = 0; k < n; ++k)
    {
        const float s = c.source[k];
        const float h = c.liveMix[k];
        const float v = c.volume[k];
        inL[k] = v * (inL[k] * s * (1.0f - h) + c.left[k]);
        inR[k] = v * (inR[k] * s * (1.0f - h) + c.right[k]);
    }

    history.written += n;
}

//==============================================================================
void VantrelProcessor::renderSampleVoices (int first, int count) noexcept
{
    // Voice by voice in two passes: first the scalar chains that decide where each head reads
    // (they never depend on the audio), then the reads themselves, four samples at a time. Each
    // sample's sums are formed in the same order as voice by voice on each sample: heads in
    // index order, then voices in index order. A sum that starts at +0 is never -0, so adding
    // +0 for a head or voice that does not sound leaves it as it is.
    const bool readable = currentSample != nullptr && sampleFrames >= 4;
    const int end = first + count;
    auto& run = voiceRun;

    for (auto& v : voices)
    {
        if (! v.active)
            continue;

        planVoice (v, first, count, readable);
        if (readable)
        {
            readHeads (currentSample->buffer.getReadPointer (0) + zoneFirst,
                       currentSample->buffer.getReadPointer (1) + zoneFirst, zoneEndFrame - zoneFirst, first, count,
                       zoneFirst, sampleFrames);
        }
        else
        {
            std::fill (run.left + first, run.left + end, 0.0f);
            std::fill (run.right + first, run.right + end, 0.0f);
        }

        for (int k = first; k < end; ++k)
        {
            chunk.left[k] += run.gain[k] * run.left[k];
            chunk.right[k] += run.gain[k] * run.right[k];
        }
    }
}

void VantrelProcessor::planVoice (Voice& v, int first, int count, bool readable) noexcept
{
    auto& run = voiceRun;
    const int last = first + count;
    for (auto& taps : run.heads)
        std::fill (taps.read + first, taps.read + last, 0);

    // The voice's own chain first: level, gate, gain. Whether its heads read on a sample depends
    // on it and on whether any head is active, which no sample of the run changes: the head
    // that follows the voice fades towards 1 and never stops by itself, and only the voice's
    // end clears its heads (on a sample where it no longer reads).
    const bool headsActive = v.heads.anyActive();
    bool ended = false;
    const float target = v.gateOpen && v.isSounding() ? 1.0f : 0.0f;
    const bool gateHolds = v.gateRemaining >= Voice::openEnded || v.gateRemaining - (double) count > 0.0;
    if (v.active && v.level == target && gateHolds && (v.isSounding() || v.level > 0.0f))
    {
        // At rest at its target, with a gate that does not close within the run (nor a voice that
        // ends), the level and the gain stay as they are. Counting a gate of more than `count`
        // samples down by one is exact on every step, so it moves by count at once.
        std::fill (run.reading + first, run.reading + last, readable && v.level > 0.0f && headsActive);
        std::fill (run.gain + first, run.gain + last, (v.velocity * 0.75f + 0.25f) * v.level * 0.7f);
        if (v.gateRemaining < Voice::openEnded)
            v.gateRemaining -= (double) count;
    }
    else
    {
        // The chain on a copy the compiler can keep in registers.
        Voice voice = v;
        for (int k = first; k < last; ++k)
        {
            if (! voice.active)
            {
                run.reading[k] = false;
                run.gain[k] = 0.0f;
                continue;
            }

            moveLevel (voice.level, voice.gateOpen && voice.isSounding() ? 1.0f : 0.0f, settings.attackStep, settings.releaseStep);
            run.reading[k] = readable && voice.level > 0.0f && headsActive;

            countDownGate (voice);

            if (! voice.isSounding() && voice.level <= 0.0f)
            {
                voice.active = false;
                ended = true;
            }

            run.gain[k] = (voice.velocity * 0.75f + 0.25f) * voice.level * 0.7f;
        }
        v.active = voice.active;
        v.level = voice.level;
        v.gateOpen = voice.gateOpen;
        v.gateRemaining = voice.gateRemaining;
    }

    // Then the heads, each on its own between the loop crossfades: the current head's chain
    // finds the sample on which the next one is due, the others (every one of them fading out)
    // follow up to that sample, and the crossfade happens there, after every head's fade, as on
    // that sample before.
    if (readable && headsActive)
    {
        for (int k = first; k < last;)
        {
            const int current = v.heads.current;
            auto* c = v.heads.currentActive();
            bool due = false;
            const int stop = c != nullptr ? planHead (v, *c, run, current, k, last, due) : last;
            for (int n = 0; n < HeadSet::numHeads; ++n)
                if (n != current || c == nullptr)
                    planFadingHead (v, v.heads.heads[(size_t) n], run, n, k, stop);

            if (due)
                v.heads.crossfadeTo (c->rate > 0.0 ? zoneFirst : zoneEndFrame - 1, c->rate);
            k = stop;
        }
    }

    if (ended)
        v.heads.clear();
}

int VantrelProcessor::planHead (const Voice& v, Head& head, VoiceRun& run, int slot, int from, int to, bool& crossfadeDue) noexcept
{
    auto& taps = run.heads[slot];
    const int a = zoneFirst;
    const int end = zoneEndFrame;
    const double span = (double) (end - a);
    const double lookAhead = v.crossfadeLength;
    const float fadeStep = v.fadeStep;

    // A copy the compiler can keep in registers while the taps are stored.
    Head h = head;
    int k = from;
    for (; k < to; ++k)
    {
        if (! run.reading[k])
            continue;
        if (! h.active)
            break;

        const auto tap = zoneTap (h.position, a, end);
        taps.index[k] = tap.index;
        taps.fraction[k] = tap.fraction;
        taps.gain[k] = h.gain;
        taps.read[k] = VoiceRun::zoneRead;

        h.position += h.rate;
        if (h.position >= end || h.position < a)
        {
            double y = std::fmod (h.position - a, span);
            if (y < 0.0)
                y += span;
            h.position = a + y;
        }

        h.advanceFade (fadeStep);

        const double p = h.position + h.rate * lookAhead;
        if ((h.rate > 0.0 && p >= end) || (h.rate < 0.0 && p < a))
        {
            crossfadeDue = true;
            head = h;
            return k + 1;
        }
    }
    head = h;
    return to;
}

void VantrelProcessor::planFadingHead (const Voice& v, Head& head, VoiceRun& run, int slot, int from, int to) noexcept
{
    if (! head.active)
        return;

    // Every head but the current one fades out (crossfadeTo). It starts fading where the current
    // head was, inside the sample, and plays on over the zone's edges. Where it would leave the
    // sample, [0, frames), before its fade ends, it fades faster: down to 0 by its last read
    // inside. That step, gain x |rate| / room, stays the same from run to run as both shrink.
    // A head that has stopped or left the sample is inactive.
    jassert (head.targetGain == 0.0f);
    auto& taps = run.heads[slot];
    const int a = zoneFirst;
    const double frames = (double) sampleFrames;
    const double room = head.rate > 0.0 ? frames - head.position : head.position; // frames it may travel
    float step = v.fadeStep;
    if ((double) head.gain * std::abs (head.rate) > (double) step * room)
        step = room > 0.0 ? (float) ((double) head.gain * std::abs (head.rate) / room) : 1.0f;

    // The tap as zoneTap finds it inside the zone (position - a is exact), from the sample's
    // start so that it holds outside the zone too.
    Head h = head;
    for (int k = from; k < to; ++k)
    {
        if (! run.reading[k])
            continue;

        const int i = (int) h.position;
        taps.index[k] = i - a;
        taps.fraction[k] = (float) (h.position - (double) i);
        taps.gain[k] = h.gain;
        taps.read[k] = VoiceRun::sampleRead;

        h.position += h.rate;
        h.gain = juce::jmax (h.gain - step, 0.0f);
        if (h.gain <= 0.0f || ! (h.position >= 0.0 && h.position < frames))
        {
            h.active = false;
            break;
        }
    }
    head = h;
}

void VantrelProcessor::readHeads (const float* dataL, const float* dataR, int m, int first, int count, int zoneOffset,
                                   int frames) noexcept
{
    auto& run = voiceRun;
    const int end = first + count;

    std::fill (run.left + first, run.left + end, 0.0f);
    std::fill (run.right + first, run.right + end, 0.0f);

    const auto readOne = [&] (const VoiceRun::Taps& taps, int k) {
        if (taps.read[k] == 0)
            return;
        const float w = equalPowerWeight (taps.gain[k]);
        if (taps.read[k] == VoiceRun::sampleRead)
        {
            // readCubic over the whole sample: its taps wrap at the sample's ends.
            const int i = zoneOffset + taps.index[k];
            if (i < 0 || i >= frames)
                return;
            run.left[k] += readZoneTap (dataL - zoneOffset, frames, i, taps.fraction[k]) * w;
            run.right[k] += readZoneTap (dataR - zoneOffset, frames, i, taps.fraction[k]) * w;
            return;
        }
        run.left[k] += readZoneTap (dataL, m, taps.index[k], taps.fraction[k]) * w;
        run.right[k] += readZoneTap (dataR, m, taps.index[k], taps.fraction[k]) * w;
    };

    // A run may start on any sample of the chunk: the loads are unaligned.
    for (const auto& taps : run.heads)
    {
        int k = first;
        for (; k + 4 <= end; k += 4)
        {
            const __m128i read = _mm_loadu_si128 ((const __m128i*) (taps.read + k));
            if (_mm_movemask_epi8 (read) == 0)
                continue;

            // Away from the zone's ends each sample's four taps sit side by side (insideZone), in
            // the zone as in the sample. A sample that does not read may hold any index of an
            // earlier run: at worst it sends its four to the path below, which skips it.
            const __m128i index = _mm_loadu_si128 ((const __m128i*) (taps.index + k));
            const __m128i inside = _mm_and_si128 (_mm_cmpgt_epi32 (index, _mm_setzero_si128()),
                                                  _mm_cmplt_epi32 (index, _mm_set1_epi32 (m - 2)));
            if (_mm_movemask_epi8 (inside) != 0xFFFF)
            {
                for (int j = k; j < k + 4; ++j)
                    readOne (taps, j);
                continue;
            }

            const __m128 t = _mm_loadu_ps (taps.fraction + k);
            __m128 l = catmullRom4 (dataL, taps.index + k, t);
            __m128 r = catmullRom4 (dataR, taps.index + k, t);

            // A weight of 1 (a head faded in) leaves the value as it is; a head that does not
            // read adds +0.
            const __m128 gain = _mm_loadu_ps (taps.gain + k);
            if (_mm_movemask_ps (_mm_cmpge_ps (gain, _mm_set1_ps (1.0f))) != 0xF)
            {
                const __m128 w = equalPowerWeight4 (gain);
                l = _mm_mul_ps (l, w);
                r = _mm_mul_ps (r, w);
            }
            if (_mm_movemask_epi8 (read) != 0xFFFF)
            {
                const __m128 skip = _mm_castsi128_ps (_mm_cmpeq_epi32 (read, _mm_setzero_si128()));
                l = _mm_andnot_ps (skip, l);
                r = _mm_andnot_ps (skip, r);
            }
            _mm_storeu_ps (run.left + k, _mm_add_ps (_mm_loadu_ps (run.left + k), l));
            _mm_storeu_ps (run.right + k, _mm_add_ps (_mm_loadu_ps (run.right + k), r));
        }
        for (; k < end; ++k)
            readOne (taps, k);
    }
}

void VantrelProcessor::renderLiveVoice (int first, int count) noexcept
{
    // As the sample voices: the scalar chain first, noting where each head reads, then the
    // reads (the ring wraps like a zone of its full size). Sample k of the run comes after
    // history.written + k samples of input.
    auto& v = liveVoice;
    auto& run = voiceRun;
    const int last = first + count;
    const int mask = history.mask();
    const double maxDelay = (double) (history.size() - 8);
    for (auto& taps : run.heads)
        std::fill (taps.read + first, taps.read + last, 0);

    for (int k = first; k < last; ++k)
    {
        const bool muted = settings.manual && heldCount < 1 && ! v.sustained;
        moveLevel (v.level, v.gateOpen && ! muted ? 1.0f : 0.0f, settings.attackStep, settings.releaseStep);

        if (v.level > 0.0f && v.heads.anyActive())
        {
            const juce::int64 writtenCount = history.written + k;
            double newest = 0.0, oldest = 0.0;
            liveZone (writtenCount, newest, oldest);
            const double written = (double) writtenCount;

            for (int n = 0; n < HeadSet::numHeads; ++n)
            {
                auto& h = v.heads.heads[(size_t) n];
                if (! h.active)
                    continue;
                auto& taps = run.heads[n];
                const double x = written - h.position;
                const auto i = floorToInt64 (x); // x is a sample count: |x| < 2^63
                taps.index[k] = (int) (i & (juce::int64) mask);
                taps.fraction[k] = (float) (x - (double) i);
                taps.gain[k] = h.gain;
                taps.read[k] = VoiceRun::zoneRead;
                h.position = juce::jlimit (3.0, maxDelay, h.position + 1.0 - h.rate);
            }

            v.heads.advanceFades (v.fadeStep);

            if (const auto* c = v.heads.currentActive())
            {
                const double behind = c->position;
                const double rate = c->rate;
                const double p = behind + (1.0 - rate) * v.crossfadeLength;
                if (rate > 1.0 && p < newest)
                    v.heads.crossfadeTo (oldest, rate);
                else if (rate < 1.0 && p > oldest)
                    v.heads.crossfadeTo (newest, rate);
                else if (behind < newest - 2.0 || behind > oldest + 2.0)
                    v.heads.crossfadeTo (behind < newest ? newest : juce::jmin (oldest, behind), rate);
            }
        }

        countDownGate (v);

        run.gain[k] = (settings.manual ? v.velocity * 0.75f + 0.25f : 1.0f) * v.level;
    }

    readHeads (history.left.buffer.data(), history.right.buffer.data(), history.size(), first, count);
}

//==============================================================================
void VantrelProcessor::publishDisplay() noexcept
{
    float gate = 0.0f;
    const bool showSample = ! settings.live && currentSample != nullptr && sampleFrames > 0;

    for (size_t i = 0; i < voices.size(); ++i)
    {
        const auto& v = voices[i];
        const auto* head = v.heads.currentActive();
        float shown = -1.0f;
        if (showSample && v.active && v.level > 0.0005f && head != nullptr)
        {
            shown = (float) (head->position / sampleFrames);
            gate = juce::jmax (gate, v.level);
        }
        display.headPosition[i].store (shown, std::memory_order_relaxed);
    }

    {
        const auto* head = liveVoice.heads.currentActive();
        float shown = -1.0f;
        if (settings.live && liveVoice.level > 0.0005f && head != nullptr)
        {
            shown = (float) (1.0 - head->position / settings.historyLength);
            gate = juce::jmax (gate, liveVoice.level);
        }
        display.headPosition[(size_t) liveHead].store (shown, std::memory_order_relaxed);
    }

    display.triggerCount.store (clock.triggerCount, std::memory_order_relaxed);
    display.stepIndex.store ((int) (clock.stepCounter & 0x3FFFFFFF), std::memory_order_relaxed);
    display.stepProgress.store ((float) juce::jlimit (0.0, 1.0, clock.stepPhase / settings.stepLength), std::memory_order_relaxed);
    display.gateLevel.store (gate, std::memory_order_relaxed);
    for (size_t i = 0; i < 2; ++i)
    {
        display.lfoValue[i].store (effects.lfoValue ((int) i), std::memory_order_relaxed);
        display.lfoPhase[i].store ((float) effects.lfoPhase ((int) i), std::memory_order_relaxed);
    }
}
} // namespace vantrel
