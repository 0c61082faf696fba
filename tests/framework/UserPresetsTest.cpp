/*
 * Saves, lists and loads user presets and compares the files, the processor's state, its history
 * and its change messages. The tests share the UserPresets fixture, which points HOME at a
 * temporary folder, so the preset folder starts out missing and goes away with the test. Files
 * come either from saveUserPreset or, for handmade content, from writePreset and the bad file
 * table; loadUserPreset then reads them back into the processor. Tables of cases cover names and
 * categories, parameter values and files that must be refused without any effect.
 */
#include "framework/BrandFolders.h"
#include "framework/UserPresets.h"
#include "tests/support/Counters.h"
#include "tests/support/StateSnapshots.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#if JUCE_LINUX || JUCE_MAC
 #include <sys/stat.h>
#endif

namespace
{
/** A skewed and a linear float, a choice and a switch, and five programs. */
struct PresetProcessor : testsupport::TestProcessor
{
    // Tests choose programs 2 and 5 by index, so shortening this list would change what they
    // select.
    PresetProcessor() : TestProcessor (makeLayout(), { { "One", {} }, { "Two", {} }, { "Three", {} }, { "Four", {} }, { "Five", {} } }) {}

    // Several tests expect these defaults after a load that leaves a parameter out, such as 0 for
    // the pitch and 20000 for the cutoff.
    static Layout makeLayout()
    {
        ombrel::ParameterLayout layout;
        ombrel::addFloat (layout, "pitch", "Pitch", -24.0f, 24.0f, 0.0f, "st", -1.0f);
        ombrel::addChoice (layout, "fmode", "Filter Mode", { "Low-pass", "High-pass" }, 0);
        ombrel::addFloat (layout, "cutoff", "Cutoff", 20.0f, 20000.0f, 20000.0f, "Hz", 1000.0f);
        ombrel::addBool (layout, "l1sync", "LFO 1 Sync", true);
        return layout;
    }
};
class UserPresets : public ::testing::Test
{
protected:
    // Makes sure that the redirected home has taken effect. If it has not, the fatal failure skips
    // the test body, so nothing is written to the user's real preset folder.
    void SetUp() override { ASSERT_TRUE (ombrel::userPresetFolder().isAChildOf (home.dir)); }

    // Delivers what is still queued and returns the total since the fixture was built. Tests that
    // caused messages earlier therefore take a first reading and compare the difference.
    int changeMessages()
    {
        processor.dispatchPendingMessages();
        return changes.count;
    }

    juce::File presetFolder() const { return ombrel::userPresetFolder(); }

    // Writes a preset by hand, creating the folders in relativePath as needed. The text is stored
    // as UTF-8 without a byte order mark, and the null line ending leaves its line breaks as they
    // are.
    juce::File writePreset (const juce::String& relativePath, const juce::String& text) const
    {
        auto file = presetFolder().getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
        return file;
    }

    void setReal (const char* id, float value) { processor.set (id, value); }
    float real (const char* id) const { return processor.real (id); }
    void setVaryRange (const juce::String& id, float range) { testsupport::setVaryRange (processor, id, range); }
    float varyRange (const juce::String& id) const { return testsupport::varyRange (processor, id); }

