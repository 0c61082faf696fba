// The product editor on the product's processor with a library of its own: what it builds, what
// each refresh shows, the sample commands through its source bar and menu, drops through the
// window's peer, and its pixels at device scales 1 and 2.
#include "tests/editors/EditorTesting.h"
#include "tests/editors/vantrel/ProductFixture.h"
#include "tests/kit/DesktopWindow.h"
#include "tests/kit/Render.h"
#include "tests/support/Counters.h"

#include "editors/GenericEditor.h"
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/StepRing.h"
#include "editors/vantrel/VantrelLayout.h"
#include "editors/vantrel/VantrelEditor.h"
#include "editors/vantrel/ZoneWave.h"
#include "kit/ChoiceButtons.h"
#include "kit/ComponentProperties.h"
#include "kit/EmbeddedTypeface.h"
#include "kit/KnobStyle.h"
#include "kit/SourceBar.h"
#include "kit/layout/PaintResult.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

namespace
{
using kit_testing::KeepIfFailed;
using kit_testing::Render;
using producttesting::ProductFixture;
using vantrel::VantrelEditor;

// Builds a fresh editor over the fixture's processor for each test. Most tests change the
// processor, call refresh() and read the result back from the components that control() and item()
// find by name. The command tests go the other way: they click, choose or drop, then read the
// sample path and the source from the processor. Clicks and drops arrive as messages, so the queue
// is drained before anything is read.
class EditorFixture : public producttesting::ProductFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because the editor's constructor takes a reference to the
        // processor, which must exist by then.
        ProductFixture::SetUp();
        editor = std::make_unique<VantrelEditor> (*processor);
    }

    void TearDown() override
    {
        // The editor goes before the base tears down, so it never outlives the processor it refers
        // to. A test may already have reset it, and a second reset does nothing.
        editor.reset();
        ProductFixture::TearDown();
    }

    // Finds a component registered with the editor. An unknown name records a failure but does not
    // end the test: the caller gets a shared empty component instead of a null dereference, and a
    // later dynamic_cast of it to a control type gives null.
    juce::Component& control (const juce::String& name)
    {
        auto* c = editor->findComponent (name);
        EXPECT_NE (c, nullptr) << name;
        static juce::Component none;
        return c != nullptr ? *c : none;
    }

    // Does the same for the items inside the source bar, which are looked up through the bar and
    // not through the editor.
    juce::Component& item (const juce::String& name)
    {
        auto* c = editor->getSourceBar()->find (name);
        EXPECT_NE (c, nullptr) << name;
        static juce::Component none;
        return c != nullptr ? *c : none;
    }

    // Reads the text of an item whether it is a button or a label. The fallback differs from an
    // empty string, so an item that can carry no text is not mistaken for a label that is blank at
    // the moment.
    juce::String itemText (const juce::String& name)
    {
        if (auto* button = dynamic_cast<juce::Button*> (&item (name)))
            return button->getButtonText();
        if (auto* label = dynamic_cast<juce::Label*> (&item (name)))
            return label->getText();
        return "(no text)";
    }

    // Some tests reset this and build another in mid-test, so references to its components must
    // not be kept across such a step.
    std::unique_ptr<VantrelEditor> editor;
};

//==============================================================================
/** Installs the plug-in's editor factory for a test, and removes it again. */
struct InstalledEditorFactory
{
    // The factory is set by a static call, so it holds for every processor and not for one
    // instance. Removing it in the destructor also covers a test that returns early from a failed
    // ASSERT.
    InstalledEditorFactory() { ombrel::BaseProcessor::setEditorFactory (VantrelEditor::create); }
    ~InstalledEditorFactory() { ombrel::BaseProcessor::setEditorFactory (nullptr); }
};

// Runs on ProductFixture and not on EditorFixture, because here the editor must come from
// createEditor() and not from a direct construction.
TEST_F (ProductFixture, TheInstalledFactoryGivesTheProductItsEditorAndAnotherEffectTheGenericEditor)
{
    // Declared first and so destroyed last, after both editors and the other processor.
    const InstalledEditorFactory installed;

    // Three parameters, so the generic editor below must hold three controls.
    const auto other = editor_testing::floatProcessor (3);
    EXPECT_TRUE (other->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> generic (other->createEditor());
    const auto* genericEditor = dynamic_cast<ombrel::GenericEditor*> (generic.get());
    ASSERT_NE (genericEditor, nullptr);
    EXPECT_EQ (genericEditor->getAudioProcessor(), other.get());
    EXPECT_EQ (genericEditor->getControls().size(), 3u);
    // The generic editor is closed here, while the processor it shows is still alive.
    generic.reset();

    EXPECT_TRUE (processor->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> own (processor->createEditor());
    ASSERT_NE (dynamic_cast<VantrelEditor*> (own.get()), nullptr);
    EXPECT_EQ (own->getAudioProcessor(), processor.get());
}

TEST_F (EditorFixture, OpensAt952By776AndResizesAtItsAspectFrom06To25Times)
{
    EXPECT_EQ (editor->getWidth(), 952);
    EXPECT_EQ (editor->getHeight(), 776);
    EXPECT_EQ (editor->layoutResult().width, 952);
    EXPECT_EQ (editor->layoutResult().height, 776);
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits are the opening size times 0.6 and 2.5, in whole pixels: 952 * 0.6 = 571.2 gives
    // 571, 776 * 0.6 = 465.6 gives 466, and 2.5 times gives 2380 by 1940.
    EXPECT_EQ (constrainer->getMinimumWidth(), 571);
    EXPECT_EQ (constrainer->getMinimumHeight(), 466);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2380);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1940);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 952.0 / 776.0);
    EXPECT_TRUE (editor->isResizable());
}

