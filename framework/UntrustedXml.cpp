// XML from outside: a structure check before JUCE's recursive parser sees the text.
#include "framework/UntrustedXml.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ombrel
{
namespace
{
/** Walks the text the way juce::XmlDocument reads it, but refuses every construct the parser
    would read differently from what is written (its error recovery, DTD entities, a gap after
    '<'), so for accepted text the element nesting seen here is the parser's recursion depth. */
class StructureCheck
{
public:
    StructureCheck (const juce::String& source, int depthLimit) : maxDepth (depthLimit)
    {
        // The same decoding the parser applies, one code point per entry, zero-terminated.
        auto p = source.getCharPointer();
        for (auto c = p.getAndAdvance(); c != 0; c = p.getAndAdvance())
            text.push_back (c);
        text.push_back (0);
    }

    bool run()
    {
        if (! skipMisc())
            return false;

        if (startsWith ("<!DOCTYPE"))
        {
            // Skipped as the parser skips it: up to the '>' that balances every '<'.
            pos += 9;
            for (int open = 1; open > 0; ++pos)
            {
                if (peek() == 0)
                    return false;
                if (text[pos] == '<')
                    ++open;
                else if (text[pos] == '>')
                    --open;
            }

            if (! skipMisc())
                return false;
        }

        return peek() == '<' && element();
    }

private:
    juce::juce_wchar peek (size_t offset = 0) const noexcept
    {
        return pos + offset < text.size() ? text[pos + offset] : 0;
    }

    bool startsWith (const char* literal) const noexcept
    {
        for (size_t i = 0; literal[i] != 0; ++i)
            if (peek (i) != (juce::juce_wchar) (unsigned char) literal[i])
                return false;
        return true;
    }

    bool startsWithIgnoringCase (size_t offset, const char* literal) const noexcept
    {
        for (size_t i = 0; literal[i] != 0; ++i)
        {
            const auto c = peek (offset + i);
            const auto l = (juce::juce_wchar) (unsigned char) literal[i];
            if (c != l && ! (c >= 'A' && c <= 'Z' && c + ('a' - 'A') == l))
                return false;
        }
        return true;
    }

    /** Moves past the next occurrence of terminator at or after from; false when there is none. */
    bool skipPast (size_t from, const char* terminator)
    {
        const auto length = std::strlen (terminator);
        for (pos = from; peek() != 0; ++pos)
            if (startsWith (terminator))
            {
                pos += length;
                return true;
            }
        return false;
    }

    static bool isSpace (juce::juce_wchar c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    }

    void skipSpaces() noexcept
    {
        while (isSpace (peek()))
            ++pos;
    }

    // The parser's identifier characters.
    static bool isNameChar (juce::juce_wchar c) noexcept
    {
        if (c < 160)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';
        return juce::CharacterFunctions::isLetterOrDigit (c);
    }

    // A name also starts the way XML names start (no digit, '-' or '.').
    static bool isNameStart (juce::juce_wchar c) noexcept
    {
        return isNameChar (c) && ! (c >= '0' && c <= '9') && c != '-' && c != '.' && (c < 128 || c >= 0xc0);
    }

    bool skipName() noexcept
    {
        if (! isNameStart (peek()))
            return false;
        while (isNameChar (peek()))
            ++pos;
        return true;
    }

    // White space, comments and processing instructions outside the root element.
    bool skipMisc()
    {
        for (;;)
        {
            skipSpaces();
            if (startsWith ("<!--"))
            {
                if (! skipPast (pos + 4, "-->"))
                    return false;
            }
            else if (startsWith ("<?"))
            {
                if (! skipPast (pos + 2, "?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    // A value the parser turns into that one character, which JUCE's writer refers to by the
    // same number again. The writer refers to every character outside printable ASCII by
    // number, and a JUCE string's characters are whatever its UTF-8 decoder yields: any value
    // from 1 up to 22 bits (four bytes of UTF-8 form), lone surrogates included, as Windows file
    // names hold them. 0 is never written, and the parser would read it as nothing.
    static bool isReferableChar (juce::int64 c) noexcept
    {
        return c >= 1 && c <= 0x3fffff;
    }

    // A predefined entity or a character reference; nothing that needs a DTD.
    bool reference()
    {
        for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            if (startsWithIgnoringCase (1, name))
            {
                pos += 1 + std::strlen (name);
                return true;
            }

        if (peek (1) != '#')
            return false;

        size_t p = pos + 2;
        const bool hex = peek (2) == 'x' || peek (2) == 'X';
        if (hex)
            ++p;

        juce::int64 value = 0;
        int digits = 0;
        for (; p < text.size() && text[p] != ';'; ++p)
        {
            const auto c = text[p];
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue (c)
                                  : (c >= '0' && c <= '9' ? (int) (c - '0') : -1);
            if (digit < 0 || ++digits > (hex ? 6 : 7))
                return false;
            value = value * (hex ? 16 : 10) + digit;
        }

        if (p >= text.size() || digits == 0 || ! isReferableChar (value))
            return false;
        pos = p + 1;
        return true;
    }

    bool sameName (size_t a, size_t lengthA, size_t b, size_t lengthB) const noexcept
    {
        if (lengthA != lengthB)
            return false;
        for (size_t i = 0; i < lengthA; ++i)
            if (text[a + i] != text[b + i])
                return false;
        return true;
    }

    // From the '<' of the root element to its end, without recursion.
    bool element()
    {
        struct OpenTag { size_t start, length; };
        std::vector<OpenTag> open;

        for (;;)
        {
            ++pos;
            const auto nameStart = pos;
            if (! skipName())
                return false;
            const auto nameLength = pos - nameStart;

            bool empty = false;
            for (;;)
            {
                skipSpaces();
                if (peek() == '/' && peek (1) == '>')
                {
                    pos += 2;
                    empty = true;
                    break;
                }
                if (peek() == '>')
                {
                    ++pos;
                    break;
                }

                if (! skipName())
                    return false;
                skipSpaces();
                if (peek() != '=')
                    return false;
                ++pos;
                skipSpaces();

                const auto quote = peek();
                if (quote != '"' && quote != '\'')
                    return false;
                ++pos;
                while (peek() != quote)
                {
                    if (peek() == 0)
                        return false;
                    if (peek() == '&')
                    {
                        if (! reference())
                            return false;
                    }
                    else
                    {
                        ++pos;
                    }
                }
                ++pos;
            }

            // An empty element is a level of the parser's recursion too.
            if ((int) open.size() + 1 > maxDepth)
                return false;
            if (! empty)
                open.push_back ({ nameStart, nameLength });
            else if (open.empty())
                return true;

            // Content of the innermost open element, up to the next child's start tag.
            for (;;)
            {
                const auto c = peek();
                if (c == 0)
                    return false;

                if (c == '&')
                {
                    if (! reference())
                        return false;
                    continue;
                }

                if (c != '<')
                {
                    ++pos;
                    continue;
                }

                if (startsWith ("<!--"))
                {
                    if (! skipPast (pos + 4, "-->"))
                        return false;
                    continue;
                }
                if (startsWith ("<![CDATA["))
                {
                    if (! skipPast (pos + 9, "]]>"))
                        return false;
                    continue;
                }
                if (startsWith ("<?"))
                {
                    // The parser skips a processing instruction and then re-reads the text
                    // after it from the instruction again, forever: only markup may follow.
                    if (! skipPast (pos + 2, "?>") || ! skipMisc() || peek() != '<')
                        return false;
                    continue;
                }

                if (peek (1) == '/')
                {
                    pos += 2;
                    const auto closeStart = pos;
                    if (! skipName() || ! sameName (open.back().start, open.back().length, closeStart, pos - closeStart))
                        return false;
                    skipSpaces();
                    if (peek() != '>')
                        return false;
                    ++pos;
                    open.pop_back();
                    if (open.empty())
                        return true;
                    continue;
                }

                break; // a child element starts here
            }
        }
    }

    std::vector<juce::juce_wchar> text;
    size_t pos = 0;
    const int maxDepth;
};
} // namespace

bool isSafeXmlText (const juce::String& text, int maxDepth)
{
    return StructureCheck (text, maxDepth).run();
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text, int maxDepth)
{
    if (! isSafeXmlText (text, maxDepth))
        return {};

    // Parsed from the text alone: without an input source the parser opens no other file.
    return juce::XmlDocument (text).getDocumentElement();
}

std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file, juce::int64 maxBytes)
{
    // Only a regular file: a named pipe or device would block or never end.
    std::error_code error;
    if (maxBytes < 0 || ! std::filesystem::is_regular_file (std::filesystem::u8path (file.getFullPathName().toStdString()), error))
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    // One byte beyond the limit tells a larger file, whatever size the system reports.
    const auto limit = (size_t) maxBytes + 1;
    juce::MemoryBlock data (limit + 4, true);
    size_t total = 0;
    while (total < limit)
    {
        const int n = in.read (static_cast<char*> (data.getData()) + total, (int) juce::jmin (limit - total, (size_t) 65536));
        if (n <= 0)
            break;
        total += (size_t) n;
    }

    if (total > (size_t) maxBytes || in.getStatus().failed())
        return {};

    return parseUntrustedXml (juce::String::createStringFromData (data.getData(), (int) total));
}
} // namespace ombrel
