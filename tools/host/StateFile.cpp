#include "StateFile.h"

#include "OutputFile.h"
#include "PluginState.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace jhost
{
namespace
{
constexpr juce::uint32 blobMagic = 0x21324356; // "VC2!"
const char* const trailerId = "JUCEPrivateData";

/** What bytes that are no state look like, for the message. */
juce::String describeOther (const juce::MemoryBlock& bytes)
{
    const auto start = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) juce::jmin<size_t> (bytes.getSize(), 64))
                           .trimStart();
    if (start.startsWithChar ('<') || start.startsWith (juce::CharPointer_UTF8 ("\xef\xbb\xbf<")))
        return "holds no plug-in state: it is XML text, not a saved state (those start with \"VC2!\")";
    if (bytes.getSize() >= 12 && std::memcmp (bytes.getData(), "RIFF", 4) == 0)
        return "holds no plug-in state: it is a RIFF (WAV) file";
    return "holds no plug-in state (a saved state starts with \"VC2!\")";
}

/** Whether bytes [from, size) are exactly the wrapper's trailer: 0 as 8 bytes, its data, the
    data's size as 8 bytes and "JUCEPrivateData". */
bool isWrapperTrailer (const char* bytes, size_t from, size_t size)
{
    const auto idSize = std::strlen (trailerId);
    if (size < from || size - from < 16 + idSize || std::memcmp (bytes + size - idSize, trailerId, idSize) != 0)
        return false;
    juce::uint64 zero = 0, dataSize = 0;
    std::memcpy (&zero, bytes + from, 8);
    std::memcpy (&dataSize, bytes + size - idSize - 8, 8);
    return zero == 0 && dataSize == size - from - 16 - idSize;
}
} // namespace

juce::String checkPluginBlob (const juce::MemoryBlock& data, std::unique_ptr<juce::XmlElement>& xml)
{
    const auto size = data.getSize();
    const auto* bytes = static_cast<const char*> (data.getData());
    if (size == 0)
        return "is empty";
    if (size < 8 || juce::ByteOrder::littleEndianInt (bytes) != blobMagic)
        return describeOther (data);

    const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length > size - 8)
        return "is cut short: its header gives " + juce::String ((juce::int64) length) + " bytes of state, "
               + juce::String ((juce::int64) (size - 8)) + " follow";

    xml = juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) length));
    if (xml == nullptr)
        return "holds no plug-in state: its XML does not parse";

    // After the text: its zero byte, then nothing or the wrapper's trailer (which the wrapper
    // trusts: a damaged one makes it read out of bounds).
    auto end = 8 + length;
    if (end < size && bytes[end] == 0)
        ++end;
    if (end < size && ! isWrapperTrailer (bytes, end, size))
    {
        const auto extra = (juce::int64) (size - end);
        return "ends in " + juce::String (extra) + (extra == 1 ? " byte that is not" : " bytes that are not") + " the wrapper's trailer";
    }
    return {};
}

bool StateFile::read (const juce::File& file, StateFile& result, juce::String& error)
{
    const auto path = file.getFullPathName();
    result = {};
    result.file = file;
    if (! file.existsAsFile())
    {
        error = notAFile (file);
        return false;
    }

    juce::MemoryBlock data;
    if (file.getSize() > 0 && ! file.loadFileAsData (data))
    {
        error = "cannot read " + path;
        return false;
    }

    // A host state is a blob whose tree is "VST3PluginState"; its component part is checked as
    // the plug-in's own blob.
    std::unique_ptr<juce::XmlElement> xml;
    if (const auto problem = checkPluginBlob (data, xml); problem.isNotEmpty())
    {
        error = path + " " + problem;
        return false;
    }
    result.isHostState = xml->hasTagName (hostStateRoot);
    if (! result.isHostState)
    {
        result.tree = juce::ValueTree::fromXml (*xml);
        result.hostState = hostStateFromFileData (data);
        return true;
    }

    const auto component = componentStateOf (data);
    if (component.isEmpty())
    {
        error = path + " is a host state that holds no plug-in state";
        return false;
    }
    if (const auto problem = checkPluginBlob (component, xml); problem.isNotEmpty())
    {
        error = "the plug-in state in " + path + " " + problem;
        return false;
    }
    result.tree = juce::ValueTree::fromXml (*xml);
    result.hostState = data;
    return true;
}
} // namespace jhost
