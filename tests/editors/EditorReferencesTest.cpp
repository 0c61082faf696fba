// The editors layer's pictures against committed references, at device scales 1 and 2: the
// generic editor, the shell's header and help bar in both arrangements, the preset and random
// bars and the parameter controls in their states. Each state comes from what a host or a user
// does (automation, a program change, a restored amount, an edit and its undo, a click); the bars'
// and knobs' own timers and change messages bring them up to date.
#include "editors/EffectLayoutEditor.h"
#include "editors/GenericEditor.h"
#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/ParamChoice.h"
#include "kit/ComponentProperties.h"
#include "tests/editors/EditorTesting.h"
#include "tests/editors/PictureOf.h"
#include "tests/support/ReferenceImages.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace editor_references
{
/** The frame processor's parameters (an integer, a float in %, a skewed float in Hz, a bool and
    a choice of three) with two programs after "Init". */
struct PictureProcessor : testsupport::FrameProcessor
{
    PictureProcessor() : FrameProcessor ({ { "Bright", { { "freq", 8000.0f } } }, { "Dark", { { "freq", 200.0f }, { "mode", 2.0f } } } }) {}
};

/** The processor's parameters in a small layout, wide enough for the header's bars to stand clear
    of the name: a large knob, a medium one, and a row of a small knob, a toggle and a choice row,
    side by side. */
rv::layout::Spec smallLayout()
{
    using rv::layout::Cell;
    using rv::layout::Row;
    using rv::layout::Section;
    rv::layout::Spec layout;
    layout.title = "Layout editor";
    layout.wideHeaderLeft = layout.wideHeaderRight = true;
    layout.sections.push_back (rv::layout::band ({ Section ("tone", "Tone", { Row { 0, { Cell { "freq" } }, 0 } }),
                                                   Section ("shape", "Shape", { Row { 1, { Cell { "level" } }, 1 } }),
                                                   Section ("more", "More",
                                                            { Row { 2, { Cell { "steps" }, Cell { "toggle", 1, 2 }, Cell { "mode", 2, 5 } }, 2 } }) }));
    return layout;
}

/** A layout-driven editor as a derived editor sets it up. */
struct LayoutEditor : effect_layout::Editor
{
    explicit LayoutEditor (ombrel::BaseProcessor& p) : Editor (p, smallLayout(), {}) { initialiseLayout (layoutResult()); }
};

enum class Kind
{
    generic,
    layout
};

struct Scene
{
    PictureProcessor& processor;
    ombrel::EditorBase& editor;

    template <typename T = juce::Component>
    T& child (const juce::String& name)
    {
        if (auto* c = editor_testing::findChild<T> (editor, name))
            return *c;
        throw std::runtime_error ("no child " + name.toStdString());
    }

    /** The control of a parameter: the generic editor's by parameter order, the layout editor's by cell. */
    template <typename T>
    T& control (const char* id)
    {
        T* found = nullptr;
        if (auto* generic = dynamic_cast<ombrel::GenericEditor*> (&editor))
        {
            const auto& params = processor.getParameters();
            for (int i = 0; i < params.size(); ++i)
                if (dynamic_cast<juce::RangedAudioParameter*> (params[i])->getParameterID() == id)
                    found = dynamic_cast<T*> (generic->getControls()[(size_t) i].get());
        }
        else if (auto* laidOut = dynamic_cast<effect_layout::Editor*> (&editor))
            found = dynamic_cast<T*> (laidOut->findComponent (id));
        if (found == nullptr)
            throw std::runtime_error (std::string ("no control for ") + id);
        return *found;
    }

    juce::Rectangle<int> boundsOf (juce::Component& c) const { return editor.getLocalArea (&c, c.getLocalBounds()); }
};

struct PictureCase
{
    const char* name;
    Kind kind;
    /** What the host or the user does first; nothing when empty. */
    std::function<void (Scene&)> act;
    /** True once the editor shows it; empty: once the messages posted are delivered. */
    std::function<bool (Scene&)> shown;
    /** The area of the editor in the picture; empty: the whole editor. */
    std::function<juce::Rectangle<int> (Scene&)> area;
};

void PrintTo (const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditorPictures : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P (EditorPictures, MatchTheirReferencesAtDeviceScalesOneAndTwo)
{
    const auto& c = GetParam();
    testsupport::TemporaryHome home;
    PictureProcessor processor;
    std::unique_ptr<ombrel::EditorBase> editor;
    if (c.kind == Kind::generic)
        editor = std::make_unique<ombrel::GenericEditor> (processor);
    else
        editor = std::make_unique<LayoutEditor> (processor);
    Scene scene { processor, *editor };
    testsupport::drainMessages();
    if (c.act)
        c.act (scene);
    testsupport::drainMessages();
    if (c.shown)
    {
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return c.shown (scene); }, 5000)) << "the editor never showed it";
    }

    const auto area = c.area ? c.area (scene) : editor->getLocalBounds();
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto picture = editor_testing::pictureOf (*editor, area, scale);
        EXPECT_TRUE (picture.foreignFaces.isEmpty()) << picture.foreignFaces.joinIntoString (", ");
        EXPECT_TRUE (testsupport::ReferenceImages::matches (picture.image, juce::String (c.name) + "@" + juce::String ((int) scale) + "x"));
    }
}

