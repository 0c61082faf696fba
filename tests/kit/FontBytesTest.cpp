// Font bytes are checked before JUCE sees them: JUCE 7 crashes on bytes that are not a font.
#include "kit/EmbeddedTypeface.h"
#include "kit/FontTables.h"
#include "kit/Fonts.h"

#include <KitData.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using Bytes = std::vector<juce::uint8>;

// Damages copies of an embedded font one field at a time and checks which of them still read as
// font tables and which still become a typeface. Each case starts from a fresh copy of the bytes,
// and small big-endian helpers find a table's record and overwrite its tag, offset or length. One
// test then runs each case through the table reader, the typeface factory and the font maker in
// turn, so a refused face has to end as a usable default font. A second test asks the tables of
// the undamaged font which characters they hold.
Bytes archivo()
{
    const auto* data = reinterpret_cast<const juce::uint8*> (kitdata::ArchivoRegular_ttf);
    return Bytes (data, data + kitdata::ArchivoRegular_ttfSize);
}

// Font files store numbers with the high byte first, so each step shifts the earlier bytes up: the
// bytes 01 02 read as 0x0102, 258. The width is at most 4, and the caller keeps at + width within
// the bytes.
juce::uint32 readBig (const Bytes& b, size_t at, int width)
{
    juce::uint32 v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | b[at + (size_t) i];
    return v;
}

// Fills from the last byte backwards, taking the low byte of v each time: 60000 is 0xEA60, so a
// write at 4 puts 0x60 at 5 and then 0xEA at 4.
void writeBig (Bytes& b, size_t at, int width, juce::uint32 v)
{
    for (int i = width; --i >= 0;)
    {
        b[at + (size_t) i] = (juce::uint8) (v & 0xFF);
        v >>= 8;
    }
}

/** The offset of the table record with the tag in the font's table directory. */
size_t record (const Bytes& b, const char* tag)
{
    // The header takes 12 bytes, with the table count at byte 4, and each record takes 16: the
    // tag, a checksum, the offset at +8 and the length at +12. The cases add 8 or 12 to the result
    // to reach those fields.
    const auto count = readBig (b, 4, 2);
    for (size_t i = 0; i < count; ++i)
        if (std::memcmp (&b[12 + 16 * i], tag, 4) == 0)
            return 12 + 16 * i;
    ADD_FAILURE() << "no table " << tag;
    return 0;
}

// Only the tag in the directory changes. The table's bytes, offset and length stay valid, so a
// refusal can come only from the missing name.
void renameTable (Bytes& b, const char* from, const char* to)
{
    std::memcpy (&b[record (b, from)], to, 4);
}

struct BytesCase
{
    const char* what;
    std::function<Bytes()> bytes;
    // The expected result of the table reader alone. A font without a name table passes it and
    // still gives no typeface.
    bool tablesAccepted;
};