    // The order of these members matters. HOME is redirected before the processor is built and
    // restored after it is gone, and the counter, which refers to the processor, comes last and so
    // is destroyed first.
    testsupport::TemporaryHome home;
    PresetProcessor processor;
    testsupport::ChangeCounter changes { processor };
};

//==============================================================================
struct SaveCase
{
    // The name and category go in exactly as a user might type them, with blanks and characters
    // that no file name may hold.
    const char* name;
    const char* category;
    const char* file;           // relative to the user preset folder
    // What the listing shows for the saved file. It is worked out from the path, so it can differ
    // from the name that was typed.
    const char* listedName;
    const char* listedCategory;
    const char* presetName;     // after the save
};

void PrintTo (const SaveCase& c, std::ostream* os) { *os << "name '" << c.name << "' category '" << c.category << "'"; }

class SavePreset : public UserPresets, public ::testing::WithParamInterface<SaveCase> {};

TEST_P (SavePreset, WritesTheFileItIsListedUnder)
{
    const auto& c = GetParam();
    EXPECT_TRUE (ombrel::saveUserPreset (processor, juce::String::fromUTF8 (c.name), juce::String::fromUTF8 (c.category)));

    // The path is joined as text because getChildFile treats a leading "~" as an absolute path and
    // would leave the preset folder for the "~" cases.
    const auto expected = juce::File (presetFolder().getFullPathName() + "/" + juce::String::fromUTF8 (c.file));
    EXPECT_TRUE (expected.existsAsFile()) << expected.getFullPathName();
    // The processor keeps the trimmed name with its special characters: "a/b:c" stays as typed
    // here, while the file and the listing say "abc".
    EXPECT_EQ (processor.getPresetName(), juce::String::fromUTF8 (c.presetName));
    EXPECT_EQ (changeMessages(), 1);

    const auto presets = ombrel::listUserPresets();
    ASSERT_EQ (presets.size(), 1u);
    EXPECT_EQ (presets[0].file, expected);
    EXPECT_EQ (presets[0].name, juce::String::fromUTF8 (c.listedName));
    EXPECT_EQ (presets[0].category, juce::String::fromUTF8 (c.listedCategory));

    // Nothing lands outside the user preset folder.
    const auto all = home.dir.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
    ASSERT_EQ (all.size(), 1);
    EXPECT_EQ (all[0], expected);
}

// Blanks at the ends are cut and characters such as "/" and ":" are dropped, so "a/b" becomes the
// folder "ab". What remains must not be empty or consist of dots alone: ":..:" shrinks to ".." and
// therefore saves at the top level. "User" means the top level too, but the match is exact, so
// "user" gets a folder of its own.
INSTANTIATE_TEST_SUITE_P (Cases, SavePreset, ::testing::Values (
    SaveCase { "  Bass  ", "", "Bass.rvpreset", "Bass", "User", "Bass" },
    SaveCase { "  Bass  ", "User", "Bass.rvpreset", "Bass", "User", "Bass" },
    SaveCase { "Bass", "  User ", "Bass.rvpreset", "Bass", "User", "Bass" },
    SaveCase { "Bass", "user", "user/Bass.rvpreset", "Bass", "user", "Bass" },
    SaveCase { "Pad", "  Keys  ", "Keys/Pad.rvpreset", "Pad", "Keys", "Pad" },
    SaveCase { "a/b:c", "User", "abc.rvpreset", "abc", "User", "a/b:c" },
    SaveCase { "Lead", "a/b", "ab/Lead.rvpreset", "Lead", "ab", "Lead" },
    // A category that is no folder name of its own saves like "User".
    SaveCase { "Lead", "..", "Lead.rvpreset", "Lead", "User", "Lead" },
    SaveCase { "Lead", ".", "Lead.rvpreset", "Lead", "User", "Lead" },
    SaveCase { "Lead", ":..:", "Lead.rvpreset", "Lead", "User", "Lead" },
    SaveCase { "Lead", "/", "Lead.rvpreset", "Lead", "User", "Lead" },
    SaveCase { "Lead", "../..", "Lead.rvpreset", "Lead", "User", "Lead" },
    SaveCase { "Lead", "...", "Lead.rvpreset", "Lead", "User", "Lead" },
    // A leading "~" is a name here, not the home folder.
    SaveCase { "Lead", "~", "~/Lead.rvpreset", "Lead", "~", "Lead" },
    SaveCase { "~", "User", "~.rvpreset", "~", "User", "~" },
    SaveCase { "~root", "~root", "~root/~root.rvpreset", "~root", "~root", "~root" },
    SaveCase { "..x", "", "..x.rvpreset", "..x", "User", "..x" },
    SaveCase { "Glöckchen 2", "Kläng", "Kläng/Glöckchen 2.rvpreset", "Glöckchen 2", "Kläng", "Glöckchen 2" }));

//==============================================================================
class SaveNothing : public UserPresets, public ::testing::WithParamInterface<const char*> {};

TEST_P (SaveNothing, WritesAndSendsNothing)
{
    processor.setPresetName ("Before");
    // Tried once for the top level and once for a category folder, since neither may be created
    // for a name that is refused.
    EXPECT_FALSE (ombrel::saveUserPreset (processor, juce::String::fromUTF8 (GetParam()), "User"));
    EXPECT_FALSE (ombrel::saveUserPreset (processor, juce::String::fromUTF8 (GetParam()), "Keys"));

    // Even the brand folder is missing afterwards, so the name is judged before any folder is
    // made.
    EXPECT_FALSE (ombrel::brandFolder().exists());
    EXPECT_EQ (processor.getPresetName(), "Before");
    // The total is 0, which also shows that setPresetName above sends no message by itself.
    EXPECT_EQ (changeMessages(), 0);
}

// Empty or blank names, and names that leave no file name of their own.
INSTANTIATE_TEST_SUITE_P (Names, SaveNothing, ::testing::Values ("", "   ", "\t \n", "/", "//::", ".", "..", " .. ", "...", "./."));

//==============================================================================
TEST_F (UserPresets, AnExistingPresetIsReplaced)
{
    // Saves 300 first and 5000 second under the same name; an empty category and "User" lead to
    // the same file.
    setReal ("cutoff", 300.0f);
    ASSERT_TRUE (ombrel::saveUserPreset (processor, "Bass", ""));
    setReal ("cutoff", 5000.0f);
    ASSERT_TRUE (ombrel::saveUserPreset (processor, "Bass", "User"));

    ASSERT_EQ (ombrel::listUserPresets().size(), 1u);
    // A third value, so that the 5000 expected below can only come from the file.
    setReal ("cutoff", 20.0f);
    ASSERT_TRUE (processor.loadUserPreset (presetFolder().getChildFile ("Bass.rvpreset")));
    EXPECT_NEAR (real ("cutoff"), 5000.0f, 0.01f);
}

TEST_F (UserPresets, AFolderThatCannotBeCreatedStillSetsTheName)
{
    // A file where the category folder should be.
    presetFolder().createDirectory();
    ASSERT_TRUE (presetFolder().getChildFile ("Keys").replaceWithText ("x"));

    // Unlike a name that is refused, a save that fails on disk still sets the preset name and
    // sends one change message.
    EXPECT_FALSE (ombrel::saveUserPreset (processor, "Pad", "Keys"));
    EXPECT_EQ (processor.getPresetName(), "Pad");
    EXPECT_EQ (changeMessages(), 1);
}

TEST_F (UserPresets, FileIsTheCapturedStateInJuceTextFormat)
{
    // After a host restore the live tree carries "preset", which the file keeps.
    processor.setCurrentProgram (5);
    testsupport::restore (processor, testsupport::save (processor));
    setVaryRange ("cutoff", 0.25f);

    ASSERT_TRUE (ombrel::saveUserPreset (processor, "Format", ""));
    const auto file = presetFolder().getChildFile ("Format.rvpreset");

    // Reads the raw bytes, because reading the file as text could hide its encoding and line
    // endings.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());

    const auto expected = processor.captureState().createXml()->toString();
    EXPECT_EQ (text, expected.toStdString());
    // With a start position of 0, rfind can match only at the very beginning, so this asks whether
    // the text starts with the header and the root tag.
    EXPECT_EQ (text.rfind ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS ", 0), 0u);
    const std::string ending = "</PARAMS>\r\n";
    // Must hold before the subtraction below, which would wrap around for a shorter text because
    // sizes are unsigned.
    ASSERT_GT (text.size(), ending.size());
    EXPECT_EQ (text.substr (text.size() - ending.size()), ending);

    // Every line ends in "\r\n", and no "\r" stands alone.
    int lines = 0;
    // Checks the pairs from both sides: a line feed needs a carriage return before it and a
    // carriage return needs a line feed after it, including at the first and last byte.
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\n')
        {
            EXPECT_TRUE (i > 0 && text[i - 1] == '\r') << "at " << i;
            ++lines;
        }
        if (text[i] == '\r')
        {
            EXPECT_TRUE (i + 1 < text.size() && text[i + 1] == '\n') << "at " << i;
        }
    }
    // Guards the loop above against a file with few or no line breaks: there must be more lines
    // than parameters.
    EXPECT_GT (lines, processor.getParameters().size());

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
    ASSERT_NE (xml, nullptr);
    // Neither belongs to a captured state, whereas the "preset" attribute that came with the
    // restore does.
    EXPECT_FALSE (xml->hasAttribute ("randomAmount"));
    EXPECT_FALSE (xml->hasAttribute ("presetName"));
    EXPECT_EQ (xml->getStringAttribute ("preset"), "5");
    const int n = xml->getNumChildElements();
    // The calls below index from the end and use the result directly, so at least two children
    // must exist.
    ASSERT_GE (n, 2);
    EXPECT_EQ (xml->getChildElement (n - 2)->getTagName(), "EXTRA");
    EXPECT_EQ (xml->getChildElement (n - 1)->getTagName(), "VARY");
    EXPECT_NE (xml->getChildByName ("PARAM"), nullptr);
}

TEST_F (UserPresets, LoadingAPresetSavedAfterARestoreKeepsTheProgram)
{
    processor.setCurrentProgram (5);
    testsupport::restore (processor, testsupport::save (processor));
    ASSERT_TRUE (ombrel::saveUserPreset (processor, "Restored", ""));

    // The file carries program 5 and the processor now stands at 2. Loading must leave it at 2, so
    // the attribute in the file is not applied.
    processor.setCurrentProgram (2);
    ASSERT_TRUE (processor.loadUserPreset (presetFolder().getChildFile ("Restored.rvpreset")));
    EXPECT_EQ (processor.getCurrentProgram(), 2);
    EXPECT_EQ (processor.getPresetName(), "Restored");
}

TEST_F (UserPresets, LoadRestoresTheSavedStateAsOneUndoStep)
{
    setReal ("cutoff", 750.0f);
    setReal ("fmode", 1.0f);
    setReal ("l1sync", 0.0f);
    setVaryRange ("pitch", 0.4f);
    processor.varyState.rate.store (4);
    // The typed name loses its special characters on disk, so the load further down reports "abc",
    // the name of the file, instead of "a/b:c".
    ASSERT_TRUE (ombrel::saveUserPreset (processor, "a/b:c", ""));
    EXPECT_EQ (processor.getPresetName(), "a/b:c");

    // Moves each saved value away, so that the load has to bring back all of them and the undo has
    // a different state to return to.
    setReal ("cutoff", 12000.0f);
    setReal ("fmode", 0.0f);
    setReal ("l1sync", 1.0f);
    setVaryRange ("pitch", 0.0f);
    processor.varyState.rate.store (13);
    // Makes the moved state an entry before the size is read, so that the one entry added later is
    // the loaded preset itself.
    processor.recordHistory();
    const int historyBefore = processor.getHistorySize();
    // The steps so far have already sent messages, so only the difference after the load counts.
    const int changesBefore = changeMessages();

    ASSERT_TRUE (processor.loadUserPreset (presetFolder().getChildFile ("abc.rvpreset")));
    EXPECT_NEAR (real ("cutoff"), 750.0f, 0.01f);
    EXPECT_EQ (real ("fmode"), 1.0f);
    EXPECT_EQ (real ("l1sync"), 0.0f);
    EXPECT_FLOAT_EQ (varyRange ("pitch"), 0.4f);
    EXPECT_EQ (processor.varyState.rate.load(), 4);
    EXPECT_EQ (processor.getPresetName(), "abc");
    EXPECT_EQ (processor.getHistorySize(), historyBefore + 1);
    EXPECT_EQ (changeMessages(), changesBefore + 1);

    processor.undo();
    EXPECT_NEAR (real ("cutoff"), 12000.0f, 0.1f);
    EXPECT_EQ (real ("fmode"), 0.0f);
    EXPECT_EQ (real ("l1sync"), 1.0f);
    EXPECT_EQ (varyRange ("pitch"), 0.0f);
    EXPECT_EQ (processor.varyState.rate.load(), 13);
}

TEST_F (UserPresets, AnyRootLoadsAndMissingPartsTakeDefaults)
{
    // Values other than the defaults, so that parts missing from the file visibly fall back
    // instead of keeping what was there.
    setReal ("cutoff", 750.0f);
    setReal ("pitch", 7.0f);
    setVaryRange ("cutoff", 0.3f);
    processor.varyState.rate.store (3);

    // The root's name, its attribute and the unknown child do not matter. Only the pitch is given,
    // so the cutoff must return to 20000, the range to 0 and the rate to 13.
    const auto other = writePreset ("Other.rvpreset",
                                    "<Anything foo=\"1\"><PARAM id=\"pitch\" value=\"-5\"/><Junk/></Anything>");
    ASSERT_TRUE (processor.loadUserPreset (other));
    EXPECT_EQ (real ("pitch"), -5.0f);
    EXPECT_EQ (real ("cutoff"), 20000.0f);
    EXPECT_EQ (varyRange ("cutoff"), 0.0f);
    EXPECT_EQ (processor.varyState.rate.load(), 13);
    // The file has no EXTRA child, and the effect is told so through an invalid tree.
    EXPECT_FALSE (processor.lastExtraValid);

    setReal ("pitch", 7.0f);
    setVaryRange ("cutoff", 0.3f);
    const auto bare = writePreset ("Bare.rvpreset", "<?xml version=\"1.0\"?>\n<PARAMS/>\n");
    const int reads = processor.extraReads;
    ASSERT_TRUE (processor.loadUserPreset (bare));
    // The effect's reader runs once for this load although the file has nothing for it, which
    // gives the effect the chance to reset its own data.
    EXPECT_EQ (processor.extraReads, reads + 1);
    EXPECT_FALSE (processor.lastExtraValid);
    EXPECT_EQ (varyRange ("cutoff"), 0.0f);
    for (auto* p : processor.getParameters())
    {
        // The cast gives access to the parameter's ID and its default. Both values compared are in
        // the normalised range of 0 to 1.
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            EXPECT_EQ (ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
        }
    }
    EXPECT_EQ (processor.getPresetName(), "Bare");
}

TEST_F (UserPresets, ASampleEntryReachesTheEffectWhateverItNames)
{
    // The path is the effect's to load; a missing or non-audio file is still a loaded preset.
    for (const auto& path : { juce::String ("/nonexistent/folder/x.wav"), presetFolder().getFullPathName(),
                              presetFolder().getChildFile ("Self.rvpreset").getFullPathName() })
    {
        // The three sample paths are a file that does not exist, the preset folder and this preset
        // file itself.
        const auto file = writePreset ("Self.rvpreset", "<PARAMS><PARAM id=\"pitch\" value=\"3\"/><EXTRA sample=\""
                                                            + path + "\"/></PARAMS>");
        ASSERT_TRUE (processor.loadUserPreset (file));
        // Valid here means that the file had an EXTRA child, not that the sample it names could be
        // read.
        EXPECT_TRUE (processor.lastExtraValid);
        EXPECT_EQ (real ("pitch"), 3.0f);
    }
}

struct ValueCase
{
    // Placed between the quotes of the attribute as it is, so it must not contain a quote or
    // markup.
    const char* value;
    float expected; // real value of "pitch" (-24..24, default 0)
};

class PresetValues : public UserPresets, public ::testing::WithParamInterface<ValueCase> {};

TEST_P (PresetValues, AreClampedOrDefaulted)
{
    // None of the cases expects 9, so a load that left the pitch alone would fail in each of them.
    setReal ("pitch", 9.0f);
    const auto file = writePreset ("V.rvpreset", juce::String ("<PARAMS><PARAM id=\"pitch\" value=\"") + GetParam().value + "\"/></PARAMS>");
    ASSERT_TRUE (processor.loadUserPreset (file));
    EXPECT_EQ (real ("pitch"), GetParam().expected);
}

// Finite numbers are clamped to the range: 100 becomes 24 and -1e30 becomes -24. Text that is not
// a finite number gives the default, so "inf" ends at 0 and not at 24.
INSTANTIATE_TEST_SUITE_P (Cases, PresetValues, ::testing::Values (
    ValueCase { "12", 12.0f }, ValueCase { "100", 24.0f }, ValueCase { "-1e30", -24.0f },
    ValueCase { "nan", 0.0f }, ValueCase { "inf", 0.0f }, ValueCase { "junk", 0.0f }, ValueCase { "", 0.0f }));

//==============================================================================
// Files that must leave everything as it was.
struct BadFile
{
    const char* label;
    // Creates the file when called from the test body, since the temporary home it belongs in does
    // not exist yet while the table is built. A case may also return a path where nothing was
    // created.
    std::function<juce::File (const juce::File& folder)> make;
};

void PrintTo (const BadFile& c, std::ostream* os) { *os << c.label; }

// Writes the text to Bad.rvpreset in the given folder, creating the folder first, and returns the
// file. A second call for the same folder replaces the first file.
juce::File textFile (const juce::File& folder, const juce::String& text)
{
    auto f = folder.getChildFile ("Bad.rvpreset");
    f.getParentDirectory().createDirectory();
    f.replaceWithText (text, false, false, nullptr);
    return f;
}

juce::String repeated (const juce::String& s, int n)
{
    // Appending to a juce::String costs its length each time; build the text once.
    const auto piece = s.toStdString();
    std::string result;
    result.reserve (piece.size() * (size_t) n);
    for (int i = 0; i < n; ++i)
        result += piece;
    return juce::String (result);
}

class BadPreset : public UserPresets, public ::testing::WithParamInterface<BadFile> {};

TEST_P (BadPreset, ReturnsFalseAndChangesNothing)
{
    setReal ("pitch", 7.0f);
    setVaryRange ("cutoff", 0.2f);
    processor.setPresetName ("Before");
    // Makes the live state the newest entry, so that the history size read below has no unrecorded
    // change waiting.
    processor.recordHistory();
    const auto before = processor.captureState();
    const int history = processor.getHistorySize();
    const int reads = processor.extraReads;
    const int changesBefore = changeMessages();

    // Created after the readings above, so they describe the processor before it has seen the
    // file.
    const auto file = GetParam().make (presetFolder());
    EXPECT_FALSE (processor.loadUserPreset (file));

    // A refusal has to come before anything is applied. Besides the state, the test checks that no
    // history entry is added, that the effect's reader is not called and that no message is sent.
    EXPECT_TRUE (ombrel::BaseProcessor::statesEqual (before, processor.captureState()));
    EXPECT_EQ (real ("pitch"), 7.0f);
    EXPECT_FLOAT_EQ (varyRange ("cutoff"), 0.2f);
    EXPECT_EQ (processor.getPresetName(), "Before");
    EXPECT_EQ (processor.getHistorySize(), history);
    EXPECT_EQ (processor.extraReads, reads);
    EXPECT_EQ (changeMessages(), changesBefore);
}

// If the entity were expanded, this would be a valid preset with a pitch of 1.
const juce::String entityPreset = "<!DOCTYPE PARAMS [<!ENTITY e \"<PARAM id='pitch' value='1'/>\">]><PARAMS>&e;</PARAMS>";

// Where a file carries a readable pitch it is 1, while the test sets 7 beforehand, so a file
// applied even in part would be noticed.
const BadFile badFiles[] = {
    BadFile { "missing", [] (const juce::File& f) { return f.getChildFile ("Missing.rvpreset"); } },
    BadFile { "empty", [] (const juce::File& f) { return textFile (f, {}); } },
    BadFile { "plain text", [] (const juce::File& f) { return textFile (f, "not a preset"); } },
    BadFile { "truncated", [] (const juce::File& f) { return textFile (f, "<PARAMS><PARAM id=\"pitch\" value=\"1\"/>"); } },
    BadFile { "unclosed attribute", [] (const juce::File& f) { return textFile (f, "<PARAMS><PARAM id=\"pitch value=\"1\"/></PARAMS>"); } },
    BadFile { "mismatched end tag", [] (const juce::File& f) { return textFile (f, "<PARAMS><PARAM id=\"pitch\" value=\"1\"></VARY></PARAMS>"); } },
    BadFile { "binary garbage", [] (const juce::File& f)
    {
        // The fixed seed gives the same bytes on each run.
        juce::Random random (1234);
        juce::MemoryBlock data (200000);
        for (size_t i = 0; i < data.getSize(); ++i)
            data[i] = (char) random.nextInt (256);
        // Starts the data like XML, so it cannot be refused for its first character alone.
        data[0] = '<';
        auto file = f.getChildFile ("Bad.rvpreset");
        f.createDirectory();
        file.replaceWithData (data.getData(), data.getSize());
        return file;
    } },
    BadFile { "deeply nested", [] (const juce::File& f) { return textFile (f, repeated ("<a>", 200000)); } },
    BadFile { "deeply nested and closed", [] (const juce::File& f)
    {
        // Each tag is closed and the pitch entry is valid, so the depth is the one thing wrong:
        // the root and 50000 levels below it.
        return textFile (f, "<PARAMS>" + repeated ("<a>", 50000) + repeated ("</a>", 50000) + "<PARAM id=\"pitch\" value=\"1\"/></PARAMS>");
    } },
    BadFile { "processing instruction before text", [] (const juce::File& f)
    {
        return textFile (f, "<PARAMS><PARAM id=\"pitch\" value=\"1\"/><?x?> text</PARAMS>");
    } },
    BadFile { "DTD entity", [] (const juce::File& f) { return textFile (f, entityPreset); } },
    BadFile { "self-referencing entity", [] (const juce::File& f)
    {
        // The entity contains itself, so expanding it would never come to an end.
        return textFile (f, "<!DOCTYPE a [<!ENTITY e \"<a>&e;</a>\">]><a>&e;</a>");
    } },
    BadFile { "external entity", [] (const juce::File& f)
    {
        // Passing a subfolder puts this text at sub/Bad.rvpreset, the path named by the DTD in the
        // next line.
        textFile (f.getChildFile ("sub"), "<PARAM id='pitch' value='1'/>");
        return textFile (f, "<!DOCTYPE PARAMS SYSTEM \"sub/Bad.rvpreset\"><PARAMS>&x;</PARAMS>");
    } },
    BadFile { "larger than the limit", [] (const juce::File& f)
    {
        // The comment alone has as many bytes as the limit allows, so the markup around it takes
        // the file over. Apart from its size it is a valid preset.
        return textFile (f, "<PARAMS><PARAM id=\"pitch\" value=\"1\"/><!--" + repeated ("x", (int) ombrel::maxUserPresetBytes) + "--></PARAMS>");
    } },
    BadFile { "huge sparse file", [] (const juce::File& f)
    {
        // Starts as a small preset that would load, so the refusal has to come from the size it is
        // given next.
        auto file = textFile (f, "<PARAMS><PARAM id=\"pitch\" value=\"1\"/></PARAMS>");
        std::error_code error;
        // Extends the file to 4 GiB without writing that much data where the file system supports
        // sparse files. The cast comes before the shift because 4 << 30 does not fit in an int,
        // and the error code keeps a failure from throwing.
        std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) 4 << 30, error);
        return file;
    } },
    BadFile { "folder", [] (const juce::File& f)
    {
        // The path exists and has the right extension, but it is no regular file.
        auto folder = f.getChildFile ("Folder.rvpreset");
        folder.createDirectory();
        return folder;
    } }
