/*
 * Checks the loading of audio files into SampleData and the two things done with the loaded
 * frames, the overview for drawing and the cubic read. Most tests write a file into a temporary
 * folder, with a JUCE writer, by hand or as a damaged copy of a good one, and pass it to
 * loadSampleData. The outcome is either a stereo sample or a null pointer with one of two error
 * texts, and the tests pin which of them applies. Overview and cubic tests skip the files and fill
 * a SampleData in memory through makeSample, which also builds the overview.
 */
#include "framework/SampleData.h"

#include "tests/support/TemporaryFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
using ombrel::SampleData;
using testsupport::TempFolder;

// The two texts a failed load can give in these tests. They are compared in full, so a change of
// wording in the loader has to be repeated here and in the hand-written header cases below.
const juce::String unreadable ("Unsupported or unreadable file");
const juce::String empty ("File is empty");

// Test signal: distinct per channel and frame, well inside +-1.
float signal (int channel, int frame)
{
    // The offset per channel raises the peak: channel 3 of the four-channel file reaches 0.5 + 0.3
    // = 0.8 and still does not clip.
    return 0.5f * std::sin (0.05f * (float) frame * (float) (channel + 1)) + 0.1f * (float) channel;
}

enum class FileKind { wav, aiff, flac, ogg };

struct FileKindInfo
{
    FileKind kind;
    const char* extension;
    // Decides how closely decoded samples have to match signal(): 1.0e-6 for a lossless kind, 0.05
    // for a lossy one.
    bool lossless;
};

std::unique_ptr<juce::AudioFormat> makeFormat (FileKind kind)
{
    switch (kind)
    {
        case FileKind::wav:  return std::make_unique<juce::WavAudioFormat>();
        case FileKind::aiff: return std::make_unique<juce::AiffAudioFormat>();
        case FileKind::flac: return std::make_unique<juce::FlacAudioFormat>();
        case FileKind::ogg:  return std::make_unique<juce::OggVorbisAudioFormat>();
    }
    return {};
}

// Writes frames of signal() with JUCE's own writer for the kind.
void writeAudio (FileKind kind, const juce::File& file, int channels, int frames, double rate = 44100.0)
{
    // An ASSERT in this helper leaves the helper alone, not the test that called it, so after a
    // failed write the test goes on to a load that fails too.
    auto format = makeFormat (kind);
    auto out = std::make_unique<juce::FileOutputStream> (file);
    ASSERT_TRUE (out->openedOk());
    // A 24-bit step is about 1.2e-7, well under the 1.0e-6 that the lossless comparisons allow; 16
    // bits would be too coarse for them.
    const int bits = kind == FileKind::ogg ? 16 : 24;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format->createWriterFor (out.get(), rate, (unsigned int) channels, bits, {}, kind == FileKind::ogg ? 5 : 0));
    ASSERT_NE (writer, nullptr);
    // The writer owns the stream once it has been created. Releasing before the null check would
    // leak the stream when creation fails.
    out.release();

    juce::AudioBuffer<float> buffer (channels, juce::jmax (frames, 1));
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, signal (c, i));

    // The writer is destroyed when the function returns, which completes the header and closes the
    // file. Callers can therefore load or copy it right away.
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, frames));
}

juce::File dataFile (const char* name)
{
    // The folder is a macro set by the build, so the committed files are found whatever the
    // working directory is.
    return juce::File (JOSTREL_TEST_DATA_DIR).getChildFile (name);
}

struct LoadResult
{
    std::shared_ptr<SampleData> sample;
    juce::String error;
};

LoadResult load (const juce::File& file, double maxSeconds = 600.0)
{
    LoadResult r;
    // A marker the loader would never write, so a test can tell an error string left alone from
    // one that was set or cleared. A successful load must leave it as it is.
    r.error = "untouched";
    r.sample = ombrel::loadSampleData (file, maxSeconds, &r.error);
    return r;
}

void expectFailure (const juce::File& file, const juce::String& text)
{
    // Checks both halves of a failure, no sample and the exact text. It uses EXPECT, so a test
    // with several bad files reports each of them.
    auto r = load (file);
    EXPECT_EQ (r.sample, nullptr) << file.getFileName();
    EXPECT_EQ (r.error, text) << file.getFileName();
}

//==============================================================================
class DecodeKind : public ::testing::TestWithParam<std::tuple<FileKindInfo, int>> {};

TEST_P (DecodeKind, DecodesChannelsRateNameAndSamples)
{
    const auto [info, channels] = GetParam();
    TempFolder temp;
    // The stem contains a space and the channel count, for instance "Take 2.flac"; the loaded name
    // has to be that stem without the extension.
    auto file = temp.file (juce::String ("Take ") + juce::String (channels) + info.extension);
    constexpr int frames = 5000;
    writeAudio (info.kind, file, channels, frames, 48000.0);

    auto r = load (file);
    ASSERT_NE (r.sample, nullptr) << r.error;
    EXPECT_EQ (r.error, "untouched");
    const auto& s = *r.sample;
    // The buffer has two channels even for a mono file, whose one channel is then found in both.
    EXPECT_EQ (s.buffer.getNumChannels(), 2);
    EXPECT_EQ (s.buffer.getNumSamples(), frames);
    EXPECT_EQ (s.sampleRate, 48000.0);
    EXPECT_EQ (s.path, file.getFullPathName());
    EXPECT_EQ (s.name, "Take " + juce::String (channels));

    const float tolerance = info.lossless ? 1.0e-6f : 0.05f;
    float worst = 0.0f;
    for (int i = 200; i < frames - 200; ++i)
    {
        worst = juce::jmax (worst, std::abs (s.buffer.getSample (0, i) - signal (0, i)));
        if (channels == 2)
            worst = juce::jmax (worst, std::abs (s.buffer.getSample (1, i) - signal (1, i)));
        else
            ASSERT_EQ (s.buffer.getSample (1, i), s.buffer.getSample (0, i));
    }
    EXPECT_LT (worst, tolerance);

    if (channels == 1)
    {
        // The overview of a mono file is the overview of its one channel.
        SampleData single;
        // With the same samples in both channels their mean is the channel itself, (x + x) / 2 =
        // x. Equal bins also show that the loader built its overview from the final buffer.
        single.buffer.setSize (2, frames);
        single.buffer.copyFrom (0, 0, s.buffer, 0, 0, frames);
        single.buffer.copyFrom (1, 0, s.buffer, 0, 0, frames);
        single.buildOverview();
        for (int b = 0; b < SampleData::overviewSize; ++b)
        {
            ASSERT_EQ (s.overview[(size_t) b].min, single.overview[(size_t) b].min);
            ASSERT_EQ (s.overview[(size_t) b].max, single.overview[(size_t) b].max);
        }
    }
}

