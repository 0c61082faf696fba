// Host state: save, restore into a fresh instance, compare values and bytes; state files.
#include "HostTool.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using hosttest::runHost;

namespace
{
TEST (HostState, ProgramSurvivesSaveAndRestore)
{
    const auto run = runHost ({ "state", "--program", "Octave Rain" });
    ASSERT_TRUE (run.passed()) << run.output;
    EXPECT_EQ (run.get ("state.root"), "PARAMS");
    EXPECT_EQ (run.get ("state.param_count"), "38");
    EXPECT_EQ (run.get ("state.property.preset"), "5");
    EXPECT_EQ (run.get ("state.property.presetName"), "Octave Rain");
    // This comparison is exact: the number is 0.3 as a float widened to a double, so the digits of
    // the report must parse to the same double as this literal.
    EXPECT_EQ (run.number ("state.property.randomAmount"), 0.300000011920929);

    // The program's values, and the defaults of what it does not list.
    const std::pair<const char*, double> values[] = {
        { "rate", 14.0 }, { "length", 40.0 }, { "release", 60.0 }, { "octchance", 70.0 }, { "octrange", 1.0 },
        { "fmode", 1.0 }, { "cutoff", 300.0 }, { "dmix", 20.0 }, { "rmix", 45.0 }, { "attack", 4.0 }, { "l1depth", 0.0 },
    };
    for (const auto& [id, value] : values)
        EXPECT_NEAR (run.number (std::string ("state.value.") + id), value, 1.0e-4) << id;

    EXPECT_EQ (run.get ("state.mismatch_count"), "0");
    EXPECT_EQ (run.get ("state.host_mismatch_count"), "0");
    EXPECT_EQ (run.get ("state.blob_equal"), "true");
}

// assignment is the text given after --param, id the name the report uses. They can differ, as
// "Attack" and "attack" do.
struct ParamText
{
    const char* assignment;
    const char* id;
    double value;
};

// One run takes all eight assignments; each sets a different parameter, so none overwrites
// another. "@" marks a normalised value: volume=@1 is the top of its range, 24, and rate=@0 the
// first choice, 0. Otherwise the text is a plain value, with or without a unit (2 kHz gives 2000),
// a choice's name or its index.
TEST (HostState, ParametersSetByTextChoiceIndexOrNormalisedValue)
{
    const ParamText cases[] = {
        { "cutoff=2 kHz", "cutoff", 2000.0 },      { "fmode=High-pass", "fmode", 1.0 }, { "l1shape=6", "l1shape", 6.0 },
        { "volume=@1", "volume", 24.0 },           { "Attack=250", "attack", 250.0 },   { "manual=1", "manual", 1.0 },
        { "rate=@0", "rate", 0.0 },                { "pitch=-12", "pitch", -12.0 },
    };
    std::vector<std::string> args { "state" };
    for (const auto& c : cases)
    {
        args.push_back ("--param");
        args.push_back (c.assignment);
    }

    const auto run = runHost (args);
    ASSERT_TRUE (run.passed()) << run.output;
    for (const auto& c : cases)
        EXPECT_NEAR (run.number (std::string ("state.value.") + c.id), c.value, 1.0e-3) << c.assignment;
    EXPECT_EQ (run.get ("state.blob_equal"), "true");
}

TEST (HostState, SavedFileRestoresInAnotherRun)
{
    const auto file = hosttest::scratchDirectory().getChildFile ("tape.state");
    const auto saved = runHost ({ "state", "--program", "2", "--param", "volume=-6", "--out", file.getFullPathName().toStdString() });
    ASSERT_TRUE (saved.passed()) << saved.output;
    ASSERT_TRUE (file.existsAsFile());

    const auto restored = runHost ({ "state", "--state", file.getFullPathName().toStdString() });
    ASSERT_TRUE (restored.passed()) << restored.output;
    // The keys come from the first run's report, so every value it gives is compared, not just
    // volume. Both sides are text, so no tolerance is involved.
    for (const auto& key : saved.keysStartingWith ("state.value."))
        EXPECT_EQ (restored.get (key), saved.get (key)) << key;
    EXPECT_EQ (restored.get ("state.property.preset"), "2");

    const auto render = runHost ({ "render", "--seconds", "0.5", "--state", file.getFullPathName().toStdString(), "--input", "noise" });
    EXPECT_TRUE (render.passed()) << render.output;
}

// --plugin-out writes the processor's own blob, without the host's wrapping that --out adds, and
// --state takes either form.
TEST (HostState, ThePluginsOwnBlobRestoresToo)
{
    const auto file = hosttest::scratchDirectory().getChildFile ("plugin.blob");
    const auto saved = runHost ({ "state", "--param", "dfb=80", "--plugin-out", file.getFullPathName().toStdString() });
    ASSERT_TRUE (saved.passed()) << saved.output;

    const auto restored = runHost ({ "state", "--state", file.getFullPathName().toStdString() });
    ASSERT_TRUE (restored.passed()) << restored.output;
    EXPECT_NEAR (restored.number ("state.value.dfb"), 80.0, 1.0e-4);
}

//==============================================================================
/** States saved by the tool, for the files made from them below. */
struct SavedStates
{
    juce::MemoryBlock host, plugin;