#if JUCE_LINUX || JUCE_MAC
    , BadFile { "named pipe", [] (const juce::File& f)
    {
        // Opening a pipe for reading normally waits until something opens it for writing, so a
        // loader that did not look at the kind of file first would hang here.
        f.createDirectory();
        auto pipe = f.getChildFile ("Pipe.rvpreset");
        ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600);
        return pipe;
    } }
#endif
};

INSTANTIATE_TEST_SUITE_P (Files, BadPreset, ::testing::ValuesIn (badFiles));

TEST_F (UserPresets, NestingUpToTheLimitLoads)
{
    const int depth = 128; // the root counts as one level
    // The root is level 1 and the 127 nested elements reach level 128, the deepest that still
    // loads. The pitch entry shows that the content was applied.
    const auto file = writePreset ("Deep.rvpreset", "<PARAMS><PARAM id=\"pitch\" value=\"2\"/>"
                                                        + repeated ("<a>", depth - 1) + repeated ("</a>", depth - 1) + "</PARAMS>");
    EXPECT_TRUE (processor.loadUserPreset (file));
    EXPECT_EQ (real ("pitch"), 2.0f);
}

TEST_F (UserPresets, AUtf16FileLoads)
{
    const auto file = presetFolder().getChildFile ("Wide.rvpreset");
    presetFolder().createDirectory();
    // The two flags ask for UTF-16 with a byte order mark, by which a reader can tell the
    // encoding.
    ASSERT_TRUE (file.replaceWithText ("<PARAMS><PARAM id=\"pitch\" value=\"-3\"/></PARAMS>", true, true, nullptr));
    EXPECT_TRUE (processor.loadUserPreset (file));
    EXPECT_EQ (real ("pitch"), -3.0f);
}

