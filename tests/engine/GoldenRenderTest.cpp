// The engine's output for the nine factory programs, the heavy case and idle, under scripted MIDI
// and parameter moves, at several sample rates and block sizes, compared with reference renders
// kept in tests/data/golden-renders.txt. Any change to the signal processing that moves a sample
// by more than 1e-5 fails here.
//
// The reference holds, per render, a hash of the exact output and, for each of its chunks and
// channels, one sample and a signed sum of the chunk (both in units of 1e-7). A render matches
// when every picked sample is within 1e-5 and every chunk sum within 1e-5 per sample; the test
// prints whether it is also bit-identical to the reference.
//
// Writing the reference (only after a change that is meant to move the output):
//   JOSTREL_GOLDEN_WRITE=tests/data/golden-renders.txt build/tests/jostrel_tests --gtest_filter='Golden*'
// Dumping the raw renders (interleaved float32, one file per case) to compare two builds in full:
//   JOSTREL_GOLDEN_DUMP=/tmp/renders build/tests/jostrel_tests --gtest_filter='Golden*'

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

using namespace vantrel;
using namespace vantrel::test;

namespace
{
constexpr int chunksPerRender = 200;
constexpr double unit = 1.0e7; // stored values are multiples of 1e-7
constexpr double tolerance = 1.0e-5;

struct Move
{
    double seconds;
    const char* id;
    float value;
};

struct Note
{
    double seconds;
    int status; // 0x90 note on, 0x80 note off, 0xB0 controller
    int data1, data2;
};

enum class Load
{
    program, // the named factory program with the common MIDI script
    heavy,   // eight held notes with every effect busy
    idle     // "Init", no sample, no notes
};

struct GoldenCase
{
    const char* name;
    Load load;
    const char* program;
    double rate;
    std::vector<int> blocks; // cycled through
    bool playing;
    double seconds;
    std::vector<Move> moves;
    bool audible = true;
};

/** Live input: stereo tones with noise, silent until 0.061 s and between 0.29 s and 0.33 s. */
float liveInput (juce::int64 i, int ch, double rate)
{
    const double t = (double) i / rate;
    if (t < 0.061 || (t >= 0.29 && t < 0.33))
        return 0.0f;
    const auto n = (juce::uint32) (i * 2 + ch) * 2654435761u;
    const double noise = ((double) (n >> 8) / 16777216.0 - 0.5) * 0.2;
    return (float) (0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * (330.0 + 110.0 * ch) * t)
                    + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 1250.0 * t) + noise);
}

/** A 2 s stereo sample at 44.1 kHz: two tones, a click train and some noise. */
std::shared_ptr<ombrel::SampleData> goldenSample()
{
    return makeSample (88200, 44100.0, [] (int i, int ch) {
        const double t = i / 44100.0;
        const auto n = (juce::uint32) (i * 2 + ch + 7) * 2246822519u;
        const double clicks = std::exp (-40.0 * std::fmod (t, 0.125));
        return (float) (0.45 * std::sin (2.0 * juce::MathConstants<double>::pi * (220.0 + 55.0 * ch) * t)
                        + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 1760.0 * t) * clicks
                        + 0.1 * ((double) (n >> 8) / 16777216.0 - 0.5));
    });
}

std::vector<Note> midiScript (Load load)
{
    if (load == Load::heavy)
    {
        std::vector<Note> notes;
        for (int k = 0; k < 8; ++k)
            notes.push_back ({ 0.0, 0x90, 48 + k * 3, 100 });
        return notes;
    }
    if (load == Load::idle)
        return {};
    return { { 0.0113, 0x90, 48, 110 }, { 0.0113, 0x90, 55, 90 }, { 0.0421, 0x90, 60, 70 },
             { 0.1907, 0xB0, 64, 127 }, { 0.2533, 0x80, 48, 0 },  { 0.3011, 0xB0, 64, 0 },
             { 0.3349, 0x90, 62, 120 }, { 0.4102, 0x80, 55, 0 },  { 0.4466, 0x90, 67, 40 } };
}