// Sorts each component named after a parameter into knobs, toggles, boxes or button rows by its
// dynamic type, then compares the groups with fixed lists. A new parameter cell has to be added to
// one of those lists or counts.
TEST_F (EditorFixture, MakesOneControlOfTheRightKindPerParameterCell)
{
    std::map<juce::String, int> knobRoles;
    std::set<juce::String> toggles, boxes, rows;
    for (const auto& [name, component] : editor->getComponents())
    {
        // Views, source parts and other components without a parameter of the same name are passed
        // over.
        if (processor->getParameter (name) == nullptr)
            continue;
        if (auto* knob = dynamic_cast<ombrel::Knob*> (component))
        {
            // A knob does not tell its role, so the role is found by comparing its diameter with
            // that of each of the three styles. If two styles shared a diameter, the higher role
            // would win.
            for (int role = 0; role < 3; ++role)
                if (knob->getStyle().diameter == rv::knobStyle (role).diameter)
                    knobRoles[name] = role;
            // Fails when the diameter matches none of the three styles, which leaves the knob
            // without an entry.
            EXPECT_EQ (knobRoles.count (name), 1u) << name;
        }
        else if (dynamic_cast<ombrel::ParamButton*> (component) != nullptr)
            toggles.insert (name);
        else if (dynamic_cast<juce::ComboBox*> (component) != nullptr)
            boxes.insert (name);
        else if (dynamic_cast<rv::ChoiceButtons*> (component) != nullptr)
            rows.insert (name);
        else
            ADD_FAILURE() << name << " is no control";
    }

    EXPECT_EQ (knobRoles.size(), 22u);
    int small = 0;
    for (const auto& [name, role] : knobRoles)
    {
        const std::set<juce::String> medium { "dfb", "dmix", "pitch", "history", "mix", "cutoff", "reso" };
        // Role 0 is for "length" alone, role 1 for the seven names in the set, and role 2 for the
        // rest: 22 - 1 - 7 = 14 knobs, the count checked after the loop.
        const int expected = name == "length" ? 0 : medium.count (name) > 0 ? 1 : 2;
        EXPECT_EQ (role, expected) << name;
        small += role == 2 ? 1 : 0;
    }
    EXPECT_EQ (small, 14);
    EXPECT_EQ (toggles, (std::set<juce::String> { "l1sync", "l2sync", "manual", "keytrack", "freerun" }));
    EXPECT_EQ (boxes, (std::set<juce::String> { "rate", "l1shape", "l1div", "l2shape", "l2div", "dtime" }));
    EXPECT_EQ (rows, (std::set<juce::String> { "octrange", "fmode" }));

    // These three are parameters too, but have no component of their own: the source choice shows
    // the first and the zone waveform the other two.
    for (const auto* id : { "source", "start", "end" })
        EXPECT_EQ (editor->findComponent (id), nullptr) << id;
    for (const auto* view : { "$source", "zone-wave", "steps", "scope1", "scope2" })
        EXPECT_NE (editor->findComponent (view), nullptr) << view;
}