    // The tool runs once, on first use, and the result is shared by the cases that damage it. They
    // get a const reference and must work on a copy.
    static const SavedStates& get()
    {
        static const SavedStates saved = [] {
            const auto dir = hosttest::scratchDirectory();
            const auto host = dir.getChildFile ("saved-for-damage.state"), plugin = dir.getChildFile ("saved-for-damage.blob");
            const auto run = runHost ({ "state", "--param", "dfb=80", "--out", host.getFullPathName().toStdString(), "--plugin-out",
                                        plugin.getFullPathName().toStdString() });
            // EXPECT is used because GoogleTest's ASSERT macros need a function that returns void,
            // and this lambda returns the states.
            EXPECT_TRUE (run.passed()) << run.output;
            SavedStates s;
            EXPECT_TRUE (host.loadFileAsData (s.host));
            EXPECT_TRUE (plugin.loadFileAsData (s.plugin));
            return s;
        }();
        return saved;
    }
};

// The start is kept, header included, so the length written there promises more text than follows.
// The constructor copies the bytes, and the original stays whole.
juce::MemoryBlock firstHalf (const juce::MemoryBlock& data) { return { data.getData(), data.getSize() / 2 }; }

/** A host state whose component part is the given bytes. */
juce::MemoryBlock hostStateAround (const juce::MemoryBlock& component)
{
    // The outer XML is complete and gets a correct header from copyXmlToBinary, so whatever is
    // wrong lies in the component's bytes.
    juce::XmlElement state ("VST3PluginState");
    // This is JUCE's own base64 form, which starts with the block's size and is not
    // interchangeable with standard base64.
    state.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (state, result);
    return result;
}

// bytes is a function because the table below is built before main runs: the saved states need a
// run of the tool, which has to wait until a test asks for them.
struct NotAState
{
    // The label goes into file names and the test's name, so it has to be unique and made of
    // letters and digits.
    const char* label;
    std::function<juce::MemoryBlock()> bytes;
    const char* complaint;
};

void PrintTo (const NotAState& c, std::ostream* os) { *os << c.label; }

class HostNotAState : public ::testing::TestWithParam<NotAState>
{
};

// Before anything renders or is written, for render and state alike: one line saying what the
// file is and is not, exit code 2.
TEST_P (HostNotAState, IsRefusedWithWhatItIs)
{
    const auto& c = GetParam();
    const auto dir = hosttest::scratchDirectory();
    const auto file = dir.getChildFile (juce::String ("not-a-state-") + c.label);
    const auto data = c.bytes();
    // replaceWithData deletes the file when it is given no bytes, so the empty case writes an
    // empty text to leave a file of length zero.
    ASSERT_TRUE (data.isEmpty() ? file.replaceWithText ("") : file.replaceWithData (data.getData(), data.getSize()));
    const auto out = dir.getChildFile (juce::String ("not-a-state-out-") + c.label + ".wav");

    for (const auto& command : { std::vector<std::string> { "render", "--seconds", "5", "--input", "noise" },
                                 std::vector<std::string> { "state" } })
    {
        auto args = command;
        args.insert (args.end(), { "--state", file.getFullPathName().toStdString(), "--out",
                                   (command[0] == "state" ? out.withFileExtension ("state") : out).getFullPathName().toStdString() });
        const auto run = runHost (args, 60);
        EXPECT_EQ (run.exitCode, 2) << command[0] << "\n" << run.output;
        const auto lines = juce::StringArray::fromLines (juce::String (juce::CharPointer_UTF8 (run.output.c_str())).trimEnd());
        ASSERT_EQ (lines.size(), 1) << command[0] << "\n" << run.output;
        EXPECT_TRUE (lines[0].contains (c.complaint)) << command[0] << "\n" << run.output;
        // Both names are checked after each command: the refusal must come before an output file
        // is created.
        EXPECT_FALSE (out.exists() || out.withFileExtension ("state").exists()) << command[0];
    }
}

// Some cases are other kinds of file, others a good state with one thing damaged: its length,
// magic, XML, root tag or the bytes after the text. The complaint names the reason, so a file
// refused for a different one fails.
const NotAState notStates[] = {
    { "empty", [] { return juce::MemoryBlock(); }, "is empty" },
    { "halfAHostState", [] { return firstHalf (SavedStates::get().host); }, "is cut short" },
    { "halfAPluginState", [] { return firstHalf (SavedStates::get().plugin); }, "is cut short" },
    { "hostStateAroundHalfAPluginState", [] { return hostStateAround (firstHalf (SavedStates::get().plugin)); },
      "the plug-in state in" },
    { "randomBytes",
      [] {
          juce::MemoryBlock noisy (512);
          juce::Random (99).fillBitsRandomly (noisy.getData(), noisy.getSize());
          return noisy;
      },
      "holds no plug-in state" },
    { "xmlText",
      [] {
          const char* text = "<PARAMS><PARAM id=\"dfb\" value=\"3\"/></PARAMS>\n";
          return juce::MemoryBlock (text, std::strlen (text));
      },
      "it is XML text, not a saved state" },
    { "aWavFile",
      [] {
          juce::MemoryBlock data;
          hosttest::writeSineWav (hosttest::scratchDirectory().getChildFile ("state-as-wav.wav"), 48000.0, 440.0, 0.1)
              .loadFileAsData (data);
          return data;
      },
      "it is a RIFF (WAV) file" },
    { "theReadme",
      [] {
          juce::MemoryBlock data;
          // If the file could not be read, data would stay empty and the case would fail, as the
          // complaint would then be "is empty".
          juce::File (JOSTREL_SOURCE_DIR).getChildFile ("README.md").loadFileAsData (data);
          return data;
      },
      "holds no plug-in state" },
    { "badMagic",
      [] {
          // auto makes a copy here, so the shared blob keeps its first byte for the other cases.
          auto data = SavedStates::get().plugin;
          static_cast<char*> (data.getData())[0] = 'X';
          return data;
      },
      "holds no plug-in state" },
    { "xmlThatDoesNotParse", [] { return hosttest::pluginBlob ("<PARAMS><PARAM id=\"dfb\" value=\"3\""); }, "its XML does not parse" },
    { "damagedTrailer",
      [] {
          // The trailer's size field, which the wrapper would trust, made huge.
          auto data = SavedStates::get().plugin;
          auto* bytes = static_cast<char*> (data.getData());
          // The field is the 8 bytes before the last 15. Those 15 stay as they are, so the trailer
          // still ends as it should and just the size is wrong. Filling with 0x7f gives a huge
          // positive number in either byte order.
          std::memset (bytes + data.getSize() - 15 - 8, 0x7f, 8);
          return data;
      },
      "bytes that are not the wrapper's trailer" },
    { "bytesAfterTheTrailer",
      [] {
          auto data = SavedStates::get().plugin;
          data.append ("junk", 4);
          return data;
      },
      "bytes that are not the wrapper's trailer" },
    { "oneByteAfterTheText",
      [] {
          // This blob has no trailer, so the one added byte is all that follows it, and the
          // complaint has to use the singular.
          auto data = hosttest::pluginBlob ("<PARAMS/>");
          data.append ("x", 1);
          return data;
      },
      "ends in 1 byte that is not the wrapper's trailer" },
    { "anotherKindOfState", [] { return hosttest::pluginBlob ("<FOO a=\"1\"/>"); }, "holds a \"FOO\" state; the plug-in's is \"PARAMS\"" },
};

INSTANTIATE_TEST_SUITE_P (Files, HostNotAState, ::testing::ValuesIn (notStates),
                          [] (const auto& testInfo) { return std::string (testInfo.param.label); });

// A state of the right form whose values the plug-in does not take (a value that is not a
// number, one outside the range): it keeps its own or clamps, nothing crashes, and the check
// fails naming each value, before anything renders.
TEST (HostState, AStateWhoseValuesThePluginDoesNotTakeFails)
{
    const auto dir = hosttest::scratchDirectory();
    const auto file = dir.getChildFile ("untaken.blob");
    const auto data = hosttest::pluginBlob ("<PARAMS><PARAM id=\"dfb\" value=\"nan\"/><PARAM id=\"cutoff\" value=\"50000\"/>"
                              "<PARAM id=\"rmix\" value=\"40\"/></PARAMS>");
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
    const auto out = dir.getChildFile ("untaken.wav");

    const auto run = runHost ({ "render", "--seconds", "5", "--input", "noise", "--state", file.getFullPathName().toStdString(),
                                "--out", out.getFullPathName().toStdString() });
    // Exit code 1 is a failed check; a file that is no state at all gives 2.
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_EQ (run.get ("result"), "fail");
    // The count covers the values the file lists, not all the parameters, and of these three just
    // rmix is taken as it stands.
    EXPECT_EQ (run.get ("setup.state_restored"), "1 of 3");
    // The entries are compared in the report's order, cutoff before dfb, though the file lists dfb
    // first. The left side is the file's text, the right what the plug-in holds: cutoff clamped to
    // its maximum, dfb left at its own value.
    const auto notRestored = run.all ("setup.state_not_restored");
    EXPECT_EQ (notRestored, (std::vector<std::string> { "cutoff: 50000 -> 20000.0", "dfb: nan -> 35.0" })) << run.output;
    EXPECT_NE (run.output.find ("did not restore 2 of the 3 values"), std::string::npos) << run.output;
    EXPECT_FALSE (run.has ("render.blocks")) << "nothing rendered";
    EXPECT_FALSE (out.exists());

    const auto state = runHost ({ "state", "--state", file.getFullPathName().toStdString() });
    EXPECT_EQ (state.exitCode, 1) << state.output;
    EXPECT_EQ (state.get ("result"), "fail");
}
} // namespace
