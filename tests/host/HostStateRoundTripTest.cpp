// Host state through JUCE's VST 3 hosting: parameters, Vary ranges, program index, preset name
// and Random amount survive a save and a restore into a fresh instance, byte for byte; every
// factory program selected through the host's program list sets its values and the defaults.
#include "HostTool.h"

#include <gtest/gtest.h>

using hosttest::pluginBlob;
using hosttest::runHost;

namespace
{
// The reader skips the 8-byte header (magic and length) and leaves off the closing zero byte, then
// parses what lies between. It returns null for a file that cannot be read, is shorter than 9
// bytes or holds text that does not parse, so callers assert on the result first. The header's
// values are not checked here.
std::unique_ptr<juce::XmlElement> xmlOfPluginBlob (const juce::File& file)
{
    juce::MemoryBlock data;
    // Header and zero byte alone take 9 bytes. With fewer, the length passed below would go
    // negative, which fromUTF8 takes as leave to read on to a zero byte, past the end of the data.
    if (! file.loadFileAsData (data) || data.getSize() < 9)
        return {};
    return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (data.getData()) + 8, (int) data.getSize() - 9));
}

std::string path (const juce::File& f)
{
    return f.getFullPathName().toStdString();
}

TEST (HostStateRoundTrip, ParametersVaryRangesProgramIndexAndNameSurvive)
{
    const auto dir = hosttest::scratchDirectory();
    const auto in = dir.getChildFile ("everything.blob");
    const auto out = dir.getChildFile ("saved.blob");
    // Index 3 is "Slow Kaleidoscope" in the factory list, so the differing name survives only if
    // it is stored and not looked up from the index. The Random amount is 0.8 as a float, written
    // out as a double.
    const auto blob = pluginBlob ("<PARAMS randomAmount=\"0.8000000119209290\" preset=\"3\" presetName=\"Kaleidoscope, mine\">"
                                  "<PARAM id=\"cutoff\" value=\"1234.5\"/><PARAM id=\"pitch\" value=\"-7\"/>"
                                  "<PARAM id=\"l1shape\" value=\"4\"/><PARAM id=\"freerun\" value=\"1\"/>"
                                  "<EXTRA/><VARY cutoff=\"0.25\" pitch=\"0.5\" rsize=\"0.125\" rv_rate=\"4\"/></PARAMS>");
    ASSERT_TRUE (in.replaceWithData (blob.getData(), blob.getSize()));

    // A host sets two more parameters after the restore, then saves.
    const auto run = runHost ({ "state", "--state", path (in), "--param", "dfb=80", "--param", "fmode=High-pass",
                                "--plugin-out", path (out) });
    ASSERT_TRUE (run.passed()) << run.output;
    EXPECT_EQ (run.get ("state.mismatch_count"), "0");
    EXPECT_EQ (run.get ("state.host_mismatch_count"), "0");
    EXPECT_EQ (run.get ("state.blob_equal"), "true");
    EXPECT_EQ (run.get ("state.plugin_blob_equal"), "true");

    EXPECT_EQ (run.get ("state.property.preset"), "3");
    EXPECT_EQ (run.get ("state.property.presetName"), "Kaleidoscope, mine");
    EXPECT_NEAR (run.number ("state.property.randomAmount"), 0.8, 1.0e-6);
    // Three origins are mixed here: the first four values come from the blob, dfb and fmode from
    // the host's edits (High-pass is choice 1), and rmix and length are in neither, so they must
    // read as their defaults, 0 and 80.
    const std::pair<const char*, double> values[] = { { "cutoff", 1234.5 }, { "pitch", -7.0 }, { "l1shape", 4.0 }, { "freerun", 1.0 },
                                                      { "dfb", 80.0 },      { "fmode", 1.0 },  { "rmix", 0.0 },    { "length", 80.0 } };
    for (const auto& [id, value] : values)
        EXPECT_NEAR (run.number (std::string ("state.value.") + id), value, 1.0e-3) << id;

    // The saved processor blob: Vary ranges and rate, "EXTRA" then "VARY" last.
    auto xml = xmlOfPluginBlob (out);
    ASSERT_NE (xml, nullptr);
    const int n = xml->getNumChildElements();
    // 38 parameters plus "EXTRA" and "VARY" make 40 children. Stopping here on fewer also keeps
    // the two indices below, n - 2 and n - 1, in range.
    ASSERT_GE (n, 40);
    EXPECT_EQ (xml->getChildElement (n - 2)->getTagName(), "EXTRA");
    auto* vary = xml->getChildElement (n - 1);
    EXPECT_EQ (vary->getTagName(), "VARY");
    EXPECT_DOUBLE_EQ (vary->getDoubleAttribute ("cutoff"), 0.25);
    EXPECT_DOUBLE_EQ (vary->getDoubleAttribute ("pitch"), 0.5);
    EXPECT_DOUBLE_EQ (vary->getDoubleAttribute ("rsize"), 0.125);
    EXPECT_EQ (vary->getIntAttribute ("rv_rate"), 4);
    // The three ranges and rv_rate are the whole list: parameters without a range are not written.
    EXPECT_EQ (vary->getNumAttributes(), 4);
}