const FileKindInfo kinds[] = {
    { FileKind::wav, ".wav", true },
    { FileKind::aiff, ".aiff", true },
    { FileKind::flac, ".flac", true },
    { FileKind::ogg, ".ogg", false },
};

std::string extensionName (const char* extension)
{
    // Drops the dot, because GoogleTest accepts only letters, digits and underscores in the names
    // of test instances.
    return juce::String (extension).substring (1).toStdString();
}

// Four kinds times two channel counts give eight tests, named "wav_mono", "wav_stereo" and so on.
INSTANTIATE_TEST_SUITE_P (Formats, DecodeKind,
                          ::testing::Combine (::testing::ValuesIn (kinds), ::testing::Values (1, 2)),
                          [] (const auto& p)
                          {
                              return extensionName (std::get<0> (p.param).extension)
                                   + (std::get<1> (p.param) == 1 ? "_mono" : "_stereo");
                          });

//==============================================================================
class ShortFile : public ::testing::TestWithParam<FileKindInfo> {};

// Four frames are the least that load. The cubic read has the same limit, as it needs four
// neighbouring frames and returns 0 for a smaller region.
TEST_P (ShortFile, ThreeFramesAreEmptyFourLoad)
{
    const auto info = GetParam();
    TempFolder temp;
    auto three = temp.file (juce::String ("three") + info.extension);
    auto four = temp.file (juce::String ("four") + info.extension);
    writeAudio (info.kind, three, 2, 3);
    writeAudio (info.kind, four, 2, 4);

    expectFailure (three, empty);

    auto r = load (four);
    ASSERT_NE (r.sample, nullptr) << r.error;
    EXPECT_EQ (r.sample->buffer.getNumSamples(), 4);
}

INSTANTIATE_TEST_SUITE_P (Formats, ShortFile, ::testing::ValuesIn (kinds),
                          [] (const auto& p) { return extensionName (p.param.extension); });

//==============================================================================
TEST (SampleDataMp3, DecodesCommittedFiles)
{
    for (auto* name : { "tone-stereo.mp3", "tone-mono.mp3" })
    {
        auto r = load (dataFile (name));
        ASSERT_NE (r.sample, nullptr) << name << ": " << r.error;
        const auto& s = *r.sample;
        EXPECT_EQ (s.sampleRate, 44100.0) << name;
        EXPECT_EQ (s.buffer.getNumChannels(), 2);
        EXPECT_EQ (s.name, juce::String (name).upToLastOccurrenceOf (".", false, false));
        // 0.25 s of tone, plus the encoder's padding.
        EXPECT_GE (s.buffer.getNumSamples(), 11025) << name;
        EXPECT_LT (s.buffer.getNumSamples(), 11025 + 4096) << name;
        // A decoder that yields the right number of silent frames would pass the length checks, so
        // the level is checked too.
        EXPECT_GT (s.buffer.getMagnitude (0, 0, s.buffer.getNumSamples()), 0.2f) << name;

        const bool mono = juce::String (name).contains ("mono");
        bool same = true;
        for (int i = 0; i < s.buffer.getNumSamples(); ++i)
            same = same && s.buffer.getSample (0, i) == s.buffer.getSample (1, i);
        // Works in both directions: the mono file must have equal channels throughout, the stereo
        // file must differ in at least one frame.
        EXPECT_EQ (same, mono) << name;
    }
}

//==============================================================================
// Damaged files of every kind, built from a good file of that kind.
struct Damage
{
    const char* label;
    // Gets the bytes of a good file and returns a damaged copy; the good bytes stay untouched.
    std::function<juce::MemoryBlock (const juce::MemoryBlock&)> apply;
};

juce::MemoryBlock firstBytes (const juce::MemoryBlock& good, size_t n)
{
    // Asking for more bytes than there are gives the whole block, without reading past its end.
    return juce::MemoryBlock (good.getData(), juce::jmin (n, good.getSize()));
}

const Damage headerDamages[] = {
    { "cut inside the header", [] (const juce::MemoryBlock& good) { return firstBytes (good, 10); } },
    { "magic overwritten", [] (const juce::MemoryBlock& good)
      {
          auto bad = good;
          for (size_t i = 0; i < 4; ++i)
              bad[i] = 'X';
          return bad;
      } },
    { "replaced by text", [] (const juce::MemoryBlock& good)
      {
          juce::MemoryBlock bad;
          // Appends whole lines of 23 characters, without the terminating zero, until the block is
          // at least as long as the good file. Its size then gives no hint that it is not audio.
          while (bad.getSize() < good.getSize())
              bad.append ("this is not audio data\n", 23);
          return bad;
      } },
    { "zero bytes", [] (const juce::MemoryBlock&) { return juce::MemoryBlock(); } },
    { "all zero", [] (const juce::MemoryBlock& good) { return juce::MemoryBlock (good.getSize(), true); } },
};

