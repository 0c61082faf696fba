// The help-text table: one sentence per parameter, per effect.
#include "framework/HelpText.h"

#include <map>

namespace ombrel
{
namespace
{
using Rows = std::map<juce::String, juce::String>;

// Keyed by effect, then by parameter id. Both levels compare juce::String keys case-sensitively.
const std::map<juce::String, Rows>& helpTable()
{
    // Built on the first call, which C++ makes safe between threads, and const afterwards, so
    // lookups need no lock and pointers to its texts stay valid.
    static const std::map<juce::String, Rows> table {
        { "Vantrel",
          {
              { "source", "Play a loaded sample or the live input" },
              { "start", "Start of the region the playhead can jump in" },
              { "end", "End of the region the playhead can jump in" },
              { "pitch", "Pitch shift in semitones" },
              { "rate", "Rhythm of the gate, synced to the host" },
              { "length", "How long each gate step stays open" },
              { "attack", "Fade-in of each gate step" },
              { "release", "Fade-out of each gate step" },
              { "octchance", "Chance that a step plays an octave up or down" },
              { "octrange", "How far the octave jumps can go" },
              { "manual", "Trigger the steps from MIDI notes instead of the clock" },
              { "fmode", "Filter type" },
              { "cutoff", "Filter cutoff frequency" },
              { "reso", "Filter resonance" },
              { "l1sync", "Lock LFO 1 to the host tempo" },
              { "l1rate", "Speed of LFO 1" },
              { "l1div", "Speed of LFO 1 as a note value" },
              { "l1depth", "How much LFO 1 moves the cutoff" },
              { "l1shape", "Waveform of LFO 1" },
              { "l2sync", "Lock LFO 2 to the host tempo" },
              { "l2rate", "Speed of LFO 2" },
              { "l2div", "Speed of LFO 2 as a note value" },
              { "l2depth", "How much LFO 2 moves the amplitude" },
              { "l2shape", "Waveform of LFO 2" },
              { "dtime", "Delay time as a note value" },
              { "dfb", "Delay feedback" },
              { "dmix", "Amount of delay" },
              { "rsize", "Size of the reverb space" },
              { "rdecay", "Length of the reverb tail" },
              { "rmix", "Amount of reverb" },
              { "volume", "Output volume" },
              { "jump", "Chance that a step jumps to a new position" },
              { "reverse", "Chance that a step plays backwards" },
              { "xfade", "Crossfade between steps to avoid clicks" },
              { "keytrack", "Transpose with the played MIDI note" },
              { "freerun", "Keep running without MIDI notes" },
              { "history", "How many seconds of live input are kept" },
              { "mix", "Balance between the live input and the processed signal" },
          } },
    };
    return table;
}
} // namespace

// Tries the exact id first, then the longest row id that ends paramID. For example "x_l1rate" has
// no row of its own but ends with both "rate" and "l1rate"; the six-character id beats the
// four-character one, so the LFO text is returned and not the gate text.
juce::String helpText (const juce::String& effect, const juce::String& paramID)
{
    const auto& table = helpTable();
    const auto entry = table.find (effect);
    if (entry == table.end())
        return {};

    const auto& rows = entry->second;
    // An exact match would also win the suffix search below, being the longest possible ending;
    // returning here skips the scan and also serves ids of a single character.
    if (const auto row = rows.find (paramID); row != rows.end())
        return row->second;

    const juce::String* best = nullptr;
    int bestLength = 0;
    for (const auto& [id, text] : rows)
    {
        const int length = id.length();
        // The minimum length keeps an empty or one-character id from matching almost anything. Two
        // different ids of equal length cannot both end the same text, so ties don't arise and the
        // map's order has no effect on the result.
        if (length >= 2 && length > bestLength && paramID.endsWith (id))
        {
            best = &text;
            bestLength = length;
        }
    }
    // An unknown effect and an unknown parameter both give an empty string, so callers can't tell
    // them apart.
    return best != nullptr ? *best : juce::String();
}
} // namespace ombrel