// Characters JUCE's writer refers to by number, as a Windows file name may hold them (a lone
// surrogate) and beyond: a state naming such a sample restores whole.
TEST (HostStateRoundTrip, ASamplePathWithLoneSurrogatesSurvives)
{
    const auto dir = hosttest::scratchDirectory();
    const auto in = dir.getChildFile ("odd-path.blob");
    const auto out = dir.getChildFile ("odd-path-saved.blob");
    // In hexadecimal the references are D800 in the name, then D800, DC00, DFFF, DBFF, 1 and
    // 110000 in the path. No high surrogate is directly followed by a low one, so none can join
    // into a valid pair, and 110000 is one past the last Unicode code point, 10FFFF.
    const auto blob = pluginBlob ("<PARAMS preset=\"2\" presetName=\"Take &#55296;\"><PARAM id=\"cutoff\" value=\"777\"/>"
                                  "<EXTRA sample=\"/samples/a&#55296;b&#56320;&#57343;&#56319;&#1;&#1114112;.wav\"/></PARAMS>");
    ASSERT_TRUE (in.replaceWithData (blob.getData(), blob.getSize()));

    const auto run = runHost ({ "state", "--state", path (in), "--plugin-out", path (out) });
    ASSERT_TRUE (run.passed()) << run.output;
    EXPECT_EQ (run.get ("state.blob_equal"), "true");
    EXPECT_EQ (run.get ("state.property.preset"), "2");
    EXPECT_NEAR (run.number ("state.value.cutoff"), 777.0, 1.0e-3);

    // UTF-32 gives each character a unit of its own, so the lone surrogates can be written as they
    // are. The closing 0 ends the string for CharPointer_UTF32.
    const juce::juce_wchar expected[] = { '/', 's', 'a', 'm', 'p', 'l', 'e', 's', '/', 'a', 0xd800, 'b', 0xdc00, 0xdfff, 0xdbff,
                                          1, 0x110000, '.', 'w', 'a', 'v', 0 };
    auto xml = xmlOfPluginBlob (out);
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (xml->getChildByName ("EXTRA"), nullptr);
    EXPECT_EQ (xml->getChildByName ("EXTRA")->getStringAttribute ("sample"), juce::String (juce::CharPointer_UTF32 (expected)));
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Take " + juce::String::charToString ((juce::juce_wchar) 0xd800));
}

