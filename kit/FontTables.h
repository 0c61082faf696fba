#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace rv
{
/** What the kit reads of TrueType or OpenType font bytes before it hands them to the platform:
    the table directory and the characters of the Unicode character map. */
class FontTables
{
public:
    /** The tables of a single font (tag 0x00010000, "true" or "OTTO") whose table directory lies
        inside the bytes and which has every table a typeface needs ("head", "hhea", "hmtx",
        "maxp", a Unicode "cmap", and "glyf" with "loca" or "CFF "/"CFF2"); nothing otherwise,
        so WOFF, WOFF2 and collections are refused. Any thread. */
    static std::optional<FontTables> read (const void* data, std::size_t size);

    /** Whether the character map gives the character a glyph other than glyph 0. */
    bool hasCharacter (juce::juce_wchar character) const;

private:
    using Range = std::pair<std::uint32_t, std::uint32_t>; // first and last character

    void add (std::uint32_t first, std::uint32_t last);
    void finish();

    std::vector<Range> ranges;
};
} // namespace rv