struct DamageKind
{
    const char* extension;
    // Makes the good file that gets damaged. The folder is there for kinds that JUCE can write;
    // the MP3 entry ignores it and reads a committed file.
    std::function<juce::MemoryBlock (const TempFolder&)> makeGood;
    bool opensWhenCut; // whether the reader still opens with the second half of the file gone
};

juce::MemoryBlock goodFile (FileKind kind, const TempFolder& temp, const char* extension)
{
    auto f = temp.file (juce::String ("good") + extension);
    // 20000 frames leave plenty of audio after the header, so cutting the file in half lands
    // inside the data.
    writeAudio (kind, f, 2, 20000);
    juce::MemoryBlock mb;
    f.loadFileAsData (mb);
    return mb;
}

const DamageKind damageKinds[] = {
    { ".wav", [] (const TempFolder& t) { return goodFile (FileKind::wav, t, ".wav"); }, true },
    { ".aiff", [] (const TempFolder& t) { return goodFile (FileKind::aiff, t, ".aiff"); }, true },
    { ".flac", [] (const TempFolder& t) { return goodFile (FileKind::flac, t, ".flac"); }, true },
    // libvorbisfile refuses a stream whose last page is cut short.
    { ".ogg", [] (const TempFolder& t) { return goodFile (FileKind::ogg, t, ".ogg"); }, false },
    { ".mp3", [] (const TempFolder&)
      {
          juce::MemoryBlock mb;
          dataFile ("tone-stereo.mp3").loadFileAsData (mb);
          return mb;
      }, true },
};

class DamagedHeader : public ::testing::TestWithParam<std::tuple<DamageKind, Damage>> {};

TEST_P (DamagedHeader, IsUnreadable)
{
    // Five kinds times five damages. In each of them the expected text is the one for an
    // unreadable file, not the one for an empty file, since no reader gets as far as counting
    // frames.
    const auto [kind, damage] = GetParam();
    TempFolder temp;
    const auto good = kind.makeGood (temp);
    ASSERT_GT (good.getSize(), 100u);
    auto file = temp.file (juce::String ("bad") + kind.extension);
    // apply runs twice, once for the pointer and once for the size. Both temporary blocks live
    // until the end of the statement and hold the same bytes, so pointer and size belong together.
    ASSERT_TRUE (file.replaceWithData (damage.apply (good).getData(), damage.apply (good).getSize()));
    SCOPED_TRACE (damage.label);
    expectFailure (file, unreadable);
}

std::string identifier (const char* label)
{
    // Turns a label into a valid test name: other characters are dropped and spaces become
    // underscores, so "claims 2 GB, holds 400 bytes" gives "claims_2_GB_holds_400_bytes". Labels
    // in one table must still differ after this.
    return juce::String (label).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ")
        .replaceCharacter (' ', '_').toStdString();
}

INSTANTIATE_TEST_SUITE_P (Kinds, DamagedHeader,
                          ::testing::Combine (::testing::ValuesIn (damageKinds), ::testing::ValuesIn (headerDamages)),
                          [] (const auto& p)
                          {
                              return extensionName (std::get<0> (p.param).extension) + "_"
                                   + identifier (std::get<1> (p.param).label);
                          });

// Cut inside the audio data: where the reader still opens, what it yields loads (never more
// frames than the whole file had); otherwise the file is unreadable.
class TruncatedData : public ::testing::TestWithParam<DamageKind> {};

TEST_P (TruncatedData, LoadsWhatTheReaderYields)
{
    const auto kind = GetParam();
    TempFolder temp;
    const auto good = kind.makeGood (temp);
    auto goodFileOnDisk = temp.file (juce::String ("whole") + kind.extension);
    ASSERT_TRUE (goodFileOnDisk.replaceWithData (good.getData(), good.getSize()));
    // Loaded from the undamaged bytes to get the upper limit for the cut file, since the frame
    // count of a compressed file need not be known in advance.
    auto whole = load (goodFileOnDisk);
    ASSERT_NE (whole.sample, nullptr);

    auto file = temp.file (juce::String ("cut") + kind.extension);
    const auto cut = firstBytes (good, good.getSize() / 2);
    ASSERT_TRUE (file.replaceWithData (cut.getData(), cut.getSize()));

    if (! kind.opensWhenCut)
    {
        expectFailure (file, unreadable);
        return;
    }

    auto r = load (file);
    ASSERT_NE (r.sample, nullptr) << r.error;
    // Four is the least number of frames that loads; how many the reader yields from half a file
    // depends on the format, so no exact count is asked for.
    EXPECT_GE (r.sample->buffer.getNumSamples(), 4);
    EXPECT_LE (r.sample->buffer.getNumSamples(), whole.sample->buffer.getNumSamples());
}

INSTANTIATE_TEST_SUITE_P (Kinds, TruncatedData, ::testing::ValuesIn (damageKinds),
                          [] (const auto& p) { return extensionName (p.param.extension); });

TEST (SampleDataWav, TruncatedDataLoadsOnlyTheFramesItHolds)
{
    TempFolder temp;
    auto file = temp.file ("cut.wav");
    writeAudio (FileKind::wav, file, 2, 1000);
    juce::MemoryBlock mb;
    file.loadFileAsData (mb);
    // A stereo frame of 24-bit samples takes 2 * 3 = 6 bytes. Whatever the file has beyond 1000 *
    // 6 bytes counts as header, and the cut then keeps that header and 400 whole frames.
    const auto header = mb.getSize() - 1000 * 6;
    auto cut = firstBytes (mb, header + 400 * 6);
    ASSERT_TRUE (file.replaceWithData (cut.getData(), cut.getSize()));

    auto r = load (file);
    ASSERT_NE (r.sample, nullptr);
    // At most the frames present plus the allowance for the smallest header.
    EXPECT_GE (r.sample->buffer.getNumSamples(), 400);
    EXPECT_LE (r.sample->buffer.getNumSamples(), 400 + (int) header / 6);
}