// A damaged "preset" outside the program list is taken as the first program: JUCE's program
// parameter reports the index to the host as a normalised value, which must lie in 0..1.
TEST (HostStateRoundTrip, AProgramIndexOutsideTheListReadsAsTheFirst)
{
    const auto dir = hosttest::scratchDirectory();
    // The indices lie just outside the ten programs on either side (-1 and 10) and at the two ends
    // of a 32-bit int.
    for (const char* preset : { "-1", "-2147483648", "10", "2147483647" })
    {
        const auto in = dir.getChildFile (juce::String ("preset") + preset + ".blob");
        const auto blob = pluginBlob (juce::String ("<PARAMS preset=\"") + preset + "\"><PARAM id=\"cutoff\" value=\"777\"/></PARAMS>");
        ASSERT_TRUE (in.replaceWithData (blob.getData(), blob.getSize()));

        const auto run = runHost ({ "info", "--no-midi-cc", "--state", path (in) });
        ASSERT_TRUE (run.passed()) << run.output;
        // The name is asserted so that a shifted parameter list stops here and another parameter's
        // value cannot pass for the program's.
        ASSERT_EQ (run.get ("param.39.name"), "Program");
        const double value = run.number ("param.39.value");
        // Ten programs are spread over 0..1 in ninths, so an index of 10 passed on as it is would
        // read 10 / 9, about 1.11, and -1 would read about -0.11.
        EXPECT_TRUE (value >= 0.0 && value <= 1.0) << preset << ": " << value;
        EXPECT_EQ (value, 0.0) << preset;
        EXPECT_EQ (run.get ("program.current"), "0") << preset;
    }
}

// One factory program: its place in the list, which is also the "preset" it saves, and values it
// must set. A value may equal the default, as rate 9 does in "Tape Confetti".
struct ProgramCase
{
    int index;
    const char* name;
    std::vector<std::pair<const char*, double>> values;
};

class HostProgramList : public ::testing::TestWithParam<ProgramCase> {};

// Each case first restores a state with 14 altered parameters and the next program as current:
// program 0 starts from 1, program 9 wraps to 0. Selecting the case's own program must then
// replace those values.
TEST_P (HostProgramList, SetsTheProgramsValuesAndEveryOtherDefault)
{
    const auto& c = GetParam();
    const auto dir = hosttest::scratchDirectory();
    const auto away = dir.getChildFile ("away-" + juce::String (c.index) + ".blob");

    // Start from a state with Vary ranges and values away from every default checked below.
    // The host's program list selects a program only when it differs from the current one.
    const auto blob = pluginBlob ("<PARAMS preset=\"" + juce::String ((c.index + 1) % 10) + "\"><PARAM id=\"source\" value=\"1\"/><PARAM id=\"manual\" value=\"1\"/>"
                                  "<PARAM id=\"cutoff\" value=\"444\"/><PARAM id=\"rmix\" value=\"77\"/><PARAM id=\"dmix\" value=\"66\"/>"
                                  "<PARAM id=\"length\" value=\"11\"/><PARAM id=\"rate\" value=\"1\"/><PARAM id=\"attack\" value=\"99\"/>"
                                  "<PARAM id=\"release\" value=\"222\"/><PARAM id=\"history\" value=\"15\"/><PARAM id=\"jump\" value=\"5\"/>"
                                  "<PARAM id=\"volume\" value=\"-9\"/><PARAM id=\"pitch\" value=\"12\"/><PARAM id=\"fmode\" value=\"1\"/>"
                                  "<VARY cutoff=\"0.5\" volume=\"0.3\" rv_rate=\"2\"/></PARAMS>");
    ASSERT_TRUE (away.replaceWithData (blob.getData(), blob.getSize()));
    const auto out = dir.getChildFile ("program-" + juce::String (c.index) + ".blob");

    const auto run = runHost ({ "state", "--state", path (away), "--program", std::to_string (c.index), "--plugin-out", path (out) });
    ASSERT_TRUE (run.passed()) << run.output;
    EXPECT_EQ (run.get ("setup.program_name"), c.name);
    EXPECT_EQ (run.get ("state.property.preset"), std::to_string (c.index));
    EXPECT_EQ (run.get ("state.property.presetName"), c.name);

    // These are the same 14 parameters the starting state sets, each with a default that differs
    // from its value there, so one that was not reset shows up.
    const std::pair<const char*, double> defaults[] = { { "source", 0 },    { "manual", 0 },  { "cutoff", 20000 }, { "rmix", 0 },
                                                        { "dmix", 0 },      { "length", 80 }, { "rate", 9 },       { "attack", 4 },
                                                        { "release", 30 },  { "history", 4 }, { "jump", 100 },     { "volume", 0 },
                                                        { "pitch", 0 },     { "fmode", 0 } };
    for (const auto& [id, value] : defaults)
    {
        // A value the program lists takes the place of the default: for "Glass Shards" cutoff is
        // expected at 9000, while volume, which it does not list, is expected back at 0 from -9.
        double expected = value;
        for (const auto& [listed, programValue] : c.values)
            if (std::string (listed) == id)
                expected = programValue;
        EXPECT_NEAR (run.number (std::string ("state.value.") + id), expected, 1.0e-3) << c.name << " " << id;
    }
    // This second pass reaches the parameters that are not among the defaults above, such as reso,
    // l1shape, xfade and dfb. "Init" lists nothing and skips it.
    for (const auto& [id, value] : c.values)
        EXPECT_NEAR (run.number (std::string ("state.value.") + id), value, 1.0e-3) << c.name << " " << id;

    // Loading a program clears every Vary range and the rate.
    auto xml = xmlOfPluginBlob (out);
    ASSERT_NE (xml, nullptr);
    auto* vary = xml->getChildByName ("VARY");
    // The element is still written when no range is set, so it is the missing attributes that tell
    // that cutoff, volume and rv_rate are gone.
    ASSERT_NE (vary, nullptr);
    EXPECT_EQ (vary->getNumAttributes(), 0) << vary->toString();
}