TEST_F (EditorFixture, CaptionsHelpAndTheOctaveRange)
{
    struct Caption
    {
        const char* id;
        const char* caption;
    };
    for (const auto& c : { Caption { "history", "Live Hist" }, Caption { "octchance", "Octave" }, Caption { "dfb", "Feedback" },
                           Caption { "l2depth", "Depth" }, Caption { "rmix", "Mix" }, Caption { "cutoff", "Cutoff" } })
    {
        auto* knob = dynamic_cast<ombrel::Knob*> (&control (c.id));
        ASSERT_NE (knob, nullptr) << c.id;
        EXPECT_EQ (knob->getCaption(), c.caption);
    }
    for (const auto& c : { Caption { "keytrack", "Key Trk" }, Caption { "l1sync", "Sync" }, Caption { "freerun", "Free Run" } })
    {
        auto* toggle = dynamic_cast<juce::Button*> (&control (c.id));
        ASSERT_NE (toggle, nullptr) << c.id;
        EXPECT_EQ (toggle->getButtonText(), c.caption);
    }

    auto* range = dynamic_cast<rv::ChoiceButtons*> (&control ("octrange"));
    ASSERT_NE (range, nullptr);
    ASSERT_EQ (range->getNumButtons(), 2);
    // The two bytes are the UTF-8 form of the plus-minus sign. The digit stands in a literal of
    // its own because a hex escape takes in every hex digit after it, so "\xb11" would be read as
    // one escape.
    EXPECT_EQ (range->getButton (0)->getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xc2\xb1" "1")));
    EXPECT_EQ (range->getButton (1)->getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xc2\xb1" "2")));
    EXPECT_EQ (range->getButton (0)->getTooltip(), "Plus/minus one octave");
    EXPECT_EQ (range->getButton (1)->getTooltip(), "Plus/minus two octaves");

    // Joins the help name and the help text with a bar, so that one comparison checks both.
    const auto helpOf = [this] (const char* name)
    {
        auto& props = control (name).getProperties();
        return props[rv::property::helpName].toString() + "|" + props[rv::property::helpText].toString();
    };
    // The help is compared word for word, so a change to the wording in the editor must be made
    // here too.
    EXPECT_EQ (helpOf ("steps"),
               "Step ring|Passi della battuta: acceso = livello reale del gate su quel passo (memoria che sfuma); in esecuzione "
               "champagne = passo corrente (luminoso solo a gate aperto), arco interno = avanzamento, al centro passo / totale; a "
               "riposo solo il numero di passi");
    const juce::String scopeText = "Forma reale; con Depth anche fase e valore attuali (a Depth 0 anteprima ferma, senza punta): "
                                   "click = forma successiva; click destro = menu forme";
    EXPECT_EQ (helpOf ("scope1"), "LFO 1|" + scopeText);
    EXPECT_EQ (helpOf ("scope2"), "LFO 2|" + scopeText);
}

TEST_F (EditorFixture, TheWaveAndTheRingFollowTheWindowScaleTheScopesDoNot)
{
    // One and a half times the opening size: 952 * 1.5 = 1428 and 776 * 1.5 = 1164.
    editor->setSize (1428, 1164);
    EXPECT_EQ (editor->getHeight(), 1164);
    auto* zone = dynamic_cast<rv::AnimatedComponent*> (&control ("zone-wave"));
    auto* steps = dynamic_cast<rv::AnimatedComponent*> (&control ("steps"));
    ASSERT_TRUE (zone != nullptr && steps != nullptr);
    EXPECT_FLOAT_EQ (zone->scale, 1.5f);
    EXPECT_FLOAT_EQ (steps->scale, 1.5f);
    // The scopes keep a scale of 0 whatever the window's size, where the two views above take the
    // window's factor.
    for (const auto* scope : { "scope1", "scope2" })
        EXPECT_EQ (dynamic_cast<rv::AnimatedComponent&> (control (scope)).scale, 0.0f) << scope;
    // Every registered component follows the same factor.
    const auto& cell = *std::find_if (editor->layoutResult().cells.begin(), editor->layoutResult().cells.end(),
                                      [] (const auto& c) { return c.name == "zone-wave"; });
    // The solved cell stays in unscaled units, so its width is multiplied here: 756 * 1.5 = 1134.
    // The tolerance of one pixel allows for component bounds being whole numbers.
    EXPECT_NEAR (control ("zone-wave").getWidth(), cell.w * 1.5f, 1.0f);
}

/** A renderer that notes the font and glyph of every glyph drawn through it. */
class GlyphRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    // The font is read at the moment of drawing, since the renderer's current font changes from
    // text to text. The call then goes on to the base class, so the picture is still drawn.
    void drawGlyph (int glyph, const juce::AffineTransform& t) override
    {
        drawn.push_back ({ getFont(), glyph });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
    }

    // In drawing order, with repeats: a character drawn twice is here twice.
    std::vector<std::pair<juce::Font, int>> drawn;
};

// Gives a glyph's outline as text, so that two glyphs can be compared by shape and not by number.
juce::String outlineOf (juce::Typeface& face, int glyph)
{
    juce::Path path;
    face.getOutlineForGlyph (glyph, path);
    return path.toString();
}

TEST_F (EditorFixture, EveryDrawnTextHasItsGlyphsInItsFace)
{
    setLive (true); // the hint and the disabled look too
    editor->refresh();
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    GlyphRecorder recorder (image);
    {
        // The frames, titles and labels come from the editor's cached layer: drawn here too.
        juce::Graphics g (recorder);
        rv::layout::paintResult (editor->layoutResult(), g, 1.0f);
        editor->paintEntireComponent (g, true);
    }
    // Keeps the loop below from passing on an empty or nearly empty recording.
    ASSERT_GT (recorder.drawn.size(), 300u);

    std::set<juce::juce_wchar> arrows;
    for (const auto& [font, glyph] : recorder.drawn)
    {
        auto face = font.getTypefacePtr();
        ASSERT_NE (face, nullptr);
        if (dynamic_cast<rv::EmbeddedTypeface*> (face.get()) != nullptr)
        {
            // An embedded face numbers its glyphs by character and copies the .notdef box for a
            // character neither it nor its fallback has.
            const auto box = outlineOf (*face, 0xE000);
            ASSERT_TRUE (box.isNotEmpty()) << face->getName();
            // A space passes as well: its outline is empty and so differs from the box.
            EXPECT_NE (outlineOf (*face, glyph), box) << face->getName() << " U+" << juce::String::toHexString (glyph);
            // U+2192 is the right arrow in the LFO titles. Both titles have one, but the set keeps
            // distinct characters, so the final count is 1 and not 2.
            if (glyph == 0x2192)
                arrows.insert ((juce::juce_wchar) glyph);
        }
        else
        {
            // In other faces the number is a glyph index, and index 0 is the .notdef glyph in
            // TrueType and OpenType fonts.
            EXPECT_NE (glyph, 0) << face->getName();
        }
    }
    EXPECT_EQ (arrows.size(), 1u) << "the LFO titles were drawn";
}

//==============================================================================
TEST_F (EditorFixture, LiveModeDisablesTheSampleItemsAndSyncSwapsRateAndDivision)
{
    // Live comes first, so the second pass also proves that the sample items become usable again
    // after being disabled.
    for (const bool live : { true, false })
    {
        setLive (live);
        editor->refresh();
        for (const auto* name : { "load", "prev", "next", "name", "clear" })
            EXPECT_EQ (item (name).isEnabled(), ! live) << name << " live " << live;
        // The source choice stays enabled in both modes, as it is the control that leads out of
        // Live mode.
        EXPECT_TRUE (item ("source-choice").isEnabled());
        for (const auto* name : { "history", "mix" })
            EXPECT_EQ (control (name).isEnabled(), live) << name << " live " << live;
    }

    for (const auto* n : { "1", "2" })
        for (const bool synced : { true, false })
        {
            // Gives "l1" or "l2", the prefix of that LFO's parameter names. In each pass exactly
            // one of its rate and division controls is enabled.
            const juce::String prefix = juce::String ("l") + n;
            testsupport::setParam (*processor, prefix + "sync", synced ? 1.0f : 0.0f);
            editor->refresh();
            EXPECT_EQ (control (prefix + "rate").isEnabled(), ! synced) << prefix;
            EXPECT_EQ (control (prefix + "div").isEnabled(), synced) << prefix;
        }
}

TEST_F (EditorFixture, TheBarShowsTheNameTheInfoAndTheHintInMutedText)
{
    // With no sample loaded the name item shows a prompt, while the info and the hint are blank.
    EXPECT_EQ (itemText ("name"), "Sample library");
    EXPECT_EQ (itemText ("info"), "");
    EXPECT_EQ (itemText ("hint"), "");

    processor->loadSampleFile (libraryFile ("Drums/kick.wav"), false);
    // Refreshed before the loader is waited for, because the loading text is there only while the
    // decode is pending. The name is known at once from the path.
    editor->refresh();
    EXPECT_EQ (itemText ("name"), "kick");
    EXPECT_EQ (itemText ("info"), "Loading...");
    EXPECT_EQ (itemText ("hint"), "");
    ASSERT_TRUE (samplefixtures::waitForLoader());
    // The finished sample reaches the labels through this second refresh. The hint appears only
    // now, with a sample to play.
    editor->refresh();
    EXPECT_EQ (itemText ("info"), "48.0 kHz / 0.25 s");
    EXPECT_EQ (itemText ("hint"), "MIDI notes trigger the heads");

    juce::ValueTree extra ("EXTRA");
    // A path with backslashes, as a session saved on Windows holds. The name must be cut at the
    // backslash on the other platforms too, which leaves "kick" for the name and "kick.wav" for
    // the message.
    extra.setProperty ("sample", "C:\\Loops\\kick.wav", nullptr);
    processor->readExtraState (extra);
    editor->refresh();
    EXPECT_EQ (itemText ("name"), "kick");
    EXPECT_EQ (itemText ("info"), "Missing file: kick.wav");

    for (const auto* name : { "info", "hint" })
        EXPECT_EQ (item (name).findColour (juce::Label::textColourId), juce::Colour (0xFFA09689u)) << name;
}

TEST_F (EditorFixture, TheFilterAndVolumeRingsFollowTheDepthsAndLfos)
{
    // Gives the depth first and the value second, as the editor leaves them in the properties of
    // the knob's slider.
    const auto ring = [this] (const char* id)
    {
        auto* knob = dynamic_cast<ombrel::Knob*> (&control (id));
        const auto& props = knob->getSlider().getProperties();
        return std::make_pair ((float) (double) props[rv::property::modDepth], (float) (double) props[rv::property::modValue]);
    };
    testsupport::setParam (*processor, "l1depth", 50.0f);
    testsupport::setParam (*processor, "l2depth", 100.0f);
    struct Case
    {
        float lfo1, lfo2, volumeValue;
    };
    // The cutoff takes the first LFO's value as it is. The volume's depth is negative and its
    // value is (1 - lfo2) / 2: an LFO at 1 gives 0, at 0 gives 0.5 and at -1 gives 1, so the full
    // depth is reached at the LFO's lowest point.
    for (const auto& c : { Case { 0.3f, 1.0f, 0.0f }, Case { -0.7f, -1.0f, 1.0f }, Case { 0.0f, 0.0f, 0.5f } })
    {
        // The values are stored straight into the display state that the editor reads, so no audio
        // has to be processed to move an LFO.
        processor->display.lfoValue[0].store (c.lfo1);
        processor->display.lfoValue[1].store (c.lfo2);
        editor->refresh();
        EXPECT_FLOAT_EQ (ring ("cutoff").first, 0.2f);
        EXPECT_FLOAT_EQ (ring ("cutoff").second, c.lfo1);
        EXPECT_FLOAT_EQ (ring ("volume").first, -0.25f);
        EXPECT_FLOAT_EQ (ring ("volume").second, c.volumeValue);
    }
}

TEST_F (EditorFixture, AnEditorBuiltMidLoadShowsLoadingBeforeItsFirstPaint)
{
    // The fixture's editor was built before the load began, so it has to go: this test is about
    // what a constructor finds when a load is already under way.
    editor.reset();
    processor->loadSampleFile (libraryFile ("loop.wav"), false);
    editor = std::make_unique<VantrelEditor> (*processor);
    // There is no refresh() before this check, so the constructor itself must have filled in the
    // texts.
    EXPECT_EQ (itemText ("info"), "Loading...");
    EXPECT_EQ (itemText ("name"), "loop");

    // Closed while the load is pending: the next editor shows the sample.
    editor.reset();
    // The load ends while no editor exists, so the result has to be kept by the processor for the
    // next one.
    ASSERT_TRUE (samplefixtures::waitForLoader());
    editor = std::make_unique<VantrelEditor> (*processor);
    EXPECT_EQ (itemText ("info"), "48.0 kHz / 0.01 s");
}

//==============================================================================
TEST_F (EditorFixture, SourceBarClicksStepAndClearKeepingTheSource)
{
    setLive (false);
    // Button::triggerClick() only posts the click, so the queue is drained before the caller looks
    // at the processor. The ASSERT inside leaves the lambda and not the test.
    auto click = [this] (const char* name)
    {
        auto* button = dynamic_cast<juce::Button*> (&item (name));
        ASSERT_NE (button, nullptr) << name;
        button->triggerClick();
        testsupport::drainMessages();
    };
    // With nothing loaded, "next" starts at the first file of the library. The order ignores case,
    // which puts "bass" before "Drums".
    click ("next");
    EXPECT_EQ (processor->getSamplePath(), path ("bass/x.wav"));
    click ("next");
    EXPECT_EQ (processor->getSamplePath(), path ("Drums/kick.wav"));
    click ("prev");
    EXPECT_EQ (processor->getSamplePath(), path ("bass/x.wav"));
    // A step back from the first file wraps round to the last, loop.wav.
    click ("prev");
    EXPECT_EQ (processor->getSamplePath(), path ("loop.wav"));
    ASSERT_TRUE (samplefixtures::waitForLoader());

    setLive (true);
    editor->onSourceCommand ("clear"); // (disabled in Live mode, so not clickable)
    EXPECT_EQ (processor->getSamplePath(), "");
    // Clearing removes the sample but leaves the source on Live, which is 1.
    EXPECT_EQ (source(), 1.0f);
}

// An open, animated editor tells the host nothing of its own: not while the host restores a
// session (on the message thread or its own), the restored sample decodes or the window is
// resized; the sample cleared from its source bar does.
TEST_F (EditorFixture, WithTheEditorOpenOnlyTheUsersChangeTellsTheHost)
{
    // Saves a session from a second processor, so making it does not touch the one under test. The
    // range on "cutoff" gives the restore more than a sample path to apply. The block owns its
    // bytes and outlives that processor.
    const auto blobNaming = [this] (const juce::String& name)
    {
        vantrel::VantrelProcessor other;
        other.loadSampleFile (libraryFile (name), true);
        testsupport::setVaryRange (other, "cutoff", 0.3f);
        juce::MemoryBlock blob;
        other.getStateInformation (blob);
        return blob;
    };
    const auto withKick = blobNaming ("Drums/kick.wav"), withLoop = blobNaming ("loop.wav");

    const kit_testing::DesktopWindow window (*editor, { 0, 0, 952, 776 });
    // Counting starts after the window is open, so opening it is not part of the count.
    testsupport::SessionChangeCounter told (*processor);
    processor->setStateInformation (withKick.getData(), (int) withKick.getSize());
    ASSERT_TRUE (samplefixtures::waitForLoader());
    // The thread is joined at once, so the message thread is blocked during this restore. A
    // restore that waited for the message thread would hang here.
    std::thread ([&] { processor->setStateInformation (withLoop.getData(), (int) withLoop.getSize()); }).join();
    ASSERT_TRUE (samplefixtures::waitForLoader());
    // 1.25 times the opening size, which makes the window lay itself out again.
    editor->setSize (1190, 970);
    // Gives timers and posted messages time to run, so that a late notice is counted as well.
    testsupport::pumpMessages (200);
    // Shows that the second restore arrived; without it a count of 0 would mean little.
    ASSERT_EQ (processor->getSamplePath(), path ("loop.wav"));
    EXPECT_EQ (told.count.load(), 0);

    auto* clear = dynamic_cast<juce::Button*> (&item ("clear"));
    ASSERT_NE (clear, nullptr);
    editor_testing::click (*clear);
    EXPECT_EQ (processor->getSamplePath(), "");
    // At least one, since a single clear may be told to the host in more than one notice.
    EXPECT_GE (told.count.load(), 1);
}

TEST_F (EditorFixture, TheSourceChoiceShowsAndSetsTheSource)
{
    auto* choice = dynamic_cast<rv::ChoiceButtons*> (&item ("source-choice"));
    ASSERT_NE (choice, nullptr);
    EXPECT_EQ (choice->getSelectedIndex(), 0);
    // First from the button to the parameter, then back below: the source is set and the choice
    // has to follow, with no refresh() called by the test.
    choice->getButton (1)->triggerClick();
    testsupport::drainMessages();
    EXPECT_EQ (source(), 1.0f);
    setLive (false);
    testsupport::drainMessages();
    EXPECT_EQ (choice->getSelectedIndex(), 0);
}

TEST_F (EditorFixture, MenuResultsLoadAndSwitchOrDoNothing)
{
    setLive (true);
    // JUCE menus report 0 when they are dismissed without a choice.
    editor->onMenuResult (0);
    // The library has four files with indices 0 to 3, so index 4 is one past the end and must
    // change neither the sample nor the source.
    editor->onMenuResult (VantrelEditor::MenuId::firstLibraryItem + 4);
    EXPECT_EQ (processor->getSamplePath(), "");
    EXPECT_EQ (source(), 1.0f);
    // Index 3 is the last file. A valid choice loads it and also switches the source from Live to
    // Sample.
    editor->onMenuResult (VantrelEditor::MenuId::firstLibraryItem + 3);
    EXPECT_EQ (processor->getSamplePath(), path ("loop.wav"));
    EXPECT_EQ (source(), 0.0f);
}

TEST_F (EditorFixture, TheMenuAndTheDialogOpenAndLateResultsDoNothing)
{
    if (! kit_testing::hasDisplay())
        GTEST_SKIP() << "needs an X display";
    {
        // A focused window, as an editor's: JUCE dismisses menus of a process that holds no focus.
        kit_testing::DesktopWindow window (*editor, { 40, 40, 952, 776 });
        auto* name = dynamic_cast<juce::Button*> (&item ("name"));
        ASSERT_NE (name, nullptr);
        EXPECT_NE (kit_testing::DesktopWindow::openMenu (*editor, [name] { name->triggerClick(); }), nullptr) << "the menu's window";
        // Returns true only if a menu was open, so this also confirms that the click above opened
        // one.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        testsupport::drainMessages();
        EXPECT_EQ (processor->getSamplePath(), "") << "dismissing changes nothing";
    }

    // JUCE's own dialog, when neither zenity nor kdialog is there, closes with the editor.
    if (! juce::FileChooser::isPlatformDialogAvailable())
    {
        editor->getZoneWave()->onClick(); // a click on the empty waveform
        testsupport::pumpMessages (50);
        ASSERT_EQ (producttesting::openDialogs().size(), 1);
        editor.reset();
        testsupport::pumpMessages (50);
        EXPECT_TRUE (producttesting::openDialogs().isEmpty());
        EXPECT_EQ (processor->getSamplePath(), "");
        // The last part needs an editor again, to take its commands from before it too is closed.
        editor = std::make_unique<VantrelEditor> (*processor);
    }

    setLive (true);
    auto& commands = editor->getCommands();
    // The commands, the library snapshot and the owner pointer are all taken while the editor is
    // alive, as a menu or a dialog holds them while it waits for the user.
    const auto snapshot = commands.librarySnapshot();
    vantrel::SampleCommands::OwnerPointer owner (editor.get());
    editor.reset();
    // The commands pointer was taken from an editor that is now gone, so the callbacks must look
    // at the owner before they use it. The ids mix small ones with one far beyond the library, and
    // none may load anything.
    for (const int id : { 1, 3, 4, 5, 1000 })
        vantrel::SampleCommands::menuChosen (owner, &commands, id, snapshot);
    vantrel::SampleCommands::dialogChosen (owner, &commands, libraryFile ("loop.wav"));
    EXPECT_EQ (processor->getSamplePath(), "");
    EXPECT_EQ (source(), 1.0f);
}

//==============================================================================
struct DropCase
{
    const char* target; // a registered component or a source item
    // Whether a drop on the target loads a file and switches to Sample. If false, both the drop
    // and the hover must leave no trace.
    bool loads;
};

// GoogleTest finds this by its name and signature and prints the target in its reports instead of
// the raw bytes of the struct.
void PrintTo (const DropCase& c, std::ostream* os)
{
    *os << c.target;
}

class EditorDrops : public EditorFixture, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P (EditorDrops, TheWaveAndTheBarTakeTheFirstAudioFileKnobsNothing)
{
    if (! kit_testing::hasDisplay())
        GTEST_SKIP() << "needs an X display";
    setLive (true);
    kit_testing::DesktopWindow window (*editor, { 40, 40, 952, 776 });
    // A running timer could repaint the animated parts between the two snapshots, and the
    // comparison of hovering with before would then see more than a drop outline.
    editor->stopTimer();
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    const juce::String target = GetParam().target;
    auto* component = editor->findComponent (target);
    // The target may be a component of the editor or an item of the source bar, so the bar is
    // asked second.
    if (component == nullptr)
        component = editor->getSourceBar()->find (target);
    ASSERT_NE (component, nullptr) << target;
    // The peer takes positions in the window's coordinates, so the target's centre is converted to
    // the editor's.
    const auto at = editor->getLocalPoint (component, component->getLocalBounds().getCentre());

    const auto before = Render::snapshot (*editor, 1.0f);
    const auto text = outside.file ("notes.txt");
    ASSERT_TRUE (text.replaceWithText ("no audio"));
    juce::ComponentPeer::DragInfo info;
    // The text file comes first and a second audio file last, so only the rule "first audio file"
    // gives snare.wav: taking the first file would give notes.txt, taking the last loop.wav.
    info.files = { text.getFullPathName(), path ("Drums/snare.wav"), path ("loop.wav") };
    info.position = at;
    peer->handleDragMove (info);
    testsupport::drainMessages();
    // Taken between the move and the drop, as an outline would show only while the files hover.
    const auto hovering = Render::snapshot (*editor, 1.0f);
    peer->handleDragDrop (info);
    testsupport::drainMessages();

    if (GetParam().loads)
    {
        EXPECT_EQ (processor->getSamplePath(), path ("Drums/snare.wav"));
        EXPECT_EQ (source(), 0.0f);
    }
    else
    {
        EXPECT_EQ (processor->getSamplePath(), "");
        EXPECT_EQ (source(), 1.0f);
        // No outline anywhere while the files hovered.
        EXPECT_EQ (hovering.difference (before).pixels, 0);
    }
}

// GoogleTest allows only letters, digits and underscores in a test name, so the hyphen of
// "zone-wave" has to go. The other targets serve as names unchanged.
INSTANTIATE_TEST_SUITE_P (Targets, EditorDrops,
                          ::testing::Values (DropCase { "zone-wave", true }, DropCase { "load", true }, DropCase { "info", true },
                                             DropCase { "cutoff", false }, DropCase { "length", false }),
                          [] (const auto& p) { return std::string (p.param.target) == "zone-wave" ? std::string ("zoneWave")
                                                                                                   : std::string (p.param.target); });

TEST_F (EditorFixture, ADragOfNoAudioFileIsRefusedWhileItHovers)
{
    ASSERT_TRUE (kit_testing::hasDisplay()) << "run under an X display (xvfb-run)";
    kit_testing::DesktopWindow window (*editor, { 40, 40, 952, 776 });
    editor->stopTimer();
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    const auto text = outside.file ("notes.txt");
    ASSERT_TRUE (text.replaceWithText ("no audio"));
    // A folder with an audio file's extension: the name alone must not make it count. The third
    // entry below has the extension too, but no such file is created.
    const auto folder = outside.file ("kit.wav");
    ASSERT_TRUE (folder.createDirectory());
    const juce::StringArray noAudio { text.getFullPathName(), folder.getFullPathName(), outside.file ("gone.wav").getFullPathName() };
    juce::StringArray withAudio (noAudio);
    // Added after the three others, so one audio file anywhere in the list must be enough.
    withAudio.add (path ("loop.wav"));

    for (const auto* target : { "zone-wave", "load", "info" })
    {
        auto* component = editor->findComponent (target);
        if (component == nullptr)
            component = editor->getSourceBar()->find (target);
        ASSERT_NE (component, nullptr) << target;
        for (const auto& [files, interested] : { std::pair { noAudio, false }, std::pair { withAudio, true } })
        {
            SCOPED_TRACE (juce::String (target) + (interested ? " with an audio file" : " without one"));
            juce::ComponentPeer::DragInfo info;
            info.files = files;
            info.position = editor->getLocalPoint (component, component->getLocalBounds().getCentre());
            const auto before = Render::snapshot (*editor, 1.0f);
            // The peer returns whether a component under the position took an interest in the
            // files. That is what lets the system show a refusal before the drop.
            EXPECT_EQ (peer->handleDragMove (info), interested);
            testsupport::drainMessages();
            if (! interested)
            {
                EXPECT_EQ (Render::snapshot (*editor, 1.0f).difference (before).pixels, 0) << "no outline";
            }
            // Ends the drag, so the next pass takes its first snapshot and makes its first move
            // with no target left over from this one.
            peer->handleDragExit (info);
            testsupport::drainMessages();
        }
    }
    EXPECT_EQ (processor->getSamplePath(), "") << "nothing dropped";
}

//==============================================================================
TEST_F (EditorFixture, PixelsOfPanelsTitlesTheBarTheEmptyWaveAndTheRing)
{
    // Stops the animation, so the picture depends on the state alone.
    editor->stopTimer();
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto render = Render::snapshot (*editor, scale);
        const KeepIfFailed keep (render, "product-editor-" + juce::String (scale));
        // Only the image grows with the scale. The positions used below stay in the editor's own
        // units at both scales.
        ASSERT_EQ (render.image.getWidth(), juce::roundToInt (952 * scale));
        ASSERT_EQ (render.image.getHeight(), juce::roundToInt (776 * scale));

        const auto& result = editor->layoutResult();
        for (const auto& frame : result.frames)
        {
            SCOPED_TRACE (frame.title);
            // The panel is lighter than the backdrop around it, and its title has ink.
            const auto inside = render.at (frame.x + frame.w * 0.5f, frame.y + frame.h - 6.0f);
            EXPECT_GT (inside.getAlpha(), 0);
            // The width stops 40 short of the frame to keep clear of the dice button. For the
            // narrowest frame, 136 wide at x 804, the box is 96 wide and ends at 910, where the
            // dice begins.
            const auto title = render.ink ({ frame.x + 10.0f, frame.y + 4.0f, juce::jmin (frame.w - 40.0f, 120.0f), 16.0f },
                                           [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.45f; });
            EXPECT_GT (title.pixels, 10);
        }

        // The source bar: a panel at (12, 48, 928, 40) with its controls inside.
        const auto bar = editor->getSourceBar()->getBoundsInParent();
        EXPECT_EQ (bar, juce::Rectangle<int> (12, 48, 928, 40));
        const auto barInk = render.ink (bar.toFloat(), [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.5f; });
        EXPECT_GT (barInk.pixels, 100);
        EXPECT_TRUE (bar.toFloat().contains (barInk.bounds));

        // The empty zone waveform's invitation in its light text colour, near the middle.
        const auto wave = control ("zone-wave").getBoundsInParent().toFloat();
        const auto invitation = render.ink (wave, [] (juce::Colour c) { return c.getRed() > 0xC0 && c.getGreen() > 0xB0; });
        EXPECT_GT (invitation.pixels, 50);
        EXPECT_NEAR (invitation.bounds.getCentreX(), wave.getCentreX(), 30.0f);
        EXPECT_NEAR (invitation.bounds.getCentreY(), wave.getCentreY(), 10.0f);

        // The idle ring's centre shows the step count in muted text.
        const auto ring = control ("steps").getBoundsInParent().toFloat();
        // The square of 40 units in the middle keeps the bright steps around it out of the count.
        const auto centre = render.ink (ring.withSizeKeepingCentre (40.0f, 40.0f),
                                        [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.4f; });
        EXPECT_GT (centre.pixels, 10);
    }
}
} // namespace