const std::vector<BytesCase>& byteCases()
{
    // Some cuts fall on chosen borders: 11 bytes is one short of the header, and 60 is the header
    // plus exactly three records. The length 0xFFFFFFF0 would wrap in a 32-bit sum with the offset
    // and seem to end inside the file.
    static const std::vector<BytesCase> all {
        { "the embedded face", [] { return archivo(); }, true },
        { "empty", [] { return Bytes(); }, false },
        { "shorter than a header", [] { auto b = archivo(); b.resize (11); return b; }, false },
        { "cut inside the table directory", [] { auto b = archivo(); b.resize (60); return b; }, false },
        { "cut in half", [] { auto b = archivo(); b.resize (b.size() / 2); return b; }, false },
        { "WOFF2", [] { auto b = archivo(); std::memcpy (b.data(), "wOF2", 4); return b; }, false },
        { "a collection", [] { auto b = archivo(); std::memcpy (b.data(), "ttcf", 4); return b; }, false },
        { "no tables", [] { auto b = archivo(); writeBig (b, 4, 2, 0); return b; }, false },
        { "more tables than bytes", [] { auto b = archivo(); writeBig (b, 4, 2, 60000); return b; }, false },
        { "a table past the end", [] { auto b = archivo(); writeBig (b, record (b, "glyf") + 8, 4, (juce::uint32) b.size() - 8); return b; }, false },
        { "a table longer than the bytes", [] { auto b = archivo(); writeBig (b, record (b, "post") + 12, 4, 0xFFFFFFF0u); return b; }, false },
        { "no cmap", [] { auto b = archivo(); renameTable (b, "cmap", "cmaq"); return b; }, false },
        { "a cmap without Unicode", [] {
              auto b = archivo();
              const auto cmap = readBig (b, record (b, "cmap") + 8, 4);
              // The subtable count is at cmap + 2 and the 8-byte records start at cmap + 4, each
              // opening with its platform. Platform 2 is neither Unicode (0) nor Windows (3).
              for (size_t i = 0; i < readBig (b, cmap + 2, 2); ++i)
                  writeBig (b, cmap + 4 + 8 * i, 2, 2);
              return b;
          }, false },
        { "a cmap subtable past the end", [] {
              auto b = archivo();
              const auto cmap = readBig (b, record (b, "cmap") + 8, 4);
              for (size_t i = 0; i < readBig (b, cmap + 2, 2); ++i)
                  writeBig (b, cmap + 8 + 8 * i, 4, 0x7FFFFFF0u);
              return b;
          }, false },
        { "no head", [] { auto b = archivo(); renameTable (b, "head", "heae"); return b; }, false },
        { "a head without its magic number", [] { auto b = archivo(); writeBig (b, readBig (b, record (b, "head") + 8, 4) + 12, 4, 0); return b; }, false },
        { "no hhea", [] { auto b = archivo(); renameTable (b, "hhea", "hheb"); return b; }, false },
        { "no glyf", [] { auto b = archivo(); renameTable (b, "glyf", "glyg"); return b; }, false },
        { "no name: the face names no family", [] { auto b = archivo(); renameTable (b, "name", "namf"); return b; }, true },
    };
    return all;
}

TEST (FontBytes, OnlyWholeFontsBecomeTypefaces)
{
    for (const auto& c : byteCases())
    {
        SCOPED_TRACE (c.what);
        const auto bytes = c.bytes();
        // An empty vector may return any pointer, so the empty case passes a definite null with
        // size 0.
        const void* data = bytes.empty() ? nullptr : bytes.data();
        EXPECT_EQ (rv::FontTables::read (data, bytes.size()).has_value(), c.tablesAccepted);

        // Compares addresses, which works because byteCases() returns the same static vector on
        // each call. Only the first case is undamaged.
        const bool whole = &c == &byteCases().front();
        const auto face = rv::EmbeddedTypeface::create (data, bytes.size());
        EXPECT_EQ (face != nullptr, whole);

        const auto font = rv::makeFont (face.get(), 15.0f, juce::Font::plain);
        EXPECT_EQ (font.getTypefaceName(), whole ? juce::String ("Archivo") : juce::Font::getDefaultSansSerifFontName());
        EXPECT_FLOAT_EQ (font.getHeight(), 15.0f);
    }
}

TEST (FontBytes, TheCharacterMapIsRead)
{
    const auto bytes = archivo();
    const auto tables = rv::FontTables::read (bytes.data(), bytes.size());
    ASSERT_TRUE (tables.has_value());
    // U+FFFF closes the segment list of a format 4 character map, so a reader could take it for a
    // real character.
    const std::pair<juce::juce_wchar, bool> characters[] = { { 'A', true }, { ' ', true }, { 0xB1, true }, { 0x2192, true },
                                                             { 0x0000, false }, { 0xFFFF, false }, { 0x10FFFD, false } };
    for (const auto& [c, present] : characters)
        EXPECT_EQ (tables->hasCharacter (c), present) << "U+" << juce::String::toHexString ((int) c);
}

} // namespace