// Tests are named by index, since GoogleTest does not take the spaces in the program names.
INSTANTIATE_TEST_SUITE_P (
    Factory, HostProgramList,
    ::testing::Values (
        ProgramCase { 0, "Init", {} },
        ProgramCase { 1, "Glass Shards", { { "rate", 12 }, { "length", 55 }, { "attack", 2 }, { "release", 25 }, { "cutoff", 9000 }, { "dmix", 18 }, { "rmix", 35 } } },
        ProgramCase { 2, "Tape Confetti", { { "rate", 9 }, { "length", 85 }, { "reverse", 35 }, { "cutoff", 3500 }, { "reso", 1.5 }, { "l1shape", 6 }, { "dmix", 25 }, { "rmix", 15 } } },
        ProgramCase { 3, "Slow Kaleidoscope", { { "rate", 3 }, { "length", 100 }, { "attack", 180 }, { "release", 400 }, { "cutoff", 2500 }, { "rmix", 55 }, { "xfade", 40 } } },
        ProgramCase { 4, "Puppet Strings", { { "manual", 1 }, { "attack", 3 }, { "release", 120 }, { "dmix", 30 }, { "dfb", 40 }, { "rmix", 25 } } },
        ProgramCase { 5, "Octave Rain", { { "rate", 14 }, { "length", 40 }, { "release", 60 }, { "fmode", 1 }, { "cutoff", 300 }, { "dmix", 20 }, { "rmix", 45 } } },
        ProgramCase { 6, "Live Shuffle", { { "source", 1 }, { "rate", 9 }, { "length", 100 }, { "history", 4 }, { "jump", 70 } } },
        ProgramCase { 7, "Live Stutter Gate", { { "source", 1 }, { "rate", 12 }, { "length", 45 }, { "attack", 2 }, { "release", 15 }, { "history", 2 }, { "dmix", 20 } } },
        ProgramCase { 8, "Live Cathedral", { { "source", 1 }, { "rate", 6 }, { "length", 100 }, { "attack", 60 }, { "release", 300 }, { "fmode", 1 }, { "cutoff", 180 }, { "rmix", 60 } } },
        ProgramCase { 9, "Live Keys", { { "source", 1 }, { "manual", 1 }, { "attack", 4 }, { "release", 80 }, { "history", 6 }, { "dmix", 15 } } }),
    [] (const auto& caseInfo) { return "Program" + std::to_string (caseInfo.param.index); });
} // namespace
