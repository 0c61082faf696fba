/*
 * Checks that a block of bytes is laid out as an OpenType font and collects the characters it maps
 * to a glyph. read goes through the table directory, demands the tables it needs, picks one
 * Unicode character map and hands its characters to add. finish must then sort and merge the
 * ranges, because hasCharacter does a binary search on them. The font's bytes are read through
 * Bytes, which checks each offset against the block.
 */
#include "kit/FontTables.h"

#include <algorithm>

namespace rv
{
namespace
{
// Packs the letters in the order u32 reads them, so tags compare as numbers: "glyf" is 0x676C7966.
// The array size of 5 counts the terminating zero.
constexpr std::uint32_t tag (const char (&text)[5])
{
    return (std::uint32_t (std::uint8_t (text[0])) << 24) | (std::uint32_t (std::uint8_t (text[1])) << 16)
           | (std::uint32_t (std::uint8_t (text[2])) << 8) | std::uint32_t (std::uint8_t (text[3]));
}

/** Big-endian reads inside a span of bytes; every read outside it fails. */
class Bytes
{
public:
    Bytes (const std::uint8_t* start, std::size_t length) : data (start), size (length) {}

    // Subtracts instead of adding offset and length, since a sum of values from the font could
    // overflow. With size 100, offset 90 and length 20, 20 exceeds the 10 left and the test fails.
    bool contains (std::size_t offset, std::size_t length) const { return offset <= size && length <= size - offset; }

    std::optional<std::uint32_t> read (std::size_t offset, int width) const
    {
        if (! contains (offset, (std::size_t) width))
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | data[offset + (std::size_t) i];
        return value;
    }

    std::optional<std::uint32_t> u16 (std::size_t offset) const { return read (offset, 2); }
    std::optional<std::uint32_t> u32 (std::size_t offset) const { return read (offset, 4); }

    // A part that does not fit becomes an empty span, whose reads all fail. Offsets into a slice
    // count from its own start.
    Bytes slice (std::size_t offset, std::size_t length) const
    {
        return contains (offset, length) ? Bytes (data + offset, length) : Bytes (data, 0);
    }