//==============================================================================
// A canonical 16-bit PCM WAV header written by hand, for values JUCE's writer refuses.
juce::MemoryBlock handWav (juce::uint32 rate, juce::uint16 channels, juce::uint32 dataBytes, size_t bytesPresent,
                           juce::uint16 bits = 16)
{
    juce::MemoryOutputStream out;
    out.write ("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's own header, 36 in all, plus the data. The sum is unsigned and wraps for the
    // largest claims.
    out.writeInt ((int) (36 + dataBytes));
    out.write ("WAVEfmt ", 8);
    out.writeInt (16);
    out.writeShort (1);
    out.writeShort ((short) channels);
    out.writeInt ((int) rate);
    // Bytes per second: 48000 * 2 * 16 / 8 = 192000 for the plain case. The next field is the size
    // of one frame, 4 bytes there.
    out.writeInt ((int) (rate * channels * bits / 8));
    out.writeShort ((short) (channels * bits / 8));
    out.writeShort ((short) bits);
    out.write ("data", 4);
    out.writeInt ((int) dataBytes);
    // Writes bytesPresent bytes, whatever dataBytes has claimed above; the two differ in the cases
    // where a header promises more than the file holds. The bytes vary, so the audio is not
    // silence.
    for (size_t i = 0; i < bytesPresent; ++i)
        out.writeByte ((char) (i * 7));
    return out.getMemoryBlock();
}

struct BadHeaderCase
{
    const char* label;
    juce::uint32 rate;
    juce::uint16 channels;
    juce::uint32 dataBytes;
    size_t bytesPresent;
    const char* error; // nullptr: loads
    int frames;        // when it loads
    // Last and with a default, so that 16-bit cases can leave it out.
    juce::uint16 bits = 16;
};

class HandWrittenWav : public ::testing::TestWithParam<BadHeaderCase> {};

TEST_P (HandWrittenWav, GivesTheDefinedResult)
{
    const auto c = GetParam();
    TempFolder temp;
    auto file = temp.file ("hand.wav");
    const auto mb = handWav (c.rate, c.channels, c.dataBytes, c.bytesPresent, c.bits);
    ASSERT_TRUE (file.replaceWithData (mb.getData(), mb.getSize()));

    auto r = load (file);
    // A null error stands for a file that has to load. The frame count is checked in that case
    // alone.
    if (c.error != nullptr)
    {
        EXPECT_EQ (r.sample, nullptr);
        EXPECT_EQ (r.error, juce::String (c.error));
    }
    else
    {
        ASSERT_NE (r.sample, nullptr) << r.error;
        EXPECT_EQ (r.sample->buffer.getNumSamples(), c.frames);
    }
}

// Frames follow from the bytes present: 400 bytes at 2 channels of 2 bytes are 100 frames, at 8
// bits they are 200. The 2 GB claim also ends at 100, because what the file holds decides and not
// what its header says.
INSTANTIATE_TEST_SUITE_P (Cases, HandWrittenWav, ::testing::Values (
    BadHeaderCase { "plain", 48000, 2, 400, 400, nullptr, 100 },
    BadHeaderCase { "zero rate", 0, 2, 400, 400, "Unsupported or unreadable file", 0 },
    BadHeaderCase { "rate above 768 kHz", 2000000, 2, 400, 400, "Unsupported or unreadable file", 0 },
    BadHeaderCase { "rate with the top bit set", 0xFFFFFFF0u, 2, 400, 400, "Unsupported or unreadable file", 0 },
    BadHeaderCase { "no channels", 48000, 0, 400, 400, "Unsupported or unreadable file", 0 },
    BadHeaderCase { "claims 2 GB, holds 400 bytes", 48000, 2, 0x7FFFFFF0u, 400, nullptr, 100 },
    // JUCE takes a chunk size with the top bit set as negative: no frames.
    BadHeaderCase { "claims 4 GB, holds 400 bytes", 48000, 2, 0xFFFFFFF0u, 400, "File is empty", 0 },
    BadHeaderCase { "header only, claims data", 48000, 2, 4000, 0, "File is empty", 0 },
    // JUCE opens these depths but converts none of their samples.
    BadHeaderCase { "12 bit", 48000, 2, 600, 600, "Unsupported or unreadable file", 0, 12 },
    BadHeaderCase { "20 bit", 48000, 1, 600, 600, "Unsupported or unreadable file", 0, 20 },
    BadHeaderCase { "8 bit", 48000, 2, 400, 400, nullptr, 200, 8 }),
    [] (const auto& p) { return identifier (p.param.label); });

TEST (SampleDataWav, NonFiniteFloatSamplesBecomeSilence)
{
    TempFolder temp;
    auto file = temp.file ("float.wav");
    {
        auto out = std::make_unique<juce::FileOutputStream> (file);
        // At 32 bits JUCE's WAV writer stores floats, which is what lets NaN and infinity reach
        // the file. The surrounding block closes the file before it is loaded.
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (out.get(), 44100.0, 2, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        out.release();
        juce::AudioBuffer<float> b (2, 8);
        for (int i = 0; i < 8; ++i)
        {
            b.setSample (0, i, 0.25f);
            b.setSample (1, i, -0.25f);
        }
        b.setSample (0, 2, std::numeric_limits<float>::quiet_NaN());
        b.setSample (1, 5, std::numeric_limits<float>::infinity());
        b.setSample (0, 6, -std::numeric_limits<float>::infinity());
        ASSERT_TRUE (writer->writeFromAudioSampleBuffer (b, 0, 8));
    }

    auto r = load (file);
    ASSERT_NE (r.sample, nullptr) << r.error;
    const auto& buf = r.sample->buffer;
    EXPECT_EQ (buf.getSample (0, 2), 0.0f);
    EXPECT_EQ (buf.getSample (1, 5), 0.0f);
    EXPECT_EQ (buf.getSample (0, 6), 0.0f);
    // The neighbours must survive: frame 3 follows a replaced one, and channel 1 at frame 2 sits
    // beside it. 0.25 is exact in binary, so equality holds.
    EXPECT_EQ (buf.getSample (0, 3), 0.25f);
    EXPECT_EQ (buf.getSample (1, 2), -0.25f);
    // A single NaN in a frame would spread into the minimum and maximum of its bins, so the
    // replacement has to happen before the overview is built.
    for (const auto& bin : r.sample->overview)
        ASSERT_TRUE (std::isfinite (bin.min) && std::isfinite (bin.max));
}

TEST (SampleDataWav, MoreThanTwoChannelsTakesTheFirstTwo)
{
    TempFolder temp;
    auto file = temp.file ("quad.wav");
    writeAudio (FileKind::wav, file, 4, 300);
    auto r = load (file);
    ASSERT_NE (r.sample, nullptr) << r.error;
    ASSERT_EQ (r.sample->buffer.getNumChannels(), 2);
    for (int i = 0; i < 300; ++i)
    {
        // Channels of signal() differ, so folding four channels into two, or picking others than
        // the first two, would show here.
        ASSERT_NEAR (r.sample->buffer.getSample (0, i), signal (0, i), 1.0e-6f);
        ASSERT_NEAR (r.sample->buffer.getSample (1, i), signal (1, i), 1.0e-6f);
    }
}

TEST (SampleDataFiles, WhatNoFormatReads)
{
    TempFolder temp;
    auto wavData = temp.file ("real.wav");
    writeAudio (FileKind::wav, wavData, 2, 100);

    // Good WAV content under an extension no format takes.
    auto text = temp.file ("real.txt");
    // The bytes are the same as in the good file, so the extension alone causes the refusal. The
    // copy without an extension makes the same point.
    ASSERT_TRUE (wavData.copyFileTo (text));
    expectFailure (text, unreadable);

    // No extension at all.
    auto bare = temp.file ("real");
    ASSERT_TRUE (wavData.copyFileTo (bare));
    expectFailure (bare, unreadable);

    // A folder named like an audio file.
    auto folder = temp.file ("folder.wav");
    ASSERT_TRUE (folder.createDirectory());
    expectFailure (folder, unreadable);

    // A named pipe would block the reader, a device would never end.
    auto pipe = temp.file ("pipe.wav");
    // Pipe and device get names with an accepted extension, so the refusal has to come from what
    // the path leads to. Were the loader to open them, this test would hang instead of failing.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    expectFailure (pipe, unreadable);
    auto device = temp.file ("zeros.mp3");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, false));
    expectFailure (device, unreadable);

    // A link to a real file reads the file.
    auto link = temp.file ("link.wav");
    // The counterpart of the device link: links are followed, and the kind of the target decides.
    ASSERT_TRUE (wavData.createSymbolicLink (link, false));
    EXPECT_NE (load (link).sample, nullptr);

    expectFailure (temp.file ("missing.wav"), unreadable);
    // A default-constructed File has an empty path and is treated like a path to nothing.
    expectFailure (juce::File(), unreadable);
}

