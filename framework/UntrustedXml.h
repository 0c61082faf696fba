#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace ombrel
{
/** Deepest element nesting accepted from outside; JUCE's parser recurses once per level. */
inline constexpr int maxUntrustedXmlDepth = 128;

/** True when text is an XML document that JUCE's parser reads exactly as it is written: a prolog
    of white space, comments, processing instructions and at most one DOCTYPE, then one element
    with quoted attributes, matching end tags, and only the predefined entities or character
    references (so no DTD entity is ever expanded), nested at most maxDepth deep. Anything after
    the root element is not looked at (the parser ignores it too). Any thread. */
bool isSafeXmlText (const juce::String& text, int maxDepth = maxUntrustedXmlDepth);

/** The document element of text from outside, or null when it fails isSafeXmlText (with maxDepth)
    or does not parse. Any thread. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text, int maxDepth = maxUntrustedXmlDepth);

/** Reads a regular file of at most maxBytes and parses it with parseUntrustedXml; null for a
    missing, special, larger or unreadable file. Any thread. */
std::unique_ptr<juce::XmlElement> parseUntrustedXmlFile (const juce::File& file, juce::int64 maxBytes);
} // namespace ombrel
