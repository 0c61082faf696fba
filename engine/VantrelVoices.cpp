/*
 * Places the playheads of a set of sample voices and of one live voice that reads back a history
 * of the input. Note messages and clock steps open a voice's gate and may send it to a random spot
 * in the zone. The jump functions turn a 0..1 draw into a position, then hard-start or crossfade
 * the heads. What a step draws stays in clock, so a voice that starts mid-step can join the
 * others. Octave and direction must be set before a jump, because the jump computes its rate from
 * them.
 */
#include "engine/VantrelProcessor.h"
#include "engine/ValueClamps.h"
#include "framework/Xorshift.h"

#include <cmath>

namespace vantrel
{
juce::uint32 VantrelProcessor::nextRawRandom() noexcept
{
    return ombrel::xorshift32 (randomState);
}

float VantrelProcessor::nextRandom() noexcept
{
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result lies in [0, 1)
    // and never rounds up to 1. The highest draw gives 16777215 / 16777216.
    return (float) (nextRawRandom() >> 8) * (1.0f / 16777216.0f);
}

int VantrelProcessor::randomOctaveShift() noexcept
{
    // As a draw can be 0 but not 1, a chance of 0 never shifts and a chance of 1 always does.
    if (settings.octaveChance <= nextRandom())
        return 0;
    // The remainder gives 1..octaveRange: a range of 3 yields 1, 2 or 3 octaves. octaveRange must
    // not be 0 here, since a remainder by 0 is undefined.
    const int m = 1 + (int) (nextRawRandom() % (juce::uint32) settings.octaveRange);
    return nextRandom() < 0.5f ? -m : m;
}

double VantrelProcessor::randomDirection() noexcept
{
    return settings.reverseChance > nextRandom() ? -1.0 : 1.0;
}

//==============================================================================
int VantrelProcessor::allocateVoice (int note) const noexcept
{
    // A repeated key takes its own voice again instead of a second one. The free-run voice is
    // passed over because its note 60 is only a placeholder that a real key could match.
    for (int i = 0; i < numVoices; ++i)
        if (voices[(size_t) i].active && voices[(size_t) i].note == note && ! voices[(size_t) i].freeRun)
            return i;

    for (int i = 0; i < numVoices; ++i)
        if (! voices[(size_t) i].active)
            return i;

    // With every voice in use the lowest stamp loses; stamps grow with each note-on and each
    // free-run start.
    int oldest = 0;
    for (int i = 1; i < numVoices; ++i)
        if (voices[(size_t) i].stamp < voices[(size_t) oldest].stamp)
            oldest = i;
    return oldest;
}

double VantrelProcessor::voiceRate (const Voice& v) const noexcept
{
    const double k = settings.keyTrack && ! v.freeRun ? (double) (v.note - 60) : 0.0;
    const double ratio = currentSample != nullptr ? currentSample->sampleRate / sampleRate : 1.0;
    // Semitones become a frequency ratio, then the sample's own rate is matched to the output.
    // Note 72 with no pitch offset, octave 1 and a 44100 Hz sample at 48000 Hz gives 2 x 0.91875 =
    // 1.8375.
    const double r = std::pow (2.0, (k + settings.pitch) / 12.0) * v.octave * ratio;
    // The limits apply to the magnitude; the sign comes last so that a reversed voice is not
    // clamped to the lower bound.
    return clampOrLow (r, 1.0 / 64.0, 16.0) * v.direction;
}

double VantrelProcessor::liveVoiceRate() const noexcept
{
    // Only manual mode lets the last key transpose the live voice; in step mode it stays at the
    // pitch setting.
    const double k = settings.manual && settings.keyTrack ? (double) (lastNote - 60) : 0.0;
    const double r = std::pow (2.0, (k + settings.pitch) / 12.0) * liveVoice.octave;
    return clampOrLow (r, 1.0 / 16.0, 8.0) * liveVoice.direction;
}

void VantrelProcessor::liveZone (double& newest, double& oldest) const noexcept
{
    liveZone (history.written, newest, oldest);
}

void VantrelProcessor::liveZone (juce::int64 writtenCount, double& newest, double& oldest) const noexcept
{
    // Positions here are delays, so the zone is mirrored: its end is the newest point and its
    // start the oldest. A history length of 1000 with a zone of 0.2..0.6 gives delays of 400..800.
    newest = juce::jmax ((1.0 - settings.zoneEnd) * settings.historyLength, 4.0);
    // The oldest delay is bounded by what has been written so far as well as by the buffer size.
    const double written = (double) juce::jmin ((juce::int64) (history.size() - 16), writtenCount);
    oldest = juce::jmin (written - 4.0, (1.0 - settings.zoneStart) * settings.historyLength);
    // While little has been recorded the zone collapses to one point instead of turning inside
    // out.
    if (oldest < newest)
        oldest = newest;
}

namespace
{
/** The crossfade length: at least 8 samples, else the wanted length capped at c. */
double crossfadeLengthFor (double c, double xfadeSamples) noexcept
{
    return c < 8.0 ? 8.0 : juce::jmin (juce::jmax (xfadeSamples, 8.0), c);
}

/** A "Gate Length" of 99.5 % or more keeps the gate open from step to step. */
bool gateStaysOpen (const BlockSettings& s) noexcept
{
    return s.gateFraction >= 0.995;
}

/** The gate a step opens, in samples. */
double stepGate (const BlockSettings& s) noexcept
{
    return gateStaysOpen (s) ? Voice::openEnded : juce::jmax (s.gateFraction * s.stepLength, 1.0);
}

/** What is left of the current step's gate at stepPhase; 0 or less once it has passed. */
double restOfStepGate (const BlockSettings& s, double stepPhase) noexcept
{
    // With a step of 1000 samples and a fraction of 0.5, a phase of 300 leaves 200, while a phase
    // of 600 gives -100, a gate that is already shut.
    return gateStaysOpen (s) ? Voice::openEnded : s.gateFraction * s.stepLength - stepPhase;
}
} // namespace

void VantrelProcessor::updateRates() noexcept
{
    if (currentSample != nullptr)
    {
        const double frames = (double) currentSample->buffer.getNumSamples();
        for (auto& v : voices)
        {
            if (! v.active)
                continue;
            const double r = voiceRate (v);
            // Only the current head follows a rate change; heads that are fading out keep the rate
            // they had.
            if (auto* head = v.heads.currentActive())
                head->rate = r;
            // The fade may take at most a quarter of the time the head needs to cross the zone. A
            // zone of 10000 frames at rate 2 lasts 5000 output samples, which caps the fade at
            // 1250.
            const double c = juce::jmax ((settings.zoneEnd - settings.zoneStart) * frames, 4.0) * 0.25 / std::abs (r);
            v.crossfadeLength = crossfadeLengthFor (c, settings.xfadeSamples);
            v.fadeStep = (float) (1.0 / v.crossfadeLength);
        }
    }

    const double r = liveVoiceRate();
    if (auto* head = liveVoice.heads.currentActive())
        head->rate = r;
    // A live head's delay changes by 1 - rate per sample. At rate 1 it stands still and never
    // crosses the zone, so there is no crossing time to cap the fade with, and the division would
    // be by zero.
    if (std::abs (1.0 - r) > 1e-6)
    {
        double newest = 0.0, oldest = 0.0;
        liveZone (newest, oldest);
        const double c = juce::jmax (oldest - newest, 4.0) * 0.25 / std::abs (1.0 - r);
        liveVoice.crossfadeLength = crossfadeLengthFor (c, settings.xfadeSamples);
    }
    else
    {
        liveVoice.crossfadeLength = settings.xfadeSamples;
    }
    liveVoice.fadeStep = (float) (1.0 / liveVoice.crossfadeLength);
}

//==============================================================================
void VantrelProcessor::jumpVoice (int index, Voice& v, float u, bool hardStart) noexcept
{
    if (currentSample == nullptr || sampleFrames < 4)
        return;

    const double frames = (double) sampleFrames;
    const double s = frames * settings.zoneStart;
    const double e = frames * settings.zoneEnd;
    // A draw of 0.5 in a zone of 0.25..0.75 over 1000 frames lands on frame 500. The result stays
    // at least one frame before the zone's end, or at its start when the zone is narrower than a
    // frame.
    double p = s + (e - s) * u;
    if (p < s)
        p = s;
    else
        p = juce::jmin (juce::jmax (e - 1.0, s), p);

    const double r = voiceRate (v);
    const auto* head = v.heads.currentActive();
    // Read before the heads change, since afterwards the current head is the new one. -1 reports
    // that no head was playing.
    const double from = head != nullptr ? head->position / frames : -1.0;

    // A voice that is silent or has no playing head has nothing to fade from, so it starts at full
    // head gain.
    if (hardStart || v.level <= 0.0001f || ! v.heads.anyActive())
        v.heads.startAt (p, r);
    else
        v.heads.crossfadeTo (p, r);

    display.jumps.push ({ (juce::int32) index, (float) from, (float) (p / frames) });
}

void VantrelProcessor::jumpLiveVoice (float u) noexcept
{
    double newest = 0.0, oldest = 0.0;
    liveZone (newest, oldest);

    // The draw runs from the zone's start, the oldest input, to its end. With a history length of
    // 1000 and the full zone, 0.25 becomes a delay of 750.
    double d = (1.0 - (settings.zoneStart + (settings.zoneEnd - settings.zoneStart) * u)) * settings.historyLength;
    if (d < newest)
        d = newest;
    else
        d = juce::jmin (oldest, d);

    const double r = liveVoiceRate();
    const auto* head = liveVoice.heads.currentActive();
    // Turns the delay back into a 0..1 place with the newest input at 1, the same scale that
    // settings.zoneStart and zoneEnd use.
    const double from = head != nullptr ? 1.0 - head->position / settings.historyLength : -1.0;

    if (liveVoice.level <= 0.0001f || ! liveVoice.heads.anyActive())
        liveVoice.heads.startAt (d, r);
    else
        liveVoice.heads.crossfadeTo (d, r);

    display.jumps.push ({ (juce::int32) liveHead, (float) from, (float) (1.0 - d / settings.historyLength) });
}

void VantrelProcessor::triggerStep() noexcept
{
    // In manual mode the note-ons open the gates and make the jumps, so clock steps do nothing.
    if (settings.manual)
        return;

    clock.triggerCount += 1;

    const double g = stepGate (settings);

    // One decision and one set of draws serve all voices, so they jump to the same relative place
    // together.
    const bool jumped = settings.jumpChance > nextRandom();
    if (jumped)
    {
        clock.stepJump = nextRandom();
        clock.stepOctave = std::pow (2.0, (double) randomOctaveShift());
        clock.stepDirection = randomDirection();
    }

    for (int i = 0; i < numVoices; ++i)
    {
        auto& v = voices[(size_t) i];
        if (! v.active || ! v.isSounding())
            continue;
        v.gateRemaining = g;
        v.gateOpen = true;
        // A voice without a playing head has to be placed even when this step did not jump; it
        // then takes the values of the last jump.
        if (jumped || ! v.heads.anyActive())
        {
            v.octave = clock.stepOctave;
            v.direction = clock.stepDirection;
            jumpVoice (i, v, clock.stepJump, false);
        }
    }

    liveVoice.gateRemaining = g;
    liveVoice.gateOpen = true;
    if (jumped || ! liveVoice.heads.anyActive())
    {
        liveVoice.octave = clock.stepOctave;
        liveVoice.direction = clock.stepDirection;
        jumpLiveVoice (clock.stepJump);
    }
}

void VantrelProcessor::restartVoicesForNewSample() noexcept
{
    for (int i = 0; i < numVoices; ++i)
    {
        auto& v = voices[(size_t) i];
        // The old positions count frames of the previous sample, so the heads are dropped rather
        // than crossfaded.
        v.heads.clear();
        v.level = 0.0f;
        if (v.active && currentSample != nullptr)
            jumpVoice (i, v, nextRandom(), true);
    }
}

void VantrelProcessor::updateFreeRunVoice() noexcept
{
    const bool wanted = ! settings.live && settings.freeRun && ! settings.manual && currentSample != nullptr;

    // Only the flag is cleared. A voice that a key or the pedal still holds goes on sounding.
    if (! wanted)
    {
        for (auto& v : voices)
            if (v.active)
                v.freeRun = false;
        return;
    }

    // One free-run voice is enough, so repeated calls leave a running one alone.
    for (const auto& v : voices)
        if (v.active && v.freeRun)
            return;

    // No voice carries note -1, so this finds an idle voice or else the oldest.
    const int i = allocateVoice (-1);
    auto& v = voices[(size_t) i];
    // The reset also clears the heads and the level of a voice that was taken over.
    v = Voice {};
    v.active = true;
    v.freeRun = true;
    v.note = 60;
    v.velocity = 0.8f;
    v.stamp = ++voiceStamp;
    v.gateRemaining = restOfStepGate (settings, clock.stepPhase);
    v.gateOpen = v.gateRemaining > 0.0;
    v.octave = clock.stepOctave;
    v.direction = clock.stepDirection;
    jumpVoice (i, v, clock.stepJump, true);
}

//==============================================================================
void VantrelProcessor::handleMidi (const juce::MidiMessage& m) noexcept
{
    const auto* data = m.getRawData();
    const int size = m.getRawDataSize();
    if (size < 1)
        return;

    const int status = data[0] & 0xF0;
    const int d1 = size > 1 ? data[1] : 0;
    const int d2 = size > 2 ? data[2] : 0;

    // A note-on with velocity 0 is a note-off in MIDI and falls through to the release branch.
    if (status == 0x90 && size >= 3 && d2 > 0)
    {
        const float velocity = (float) d2 / 127.0f;

        if (! settings.live)
        {
            const int i = allocateVoice (d1);
            auto& v = voices[(size_t) i];
            // Heads and level are left as they are, so a voice taken over while audible crossfades
            // to its new place.
            v.active = true;
            v.held = true;
            v.sustained = false;
            v.freeRun = false;
            v.note = d1;
            v.velocity = velocity;
            v.stamp = ++voiceStamp;

            if (settings.manual)
            {
                clock.triggerCount += 1;
                v.gateRemaining = Voice::openEnded;
                v.gateOpen = true;
                // Without a jump the playing heads run on from where they are, and the key only
                // reopens the gate.
                if (! (settings.jumpChance > nextRandom()) && v.heads.anyActive())
                    return;
                v.octave = std::pow (2.0, (double) randomOctaveShift());
                v.direction = randomDirection();
                jumpVoice (i, v, nextRandom(), false);
                return;
            }

            bool otherSounding = false;
            for (int j = 0; j < numVoices; ++j)
                if (j != i && voices[(size_t) j].active && voices[(size_t) j].isSounding())
                    otherSounding = true;

            // A step grid is already running, so the new voice takes over its position and the
            // rest of the current gate.
            if (settings.hostPlaying || otherSounding)
            {
                v.gateRemaining = restOfStepGate (settings, clock.stepPhase);
                v.gateOpen = v.gateRemaining > 0.0;
                v.octave = clock.stepOctave;
                v.direction = clock.stepDirection;
                jumpVoice (i, v, clock.stepJump, ! v.heads.anyActive());
            }
            else
            {
                // Nothing else is running, so the key starts a step of its own. held is already
                // set above, which lets triggerStep count this voice as sounding.
                clock.stepCounter += 1;
                clock.stepPhase = 0.0;
                clock.stepPending = false;
                triggerStep();
            }
            return;
        }

        const int n = juce::jmin (d1, 127);
        // A second note-on for a key that is already down must not raise heldCount again, as one
        // note-off would not bring it back to 0.
        if (! noteHeld[(size_t) n])
        {
            noteHeld[(size_t) n] = true;
            heldCount += 1;
        }
        lastNote = n;
        liveVoice.velocity = velocity;

        if (settings.manual)
        {
            clock.triggerCount += 1;
            liveVoice.gateRemaining = Voice::openEnded;
            liveVoice.sustained = false;
            liveVoice.gateOpen = true;
            if (! (settings.jumpChance > nextRandom()) && liveVoice.heads.anyActive())
                return;
            liveVoice.octave = std::pow (2.0, (double) randomOctaveShift());
            liveVoice.direction = randomDirection();
            jumpLiveVoice (nextRandom());
        }
        return;
    }

    if ((status == 0x80 || status == 0x90) && size >= 3)
    {
        // Runs in live mode too, so a key pressed before the switch to live still releases its
        // sample voice.
        for (auto& v : voices)
            if (v.active && v.held && ! v.freeRun && v.note == d1)
            {
                v.held = false;
                v.sustained = sustainPedal;
            }

        // Folded like the note-on, so a malformed note number above 127 cannot stay down.
        const int n = juce::jmin (d1, 127);
        if (noteHeld[(size_t) n])
        {
            noteHeld[(size_t) n] = false;
            heldCount -= 1;
            // The live voice is handed to the pedal only when the last key is up.
            if (heldCount < 1)
            {
                heldCount = 0;
                liveVoice.sustained = sustainPedal;
            }
        }
        return;
    }

    if (status == 0xB0 && size >= 3)
    {
        // Controller 64 is the sustain pedal; values from 64 up mean down.
        if (d1 == 64)
        {
            if (d2 >= 64)
            {
                sustainPedal = true;
            }
            else
            {
                sustainPedal = false;
                for (auto& v : voices)
                    v.sustained = false;
                liveVoice.sustained = false;
            }
        }
        else if (d1 == 123 || d1 == 120)
        {
            // Controllers 120 (all sound off) and 123 (all notes off) are treated alike: every
            // reason to sound is withdrawn, but heads and active flags are not touched.
            for (auto& v : voices)
            {
                v.held = false;
                v.sustained = false;
                v.freeRun = false;
            }
            noteHeld.fill (false);
            heldCount = 0;
            liveVoice.sustained = false;
            sustainPedal = false;
        }
    }
}
} // namespace vantrel