TEST (SampleDataFiles, UpperCaseExtensionLoads)
{
    TempFolder temp;
    auto file = temp.file ("LOUD.WAV");
    writeAudio (FileKind::wav, file, 1, 100);
    auto r = load (file);
    ASSERT_NE (r.sample, nullptr) << r.error;
    // The extension is matched without regard to case, while the name keeps the case it has on
    // disk.
    EXPECT_EQ (r.sample->name, "LOUD");
}

TEST (SampleDataFiles, UnreadableFileFails)
{
    // Permission bits do not stop root, so the load would succeed and the test would fail for a
    // reason outside the loader.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission";

    TempFolder temp;
    auto file = temp.file ("locked.wav");
    writeAudio (FileKind::wav, file, 2, 100);
    ASSERT_TRUE (file.setReadOnly (true));
    // Mode 0 takes away read permission for the owner too. The last line of the test gives it
    // back.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0), 0);
    expectFailure (file, unreadable);
    ::chmod (file.getFullPathName().toRawUTF8(), 0600);
}

TEST (SampleDataFiles, NullErrorPointerIsAllowed)
{
    TempFolder temp;
    // The error text is optional; a failure with nowhere to put the text still returns null.
    EXPECT_EQ (ombrel::loadSampleData (temp.file ("missing.wav"), 600.0, nullptr), nullptr);
}

//==============================================================================
// Twenty minutes at 1 kHz: long in time, small on disk.
TEST (SampleDataCut, LongFileIsCutAtMaxSeconds)
{
    TempFolder temp;
    auto file = temp.file ("long.wav");
    constexpr double rate = 1000.0;
    // 1200 s at 1000 frames per second are 1,200,000 frames, 2.4 MB at 16 bits. The block length
    // of 60000 divides that evenly, so 20 blocks write exactly this many.
    constexpr int frames = 20 * 60 * 1000;
    {
        auto out = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            juce::WavAudioFormat().createWriterFor (out.get(), rate, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        out.release();
        juce::AudioBuffer<float> block (1, 60000);
        for (int start = 0; start < frames; start += block.getNumSamples())
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (0, i, (float) ((start + i) % 1000) / 2000.0f);
            ASSERT_TRUE (writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples()));
        }
    }

    auto r = load (file);
    ASSERT_NE (r.sample, nullptr) << r.error;
    // The default limit of 600 s keeps the first half. Frame 599999 is the last one kept, and
    // 599999 % 1000 = 999 gives the value checked next.
    EXPECT_EQ (r.sample->buffer.getNumSamples(), 600 * 1000);
    EXPECT_NEAR (r.sample->buffer.getSample (0, 599999), 999.0f / 2000.0f, 1.0e-4f);

    // A cut that is not a whole number of frames truncates.
    auto shortCut = load (file, 1.2345);
    ASSERT_NE (shortCut.sample, nullptr);
    EXPECT_EQ (shortCut.sample->buffer.getNumSamples(), 1234);

    // A cut beyond the file, however large, loads the whole file.
    for (double huge : { 1.0e12, 1.0e300, HUGE_VAL })
    {
        auto whole = load (file, huge);
        ASSERT_NE (whole.sample, nullptr) << huge;
        EXPECT_EQ (whole.sample->buffer.getNumSamples(), frames) << huge;
    }

    // A cut under 4 frames counts as empty.
    EXPECT_EQ (load (file, std::nan ("")).error, empty);
    EXPECT_EQ (load (file, 0.003).error, empty);
    EXPECT_EQ (load (file, 0.0).error, empty);
    EXPECT_EQ (load (file, -1.0).error, empty);
}