const std::vector<int> mixedBlocks { 1, 7, 64, 333, 1000, 4096, 13, 8192, 2, 517 };

/** Ramps that settle and then move again, the reverb mix down to rest and back. */
const std::vector<Move> commonMoves { { 0.1503, "cutoff", 3000.0f }, { 0.2231, "volume", -6.0f },
                                      { 0.2602, "rmix", 0.0f },       { 0.3777, "rmix", 40.0f },
                                      { 0.3901, "dmix", 35.0f },      { 0.4217, "l1depth", 60.0f },
                                      { 0.4403, "fmode", 1.0f } };

std::vector<GoldenCase> goldenCases()
{
    return {
        { "GlassShards", Load::program, "Glass Shards", 48000.0, { 512 }, true, 0.5, commonMoves },
        { "TapeConfetti", Load::program, "Tape Confetti", 44100.0, mixedBlocks, false, 0.5, commonMoves },
        { "SlowKaleidoscope", Load::program, "Slow Kaleidoscope", 96000.0, { 8192 }, true, 0.5, commonMoves },
        { "PuppetStrings", Load::program, "Puppet Strings", 48000.0, mixedBlocks, false, 0.5, commonMoves },
        { "OctaveRain", Load::program, "Octave Rain", 8000.0, { 64 }, true, 0.5, commonMoves },
        { "LiveShuffle", Load::program, "Live Shuffle", 48000.0, { 1 }, false, 0.5, commonMoves },
        { "LiveStutterGate", Load::program, "Live Stutter Gate", 384000.0, { 4096 }, true, 0.5, commonMoves },
        { "LiveCathedral", Load::program, "Live Cathedral", 44100.0, mixedBlocks, true, 0.5, commonMoves },
        { "LiveKeys", Load::program, "Live Keys", 48000.0, { 256 }, false, 0.5, commonMoves },
        { "Heavy48k", Load::heavy, nullptr, 48000.0, { 512 }, false, 1.0, {} },
        { "Heavy48kMixedBlocks", Load::heavy, nullptr, 48000.0, mixedBlocks, false, 0.5, commonMoves },
        { "Heavy8k", Load::heavy, nullptr, 8000.0, { 8192 }, true, 1.0, commonMoves },
        { "Heavy384k", Load::heavy, nullptr, 384000.0, { 1000 }, false, 0.25, commonMoves },
        // The source glides to Live and back while the chord sounds: the voice stages start and
        // stop inside a run.
        { "HeavySourceGlides", Load::heavy, nullptr, 44100.0, mixedBlocks, false, 0.5,
          { { 0.1003, "source", 1.0f }, { 0.1137, "source", 0.0f }, { 0.3001, "source", 1.0f }, { 0.4002, "source", 0.0f } } },
        { "Idle", Load::idle, nullptr, 48000.0, { 512 }, false, 0.5, commonMoves, false },
        // Idle until the source turns to Live: the filter and delay start from rest mid-run.
        { "IdleThenLive", Load::idle, nullptr, 48000.0, mixedBlocks, false, 0.5,
          { { 0.1201, "dmix", 50.0f }, { 0.2001, "source", 1.0f }, { 0.3502, "l2depth", 80.0f } } },
    };
}

void setHeavy (VantrelProcessor& p)
{
    setParam (p, "rate", 16.0f); // "1/32 T"
    setParam (p, "jump", 100.0f);
    setParam (p, "xfade", 50.0f);
    setParam (p, "dmix", 50.0f);
    setParam (p, "rmix", 100.0f);
    setParam (p, "rdecay", 20.0f);
    setParam (p, "l1depth", 100.0f);
    setParam (p, "l2depth", 100.0f);
}

/** Renders a case through the processor, block by block as a host does, with blocks cut at the
    parameter moves; returns interleaved stereo. */