    std::size_t length() const { return size; }

private:
    const std::uint8_t* data;
    std::size_t size;
};

struct Table
{
    std::uint32_t tag;
    Bytes bytes;
};

// The first table with the tag decides: if it is too short the result is nothing, even if a longer
// one with the same tag follows.
std::optional<Bytes> findTable (const std::vector<Table>& tables, std::uint32_t wanted, std::size_t minimumLength)
{
    for (const auto& table : tables)
        if (table.tag == wanted)
            return table.bytes.length() >= minimumLength ? std::optional<Bytes> (table.bytes) : std::nullopt;
    return std::nullopt;
}

constexpr std::uint32_t lastCharacter = 0x10FFFF;
} // namespace

// A reversed range is dropped silently, which read relies on when it leaves out the only character
// of a group.
void FontTables::add (std::uint32_t first, std::uint32_t last)
{
    if (first <= last && first <= lastCharacter)
        ranges.emplace_back (first, std::min (last, lastCharacter));
}

void FontTables::finish()
{
    std::sort (ranges.begin(), ranges.end());
    std::vector<Range> merged;
    for (const auto& range : ranges)
    {
        // Ranges that merely touch are joined too: 65-70 and 71-80 become 65-80. The max keeps the
        // longer end when one range lies inside another, and add's upper limit keeps the + 1 from
        // overflowing.
        if (! merged.empty() && range.first <= merged.back().second + 1)
            merged.back().second = std::max (merged.back().second, range.second);
        else
            merged.push_back (range);
    }
    ranges = std::move (merged);
}

bool FontTables::hasCharacter (juce::juce_wchar character) const
{
    const auto c = (std::uint32_t) character;
    // Finds the first range that starts after c, so only the one before it can hold c. With 65-90
    // and 97-122, 100 is found in the second, while 92 is tested against the first and fails.
    const auto next = std::upper_bound (ranges.begin(), ranges.end(), Range { c, 0xFFFFFFFFu });
    return next != ranges.begin() && std::prev (next)->second >= c;
}

std::optional<FontTables> FontTables::read (const void* data, std::size_t size)
{
    if (data == nullptr)
        return std::nullopt;
    const Bytes font (static_cast<const std::uint8_t*> (data), size);

    const auto version = font.u32 (0);
    const auto tableCount = font.u16 (4);
    if (! version || ! tableCount || *tableCount == 0)
        return std::nullopt;
    const bool outlinesInCff = *version == tag ("OTTO");
    if (*version != 0x00010000u && *version != tag ("true") && ! outlinesInCff)
        return std::nullopt;

    std::vector<Table> tables;
    for (std::size_t i = 0; i < *tableCount; ++i)
    {
        // The directory follows a 12-byte header in 16-byte records: tag, checksum, offset,
        // length. The checksum is not read.
        const std::size_t record = 12 + 16 * i;
        const auto name = font.u32 (record);
        const auto offset = font.u32 (record + 8);
        const auto length = font.u32 (record + 12);
        // One entry that points outside the block refuses the whole font, even if its table is not
        // needed here.
        if (! name || ! offset || ! length || ! font.contains (*offset, *length))
            return std::nullopt;
        tables.push_back ({ *name, font.slice (*offset, *length) });
    }

    const auto head = findTable (tables, tag ("head"), 54);
    if (! head || head->u32 (12) != 0x5F0F3CF5u)
        return std::nullopt;
    // The version decides which outline tables must exist: CFF data for "OTTO", otherwise glyf
    // together with loca.
    const bool outlines = outlinesInCff ? (findTable (tables, tag ("CFF "), 1) || findTable (tables, tag ("CFF2"), 1))
                                        : (findTable (tables, tag ("glyf"), 1) && findTable (tables, tag ("loca"), 2));
    if (! findTable (tables, tag ("hhea"), 36) || ! findTable (tables, tag ("hmtx"), 2)
        || ! findTable (tables, tag ("maxp"), 6) || ! outlines)
        return std::nullopt;

    const auto cmap = findTable (tables, tag ("cmap"), 4);
    if (! cmap)
        return std::nullopt;

    // The best Unicode subtable: a full-range map (format 12) before a basic-plane one (format 4).
    std::optional<Bytes> best;
    std::uint32_t bestFormat = 0;
    const auto subtableCount = cmap->u16 (2).value_or (0);
    for (std::size_t i = 0; i < subtableCount; ++i)
    {
        const auto platform = cmap->u16 (4 + 8 * i);
        const auto encoding = cmap->u16 (6 + 8 * i);
        const auto offset = cmap->u32 (8 + 8 * i);
        if (! platform || ! encoding || ! offset)
            return std::nullopt;
        // Platform 0 is Unicode; platform 3 is Windows, where encoding 1 covers the basic plane
        // and 10 the full range.
        const bool unicode = *platform == 0 || (*platform == 3 && (*encoding == 1 || *encoding == 10));
        const auto format = cmap->u16 (*offset);
        if (! unicode || ! format || (*format != 4 && *format != 12) || *format <= bestFormat)
            continue;
        // Runs to the end of the cmap table, as the subtable's own length is not consulted. The
        // format was read at this offset, so the subtraction cannot go below zero.
        best = cmap->slice (*offset, cmap->length() - *offset);
        bestFormat = *format;
    }
    if (! best)
        return std::nullopt;

    FontTables result;
    if (bestFormat == 12)
    {
        // Groups of 12 bytes start at byte 16: first character, last character and the first one's
        // glyph. The loop dereferences its reads without a test and so depends on this check.
        const auto groups = best->u32 (12);
        if (! groups || ! best->contains (16, (std::size_t) *groups * 12))
            return std::nullopt;
        for (std::size_t g = 0; g < *groups; ++g)
        {
            const auto first = *best->u32 (16 + 12 * g);
            const auto last = *best->u32 (20 + 12 * g);
            const auto glyph = *best->u32 (24 + 12 * g);
            // Glyphs count up through a group, so only its first character can have glyph 0, the
            // missing glyph: 65-70 starting at glyph 0 adds 66-70.
            result.add (glyph == 0 ? first + 1 : first, last);
        }
    }
    else
    {
        // The field holds twice the segment count. Four arrays follow, with two bytes of padding
        // after the first: for 3 segments they start at 14, 22, 28 and 34. Checking the last one
        // covers the earlier ones too.
        const auto segments = best->u16 (6).value_or (0) / 2;
        const std::size_t ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                          rangeOffsets = deltas + 2 * segments;
        if (segments == 0 || ! best->contains (rangeOffsets, 2 * segments))
            return std::nullopt;
        for (std::size_t s = 0; s < segments; ++s)
        {
            const auto first = *best->u16 (starts + 2 * s);
            const auto last = *best->u16 (ends + 2 * s);
            const auto delta = *best->u16 (deltas + 2 * s);
            const auto rangeOffset = *best->u16 (rangeOffsets + 2 * s);
            // Stops before 0xFFFF, the value that closes the segment list and is not a character.
            for (std::uint32_t c = first; c <= last && c < 0xFFFF; ++c)
            {
                // The delta works modulo 65536, which lets it act as a negative number: 65 with
                // delta 65504 gives glyph 33.
                std::uint32_t glyph = (c + delta) & 0xFFFF;
                if (rangeOffset != 0)
                {
                    // The range offset counts from its own place in the array, hence the address
                    // starts there. An entry that is 0 or lies outside the data leaves the
                    // character out, and the delta applies only to other entries.
                    const auto index = best->u16 (rangeOffsets + 2 * s + rangeOffset + 2 * (c - first));
                    glyph = (index && *index != 0) ? ((*index + delta) & 0xFFFF) : 0;
                }
                if (glyph != 0)
                    result.add (c, c);
            }
        }
    }
    result.finish();
    // A font that maps no character at all is refused, so a result that is returned has at least
    // one range.
    if (result.ranges.empty())
        return std::nullopt;
    return result;
}
} // namespace rv