//==============================================================================
// Compressed files whose header claims far more frames than they hold: memory follows what
// decodes, and a file that decodes to nothing is unreadable.
juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock mb;
    file.loadFileAsData (mb);
    return mb;
}

// A FLAC file's STREAMINFO, the first metadata block, claims 2^36 - 1 frames.
juce::MemoryBlock flacClaimingHugeLength (juce::MemoryBlock flac)
{
    auto* bytes = static_cast<juce::uint8*> (flac.getData());
    // The total is a 36-bit field: the low four bits of byte 21 and the four bytes after it. The
    // upper half of byte 21 belongs to another field, so it is kept by using OR.
    bytes[21] |= 0x0f;
    for (int i = 22; i < 26; ++i)
        bytes[i] = 0xff;
    return flac;
}

// The CRC of an Ogg page, taken with its CRC field zero.
juce::uint32 oggCrc (const juce::uint8* page, size_t size)
{
    // Starts from zero and takes the highest bit first: each byte enters at the top of the
    // register, then eight shifts follow, with the polynomial applied when a 1 falls out.
    juce::uint32 crc = 0;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= (juce::uint32) page[i] << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// An Ogg file's length is the granule position of its last page: that page claims a billion
// frames, with its CRC made good again.
juce::MemoryBlock oggClaimingHugeLength (juce::MemoryBlock ogg)
{
    auto* bytes = static_cast<juce::uint8*> (ogg.getData());
    size_t page = 0, last = 0;
    while (page + 27 <= ogg.getSize() && std::memcmp (bytes + page, "OggS", 4) == 0)
    {
        last = page;
        // A page is 27 fixed bytes, a table with one length byte per segment, and the segments
        // themselves. With two segments of 255 and 45 bytes that makes 27 + 2 + 300 = 329.
        size_t size = 27 + bytes[page + 26];
        for (size_t s = 0; s < bytes[page + 26]; ++s)
            size += bytes[page + 27 + s];
        page += size;
    }
    // The walk must end exactly at the end of the file: the CRC below is taken over page - last
    // bytes, which is the last page's size only if that holds.
    EXPECT_EQ (page, ogg.getSize()) << "pages do not tile the file";

    const juce::uint64 granule = 1000000000;
    // The granule position is eight bytes at offset 6 of the page, lowest byte first. The CRC at
    // offset 22 is stored in the same order.
    for (int i = 0; i < 8; ++i)
        bytes[last + 6 + (size_t) i] = (juce::uint8) (granule >> (8 * i));
    // The CRC field has to be zero while the CRC is computed, or the result would not match what a
    // reader computes and the page would be rejected.
    std::memset (bytes + last + 22, 0, 4);
    const auto crc = oggCrc (bytes + last, page - last);
    for (int i = 0; i < 4; ++i)
        bytes[last + 22 + (size_t) i] = (juce::uint8) (crc >> (8 * i));
    return ogg;
}

struct ClaimCase
{
    const char* label;
    FileKind kind;
    const char* extension;
    double rate;
    int frames;
    // Takes the good bytes by value and returns them changed at the same length; the test relies
    // on that when it writes the file.
    juce::MemoryBlock (*damage) (juce::MemoryBlock);
};

// Used by GoogleTest to print a failing parameter, which would otherwise appear as the raw bytes
// of the struct.
void PrintTo (const ClaimCase& c, std::ostream* os) { *os << c.label; }

class HugeClaim : public ::testing::TestWithParam<ClaimCase> {};

TEST_P (HugeClaim, LoadsOnlyTheFramesThatDecode)
{
    const auto c = GetParam();
    TempFolder temp;
    auto good = temp.file (juce::String ("good") + c.extension);
    const int frames = c.frames;
    writeAudio (c.kind, good, 2, frames, c.rate);
    // The reference: the same audio with an honest length, against which the damaged file is
    // compared sample by sample.
    auto whole = load (good);
    ASSERT_NE (whole.sample, nullptr) << whole.error;

    auto bad = temp.file (juce::String ("bad") + c.extension);
    // The size comes from the good file because the damage overwrites bytes in place and never
    // changes the length.
    ASSERT_TRUE (bad.replaceWithData (c.damage (fileBytes (good)).getData(), fileBytes (good).getSize()));
    {
        // Confirms that the damage works as intended. Without it the test could pass on a file
        // whose claim was never raised. The block closes the reader before the load.
        std::unique_ptr<juce::AudioFormatReader> reader (makeFormat (c.kind)->createReaderFor (bad.createInputStream().release(), true));
        ASSERT_NE (reader, nullptr);
        ASSERT_GT (reader->lengthInSamples, (juce::int64) 100000000) << "the damage claims a huge length";
    }

    auto r = load (bad);
    ASSERT_NE (r.sample, nullptr) << r.error;
    const auto& s = *r.sample;
    // The frames there are, not the 600 s the header's claim would cut to.
    EXPECT_GE (s.buffer.getNumSamples(), frames);
    // The end of the stream is no longer marked by the right length, so the decoder may give some
    // frames more than the good file had; 2048 is the allowance for that.
    EXPECT_LE (s.buffer.getNumSamples(), whole.sample->buffer.getNumSamples() + 2048);
    EXPECT_EQ (s.sampleRate, c.rate);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < frames; ++i)
            ASSERT_EQ (s.buffer.getSample (ch, i), whole.sample->buffer.getSample (ch, i)) << ch << " " << i;
}