std::vector<float> render (const GoldenCase& c)
{
    Rig rig (c.rate);
    auto& p = *rig.proc;
    if (c.load == Load::program)
        p.setCurrentProgram (programIndex (p, c.program));
    else
        p.setCurrentProgram (0);
    if (c.load == Load::heavy)
        setHeavy (p);
    rig.prepare (c.rate, 512);
    if (c.load != Load::idle)
        p.sampleHolder.publish (goldenSample());
    rig.input = [rate = c.rate] (juce::int64 i, int ch) { return liveInput (i, ch, rate); };
    rig.head.playing = c.playing;
    rig.head.bpm = 120.0;

    const auto total = (juce::int64) (c.seconds * c.rate);
    const auto at = [&c] (double seconds) { return (juce::int64) (seconds * c.rate); };
    const auto notes = midiScript (c.load);

    std::vector<float> out;
    out.reserve ((size_t) total * 2);
    size_t nextBlock = 0, nextMove = 0, nextNote = 0;
    while (rig.position < total)
    {
        while (nextMove < c.moves.size() && at (c.moves[nextMove].seconds) <= rig.position)
        {
            setParam (p, c.moves[nextMove].id, c.moves[nextMove].value);
            ++nextMove;
        }

        auto end = juce::jmin (total, rig.position + c.blocks[nextBlock++ % c.blocks.size()]);
        if (nextMove < c.moves.size())
            end = juce::jmin (end, at (c.moves[nextMove].seconds));

        juce::MidiBuffer midi;
        for (; nextNote < notes.size() && at (notes[nextNote].seconds) < end; ++nextNote)
        {
            const auto& n = notes[nextNote];
            midi.addEvent (juce::MidiMessage ((juce::uint8) n.status, (juce::uint8) n.data1, (juce::uint8) n.data2),
                           (int) (at (n.seconds) - rig.position));
        }

        rig.head.ppq = (double) rig.position / (c.rate * 0.5); // 120 bpm
        const int n = (int) (end - rig.position);
        const auto& b = rig.block (n, &midi);
        for (int i = 0; i < n; ++i)
        {
            out.push_back (b.getSample (0, i));
            out.push_back (b.getSample (1, i));
        }
    }
    return out;
}

/** What the reference keeps of one render. */
struct Fingerprint
{
    juce::uint64 hash = 0;
    int frames = 0;
    std::vector<juce::int64> values; // per chunk: left pick, left sum, right pick, right sum
};

int chunkLength (int frames)
{
    return juce::jmax (1, frames / chunksPerRender);
}

/** The sample a chunk picks: its position moves through the chunk from one chunk to the next. */
int pickOffset (int chunk, int length)
{
    return (chunk * 37 + 11) % length;
}

/** The signed sum's sign for a frame. */
double sumSign (int frame)
{
    return ((juce::uint32) frame * 2654435761u) & 0x10000u ? -1.0 : 1.0;
}

Fingerprint fingerprint (const std::vector<float>& out)
{
    Fingerprint f;
    f.frames = (int) (out.size() / 2);
    f.hash = 14695981039346656037ull;
    for (float x : out)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &x, sizeof (bits));
        f.hash = (f.hash ^ bits) * 1099511628211ull;
    }

    const int length = chunkLength (f.frames);
    for (int chunk = 0; chunk * length + length <= f.frames; ++chunk)
        for (int ch = 0; ch < 2; ++ch)
        {
            const int first = chunk * length;
            double sum = 0.0;
            for (int i = first; i < first + length; ++i)
                sum += sumSign (i) * out[(size_t) (2 * i + ch)];
            f.values.push_back (std::llround (out[(size_t) (2 * (first + pickOffset (chunk, length)) + ch)] * unit));
            f.values.push_back (std::llround (sum * unit));
        }
    return f;
}

std::string referencePath()
{
    return std::string (JOSTREL_TEST_DATA_DIR) + "/golden-renders.txt";
}