juce::Rectangle<int> header (Scene& s)
{
    return { 0, 0, s.editor.getWidth(), (int) s.editor.getProperties()[rv::property::darkTop] };
}

juce::Rectangle<int> helpBar (Scene& s)
{
    return s.editor.getHelpBar().getBounds();
}

juce::Rectangle<int> randomBar (Scene& s)
{
    return s.editor.getRandomBar().getBounds();
}

juce::Rectangle<int> presetBar (Scene& s)
{
    return s.editor.getPresetBar().getBounds();
}

template <typename T>
std::function<juce::Rectangle<int> (Scene&)> controlOf (const char* id)
{
    return [id] (Scene& s) { return s.boundsOf (s.control<T> (id)); };
}

void edit (Scene& s)
{
    s.processor.performEdit ([&] { s.processor.set ("level", 0.8f); });
}

bool undoIs (Scene& s, bool enabled)
{
    return s.child ("undo").isEnabled() == enabled;
}

bool amountShows (Scene& s, double percent)
{
    return s.editor.getRandomBar().getAmountSlider().getValue() == percent;
}

bool varyShows (Scene& s, const char* id, float range)
{
    return (float) (double) s.control<ombrel::Knob> (id).getSlider().getProperties()[rv::property::varyRange] == range;
}

INSTANTIATE_TEST_SUITE_P (
    Editors, EditorPictures,
    ::testing::Values (
        // The compact header with "Init", an empty history and the default amount, the help bar's
        // idle text, and every kind of control at its default.
        PictureCase { "generic-editor", Kind::generic, {}, {}, {} },
        PictureCase { "generic-preset-bar-program", Kind::generic, [] (Scene& s) { s.processor.setCurrentProgram (2); },
                      [] (Scene& s) { return s.child<juce::Button> ("preset").getButtonText() == "Dark"; }, presetBar },
        // The amount bar at a restored 30 % with nothing to undo or redo.
        PictureCase { "generic-random-bar-fresh", Kind::generic, [] (Scene& s) { s.processor.setRandomAmount (0.3f); },
                      [] (Scene& s) { return amountShows (s, 30.0) && undoIs (s, false); }, randomBar },
        PictureCase { "generic-random-bar-undo", Kind::generic,
                      [] (Scene& s) {
                          s.processor.setRandomAmount (0.75f);
                          edit (s);
                      },
                      [] (Scene& s) { return amountShows (s, 75.0) && undoIs (s, true); }, randomBar },
        PictureCase { "generic-random-bar-redo", Kind::generic,
                      [] (Scene& s) {
                          s.processor.setRandomAmount (1.0f);
                          edit (s);
                          testsupport::drainMessages();
                          editor_testing::click (s.child<juce::Button> ("undo"));
                      },
                      [] (Scene& s) { return amountShows (s, 100.0) && s.child ("redo").isEnabled(); }, randomBar },
        PictureCase { "generic-knob-automated", Kind::generic, [] (Scene& s) { s.processor.set ("freq", 8000.0f); }, {},
                      controlOf<ombrel::Knob> ("freq") },
        PictureCase { "generic-knob-vary", Kind::generic, [] (Scene& s) { s.processor.setRange (s.processor.varyState.indexOf ("level"), 0.3f); },
                      [] (Scene& s) { return varyShows (s, "level", 0.3f); }, controlOf<ombrel::Knob> ("level") },
        PictureCase { "generic-button-on", Kind::generic, [] (Scene& s) { s.processor.set ("toggle", 1.0f); }, {},
                      controlOf<ombrel::ParamButton> ("toggle") },
        PictureCase { "generic-choice", Kind::generic, [] (Scene& s) { s.processor.set ("mode", 2.0f); }, {},
                      controlOf<ombrel::ParamChoice> ("mode") },
        // The layout header: the centred preset group, the rate menu, undo, redo, Random and the
        // amount as a percentage; and the help bar under it.
        PictureCase { "layout-header", Kind::layout, [] (Scene& s) { s.processor.setRandomAmount (0.45f); },
                      [] (Scene& s) { return s.editor.getRandomBar().getAmountLabel().getText() == "45 %"; }, header },
        PictureCase { "layout-help-bar", Kind::layout, {}, {}, helpBar },
        // The user picks a rate: one undoable edit.
        PictureCase { "layout-random-bar-rate", Kind::layout,
                      [] (Scene& s) { s.editor.getRandomBar().getRateMenu().setSelectedId (5, juce::sendNotificationSync); },
                      [] (Scene& s) { return undoIs (s, true); }, randomBar },
        // The three knob styles, a Vary range on the medium one, the toggle on and the choice row
        // on its last choice; the small knob disabled as an editor disables a control.
        PictureCase { "layout-editor", Kind::layout,
                      [] (Scene& s) {
                          s.processor.setRange (s.processor.varyState.indexOf ("level"), 0.2f);
                          s.processor.set ("freq", 300.0f);
                          s.processor.set ("toggle", 1.0f);
                          s.processor.set ("mode", 2.0f);
                          s.control<ombrel::Knob> ("steps").setEnabled (false);
                      },
                      [] (Scene& s) { return varyShows (s, "level", 0.2f); }, {} }),
    [] (const auto& p) {
        auto name = juce::String (p.param.name).replaceCharacter ('-', '_');
        return name.toStdString();
    });
} // namespace editor_references