INSTANTIATE_TEST_SUITE_P (Kinds, HugeClaim, ::testing::Values (
    ClaimCase { "flac", FileKind::flac, ".flac", 192000.0, 20000, flacClaimingHugeLength },
    // Long enough for pages of its own between the first and the last.
    ClaimCase { "ogg", FileKind::ogg, ".ogg", 48000.0, 100000, oggClaimingHugeLength }),
    [] (const auto& p) { return std::string (p.param.label); });

// The 42 bytes of a FLAC header (magic and STREAMINFO) claiming a huge length at 192 kHz, with
// STREAMINFO marked as the last metadata block or not (a file cut after it).
TEST (SampleDataFlac, AHeaderWithoutFramesIsUnreadable)
{
    TempFolder temp;
    auto good = temp.file ("good.flac");
    writeAudio (FileKind::flac, good, 2, 20000, 192000.0);
    // 4 bytes of magic, 4 of block header and 34 of STREAMINFO make 42, so nothing of the audio is
    // left.
    const auto header = firstBytes (flacClaimingHugeLength (fileBytes (good)), 42);
    ASSERT_EQ (std::memcmp (header.getData(), "fLaC", 4), 0);

    for (const bool last : { true, false })
    {
        auto bytes = header;
        // The top bit of the block header says whether more metadata follows. Set, the reader
        // expects audio next; clear, it expects another block. The file ends at that point either
        // way.
        bytes[4] = (char) (last ? 0x80 : 0x00); // block type 0: STREAMINFO
        auto file = temp.file (last ? "last.flac" : "cut.flac");
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        SCOPED_TRACE (last ? "marked last" : "not marked last");
        expectFailure (file, unreadable);
    }
}

// Longer than the buffer a compressed file starts with: it grows and keeps every frame.
TEST (SampleDataFlac, ALongFileKeepsEveryFrameAsItsBufferGrows)
{
    TempFolder temp;
    auto file = temp.file ("long.flac");
    // 2,500,000 frames at 8000 Hz last 312.5 s, below the limit of 600 s, so a shorter result
    // could come only from the growing buffer.
    constexpr int frames = 2500000;
    writeAudio (FileKind::flac, file, 1, frames, 8000.0);

    auto r = load (file);
    ASSERT_NE (r.sample, nullptr) << r.error;
    ASSERT_EQ (r.sample->buffer.getNumSamples(), frames);
    for (int i = 0; i < frames; ++i)
    {
        ASSERT_NEAR (r.sample->buffer.getSample (0, i), signal (0, i), 1.0e-6f) << i;
        ASSERT_EQ (r.sample->buffer.getSample (1, i), r.sample->buffer.getSample (0, i)) << i;
    }
}

TEST (SampleDataStop, AStoppedDecodeGivesNothingAndNoReason)
{
    TempFolder temp;
    auto file = temp.file ("long.wav");
    writeAudio (FileKind::wav, file, 2, 300000);

    int asked = 0;
    ombrel::SampleLoadOptions options;
    // Says no twice and yes on the third call. The file has to be long enough to be read in
    // several chunks, or the third call would never come.
    options.shouldStop = [&asked] { return ++asked > 2; };
    juce::String error ("untouched");
    EXPECT_EQ (ombrel::loadSampleData (file, 600.0, &error, options), nullptr);
    // A stop is the caller's own wish and not a failure, so the error text is left alone although
    // the result is null.
    EXPECT_EQ (error, "untouched");
    EXPECT_EQ (asked, 3) << "asked between chunks, and stopped at the first yes";

    // The same options with a callback that never stops: the file itself is fine, so the null
    // above came from the stop.
    options.shouldStop = [] { return false; };
    const auto whole = ombrel::loadSampleData (file, 600.0, &error, options);
    ASSERT_NE (whole, nullptr);
    EXPECT_EQ (whole->buffer.getNumSamples(), 300000);
}

//==============================================================================
SampleData makeSample (const std::vector<float>& left, const std::vector<float>& right)
{
    // Builds a sample without a file; rate, path and name keep their defaults. right must have at
    // least as many values as left, whose length sets the frame count.
    SampleData s;
    s.buffer.setSize (2, (int) left.size());
    for (size_t i = 0; i < left.size(); ++i)
    {
        s.buffer.setSample (0, (int) i, left[i]);
        s.buffer.setSample (1, (int) i, right[i]);
    }
    s.buildOverview();
    return s;
}

TEST (SampleDataOverview, FewerFramesThanBinsRepeatFrames)
{
    // Mono sums 1, -1, 0.5, -0.5: each frame fills 512 bins.
    auto s = makeSample ({ 1.0f, -0.5f, 0.75f, -1.0f }, { 1.0f, -1.5f, 0.25f, 0.0f });
    // The two channels are averaged: (-0.5 - 1.5) / 2 = -1 for the second frame. A bin's span also
    // takes in zero, so a frame of 0.5 gives 0..0.5 and not 0.5..0.5.
    const SampleData::Bin expected[] = { { 0.0f, 1.0f }, { -1.0f, 0.0f }, { 0.0f, 0.5f }, { -0.5f, 0.0f } };
    for (int b = 0; b < SampleData::overviewSize; ++b)
    {
        ASSERT_EQ (s.overview[(size_t) b].min, expected[b / 512].min) << b;
        ASSERT_EQ (s.overview[(size_t) b].max, expected[b / 512].max) << b;
    }
}