//==============================================================================
TEST_F (UserPresets, ListingFindsEveryDepthAndSortsNaturallyIgnoringCase)
{
    EXPECT_TRUE (ombrel::listUserPresets().empty()); // no folder yet

    for (auto* path : { "Preset 10.rvpreset", "Preset 2.rvpreset", "alpha.rvpreset", "bass/x.rvpreset",
                        "Bass/y.rvpreset", "Bass/Y.rvpreset", "Keys/Preset 1.rvpreset", "Deep/Er/inner.rvpreset",
                        "zeta/notes.txt", "Keys/Skip.RVPRESET.bak" })
        writePreset (path, "<PARAMS/>");
    // A folder with the preset extension must not be listed as a preset.
    presetFolder().getChildFile ("Folder.rvpreset").createDirectory();

    struct Expected { const char* category; const char* name; const char* path; };
    // Eight of the ten files remain, as the .txt and .bak files do not count. Categories are
    // sorted first and case decides only between otherwise equal names, so "Bass" and "bass" stand
    // side by side. Numbers compare by value, which puts "Preset 2" before "Preset 10". A nested
    // file takes the name of the folder directly around it, "Er" and not "Deep".
    const Expected expected[] = {
        { "Bass", "Y", "Bass/Y.rvpreset" },
        { "Bass", "y", "Bass/y.rvpreset" },
        { "bass", "x", "bass/x.rvpreset" },
        { "Er", "inner", "Deep/Er/inner.rvpreset" },
        { "Keys", "Preset 1", "Keys/Preset 1.rvpreset" },
        { "User", "alpha", "alpha.rvpreset" },
        { "User", "Preset 2", "Preset 2.rvpreset" },
        { "User", "Preset 10", "Preset 10.rvpreset" },
    };

    const auto presets = ombrel::listUserPresets();
    // Stops here on a wrong count, since the loop would otherwise read past the end of the
    // expected list.
    ASSERT_EQ (presets.size(), std::size (expected));
    for (size_t i = 0; i < presets.size(); ++i)
    {
        EXPECT_EQ (presets[i].category, expected[i].category) << i;
        EXPECT_EQ (presets[i].name, expected[i].name) << i;
        EXPECT_EQ (presets[i].file, presetFolder().getChildFile (expected[i].path)) << i;
    }
}

#if JUCE_LINUX || JUCE_MAC
TEST_F (UserPresets, ListingEndsWithALinkBackToAParentFolder)
{
    writePreset ("Bass.rvpreset", "<PARAMS/>");
    // Creates the link "loop" inside the preset folder, pointing to that folder's parent. A search
    // that followed it without end would keep coming back to the same presets.
    ASSERT_TRUE (presetFolder().getParentDirectory().createSymbolicLink (presetFolder().getChildFile ("loop"), true));

    const auto presets = ombrel::listUserPresets();
    // The test asks only that the listing ends and includes the real file. It sets no exact count,
    // so the same preset may also appear by way of the link.
    ASSERT_FALSE (presets.empty());
    EXPECT_TRUE (std::any_of (presets.begin(), presets.end(), [this] (const ombrel::UserPreset& p)
    {
        return p.file == presetFolder().getChildFile ("Bass.rvpreset") && p.category == "User";
    }));
}
#endif
} // namespace