/** The reference file: "render NAME FRAMES HASH" then one line of values per render. */
std::map<std::string, Fingerprint> readReference (const std::string& path)
{
    std::map<std::string, Fingerprint> refs;
    std::FILE* file = std::fopen (path.c_str(), "r");
    if (file == nullptr)
        return refs;

    char name[128];
    unsigned long long hash = 0;
    int frames = 0;
    while (std::fscanf (file, " render %127s %d %llx", name, &frames, &hash) == 3)
    {
        Fingerprint f;
        f.frames = frames;
        f.hash = hash;
        const int length = chunkLength (frames);
        const size_t count = (size_t) (frames / length) * 4;
        long long v = 0;
        while (f.values.size() < count && std::fscanf (file, " %lld", &v) == 1)
            f.values.push_back (v);
        refs[name] = f;
    }
    std::fclose (file);
    return refs;
}

void appendReference (const std::string& path, const std::string& name, const Fingerprint& f)
{
    std::FILE* file = std::fopen (path.c_str(), "a");
    ASSERT_NE (file, nullptr) << path;
    std::fprintf (file, "render %s %d %016llx\n", name.c_str(), f.frames, (unsigned long long) f.hash);
    for (size_t i = 0; i < f.values.size(); ++i)
        std::fprintf (file, "%lld%c", (long long) f.values[i], i % 16 == 15 || i + 1 == f.values.size() ? '\n' : ' ');
    std::fclose (file);
}

void PrintTo (const GoldenCase& c, std::ostream* os)
{
    *os << c.name;
}

class GoldenRender : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P (GoldenRender, MatchesTheReference)
{
    const auto& c = GetParam();
    const auto out = render (c);
    const auto got = fingerprint (out);

    if (const char* dump = std::getenv ("JOSTREL_GOLDEN_DUMP"))
    {
        juce::File folder (dump);
        folder.createDirectory();
        folder.getChildFile (juce::String (c.name) + ".f32").replaceWithData (out.data(), out.size() * sizeof (float));
    }

    if (const char* write = std::getenv ("JOSTREL_GOLDEN_WRITE"))
    {
        appendReference (write, c.name, got);
        return;
    }

    static const auto refs = readReference (referencePath());
    const auto it = refs.find (c.name);
    ASSERT_NE (it, refs.end()) << "no reference for " << c.name << " in " << referencePath();
    const auto& want = it->second;
    ASSERT_EQ (got.frames, want.frames);
    ASSERT_EQ (got.values.size(), want.values.size());

    const int length = chunkLength (got.frames);
    double worstPick = 0.0, worstSum = 0.0;
    int failures = 0;
    for (size_t i = 0; i < got.values.size(); ++i)
    {
        const bool isSum = i % 2 == 1;
        const double diff = std::abs ((double) (got.values[i] - want.values[i])) / unit;
        const double allowed = isSum ? tolerance * length + 1.0e-6 : tolerance;
        (isSum ? worstSum : worstPick) = std::max (isSum ? worstSum : worstPick, diff / (isSum ? length : 1));
        if (diff > allowed && failures++ < 5)
            ADD_FAILURE() << c.name << ": chunk " << i / 4 << (i % 4 < 2 ? " left " : " right ")
                          << (isSum ? "sum" : "sample") << " differs by " << diff;
    }
    EXPECT_EQ (failures, 0);

    // The reference must hear something: a render that stayed silent proves nothing.
    if (c.audible)
    {
        juce::int64 loudest = 0;
        for (size_t i = 0; i < want.values.size(); i += 2)
            loudest = std::max (loudest, std::abs (want.values[i]));
        EXPECT_GT ((double) loudest / unit, 0.01) << c.name;
    }

    std::printf ("%-20s %s (largest difference per sample: picked %.2g, chunk mean %.2g)\n", c.name,
                 got.hash == want.hash ? "bit-identical" : "within tolerance", worstPick, worstSum);
}

INSTANTIATE_TEST_SUITE_P (Cases, GoldenRender, ::testing::ValuesIn (goldenCases()),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });
} // namespace