TEST (SampleDataOverview, BinsCoverTheirShareOfFrames)
{
    // 4096 frames: bin i covers frames 2i and 2i + 1; a spike at one frame shows in one bin only.
    std::vector<float> left (4096, 0.0f), right (4096, 0.0f);
    // Frame 1001 is the second frame of bin 500 and frame 3000 the first of bin 1500, so both
    // places within a bin are tried. Setting both channels keeps the average at the full value.
    left[1001] = right[1001] = 0.8f;
    left[3000] = right[3000] = -0.6f;
    auto s = makeSample (left, right);
    for (int b = 0; b < SampleData::overviewSize; ++b)
    {
        const float max = b == 500 ? 0.8f : 0.0f;
        const float min = b == 1500 ? -0.6f : 0.0f;
        ASSERT_EQ (s.overview[(size_t) b].max, max) << b;
        ASSERT_EQ (s.overview[(size_t) b].min, min) << b;
    }
}

TEST (SampleDataOverview, SilenceAndPositiveOnly)
{
    auto silent = makeSample (std::vector<float> (3000, 0.0f), std::vector<float> (3000, 0.0f));
    for (const auto& bin : silent.overview)
    {
        ASSERT_EQ (bin.min, 0.0f);
        ASSERT_EQ (bin.max, 0.0f);
    }

    // 3000 frames do not divide evenly into 2048 bins, so bins cover unequal shares, and still
    // none may come out empty. The lowest value is 0.1, hence the limit just below it.
    std::vector<float> positive (3000);
    for (size_t i = 0; i < positive.size(); ++i)
        positive[i] = 0.1f + 0.8f * (float) i / 3000.0f;
    auto s = makeSample (positive, positive);
    for (const auto& bin : s.overview)
    {
        ASSERT_EQ (bin.min, 0.0f);
        ASSERT_GT (bin.max, 0.09f);
    }
}

//==============================================================================
TEST (SampleDataCubic, WholePositionsReturnTheFrame)
{
    std::vector<float> left, right;
    for (int i = 0; i < 16; ++i)
    {
        left.push_back (std::sin ((float) i * 1.3f));
        right.push_back ((float) (i * i) * 0.01f);
    }
    auto s = makeSample (left, right);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (s.readCubic (ch, (double) i, 0, 16), ch == 0 ? left[(size_t) i] : right[(size_t) i]);
}

struct CubicCase
{
    double position;
    // end is exclusive: 2 and 6 stand for frames 2 to 5.
    int start, end;
    float expected;
};

class Cubic : public ::testing::TestWithParam<CubicCase> {};

TEST_P (Cubic, ReadsAndWrapsTheRegion)
{
    // Frames 2..5 of the region are 1, 2, 4, 8.
    auto s = makeSample ({ 100.0f, 100.0f, 1.0f, 2.0f, 4.0f, 8.0f, 100.0f, 100.0f },
                         { 0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f });
    const auto c = GetParam();
    EXPECT_FLOAT_EQ (s.readCubic (0, c.position, c.start, c.end), c.expected);
}

// Positions wrap by the region's length, here 4: 1002 is 1000 past the start, 1000 % 4 = 0, so
// frame 2 is read. At 5.5 the four neighbours give (-4 + 9 * 8 + 9 * 1 - 2) / 16 = 4.6875. A
// region under four frames gives 0, whatever its frames hold.
INSTANTIATE_TEST_SUITE_P (Cases, Cubic, ::testing::Values (
    CubicCase { 3.0, 2, 6, 2.0f },
    CubicCase { 1.0, 2, 6, 8.0f },       // one below start: the last frame of the region
    CubicCase { -6.0, 2, 6, 1.0f },      // two regions below
    CubicCase { 7.0, 2, 6, 2.0f },       // beyond end
    CubicCase { 1002.0, 2, 6, 1.0f },    // far beyond end
    CubicCase { 5.5, 2, 6, 4.6875f },    // between the last and the first frame: x0 4, x1 8, x2 1, x3 2
    CubicCase { 1.5, 2, 6, 4.6875f },    // the same point, reached from below start
    CubicCase { 3.0, 2, 5, 0.0f },       // region of 3 frames
    CubicCase { 3.0, 4, 4, 0.0f },       // empty region
    CubicCase { 3.0, 5, 2, 0.0f }));     // reversed region

TEST (SampleDataCubic, ReproducesAStraightLineBetweenFrames)
{
    std::vector<float> ramp;
    for (int i = 0; i < 32; ++i)
        ramp.push_back ((float) i * 0.25f);
    auto s = makeSample (ramp, ramp);
    // The positions keep the four neighbours inside the ramp: from 1.0 the lowest is frame 0, and
    // below 29 the highest is frame 30. Nearer the ends the read would wrap and leave the line.
    for (double p = 1.0; p < 29.0; p += 0.37)
        EXPECT_NEAR (s.readCubic (1, p, 0, 32), (float) p * 0.25f, 1.0e-5f) << p;
}

TEST (SampleDataCubic, NonFinitePositionStaysInsideTheRegion)
{
    auto s = makeSample ({ 1.0f, 2.0f, 3.0f, 4.0f, 5.0f }, { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f });
    // No particular value is asked for, just a finite one: such a position has no place in the
    // region, but it must not turn into an index outside the buffer.
    for (double p : { std::nan (""), HUGE_VAL, -HUGE_VAL })
        EXPECT_TRUE (std::isfinite (s.readCubic (0, p, 0, 5)));
}
} // namespace
