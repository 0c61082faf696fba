// The editor shell: scale, content area, both header arrangements measured with the fonts, the
// backdrop cache, file drops and sizes no host should force.
#include "editors/EditorBase.h"
#include "framework/BaseProcessor.h"
#include "kit/BrandHeader.h"
#include "kit/BrandTexts.h"
#include "kit/ComponentProperties.h"
#include "kit/Fonts.h"
#include "kit/KeptImages.h"
#include "kit/layout/Tagging.h"
#include "tests/editors/EditorTesting.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
/** The shell alone, with its design size and backdrop open to the test. */
class Shell : public ombrel::EditorBase
{
public:
    // The design size is set after the base constructor has run, so nothing built there can have
    // used these values.
    explicit Shell (ombrel::BaseProcessor& p, int width = 800, int height = 500) : EditorBase (p)
    {
        designWidth = width;
        designHeight = height;
    }

    // Keeps the area the shell hands over, so a test can compare it with getContentArea().
    void layoutContent (juce::Rectangle<int> area) override
    {
        laidOut = area;
        ++layouts;
    }

    using EditorBase::backdropName;
    using EditorBase::designHeight;
    using EditorBase::designWidth;
    juce::Rectangle<int> laidOut;
    int layouts = 0;
};

class EditorShell : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so parameters and history start fresh. The
    // backdrop cache is static and may still hold images from an earlier test.
    std::unique_ptr<testsupport::TestProcessor> processor = editor_testing::floatProcessor (2);
};

TEST_F (EditorShell, ScaleIsWidthOverDesignWidthOrOne)
{
    // A design width of 0 or less gives scale 1 instead of a division by it. Small results are not
    // raised: 100 / 400 stays 0.25.
    const std::tuple<int, int, float> cases[] = { { 800, 1200, 1.5f }, { 0, 640, 1.0f }, { -5, 640, 1.0f }, { 400, 100, 0.25f } };
    for (const auto& [design, width, scale] : cases)
    {
        Shell shell (*processor, design);
        shell.setSize (width, 300);
        EXPECT_FLOAT_EQ (shell.getScale(), scale) << design << " " << width;
    }
}

TEST_F (EditorShell, AHostScaleFactorIsATransformThatLeavesTheScale)
{
    Shell shell (*processor);
    shell.setSize (800, 500);
    // The factor must not be counted twice: the bounds stay in unscaled units, so the preset bar
    // keeps its height of 36 - 2 × 7 = 22.
    shell.setScaleFactor (2.0f);
    EXPECT_EQ (shell.getWidth(), 800);
    EXPECT_FLOAT_EQ (shell.getScale(), 1.0f);
    EXPECT_EQ (shell.getPresetBar().getBounds().getHeight(), 22);
}

TEST_F (EditorShell, ContentAreaLiesBetweenHeaderAndHelpBar)
{
    Shell shell (*processor);
    // At scale 1 the header takes 36 and the help bar 26, so 500 leaves 438. A height of 50 would
    // leave -12 and is held at 0. The top stays at 36 even when the window is only 20 high.
    const std::tuple<int, int, juce::Rectangle<int>> cases[] = {
        { 800, 500, { 0, 36, 800, 438 } },
        { 1000, 500, { 0, 45, 1000, 423 } }, // s 1.25: trunc(45) and trunc(32.5)
        { 800, 50, { 0, 36, 800, 0 } },
        { 800, 20, { 0, 36, 800, 0 } },
    };
    for (const auto& [w, h, area] : cases)
    {
        shell.setSize (w, h);
        EXPECT_EQ (shell.getContentArea(), area) << w << " x " << h;
        EXPECT_EQ (shell.laidOut, area);
        // The property is rounded while the content area's top is truncated, so the two can differ
        // by a pixel at other scales.
        EXPECT_EQ ((int) shell.getProperties()[rv::property::darkTop], juce::roundToInt (36.0f * shell.getScale()));
    }
}

/** The compact header as the fonts measure it. */
struct CompactHeader
{
    juce::Rectangle<int> preset, random, help;

    // Recomputes the three bounds from the window size and scale. Lengths are truncated one by
    // one, in this order, because the results are compared as exact integers.
    static CompactHeader expected (int W, int H, float s)
    {
        const int hh = juce::jmin (H, (int) (36.0f * s));
        const float t = 0.3f * (float) hh;
        // The brand mark's size is 0.3 of the header height, at least 8 and otherwise at most 11 ×
        // s. A header of 36 at scale 1 gives 10.8; a header of 20 gives 6, raised to 8.
        const float m = t < 8.0f ? 8.0f : juce::jmin (11.0f * s, t);
        const int right = W - juce::jmin (W, (int) (30.0f * s + rv::brandMarkWidth (m)));
        const int y = (int) (7.0f * s), ch = juce::jmax (0, hh - 2 * (int) (7.0f * s));
        // Capped at right, so the space between name and brand mark is never negative, however
        // narrow the window.
        const int left = juce::jmin (right, (int) (rv::titleFont (15.5f * s).getStringWidthFloat ("Vantrel") + 40.0f * s));
        const int avail = right - left, rw = juce::jmin (avail, (int) (230.0f * s));
        // The random bar takes its width first, then the gap, and the preset bar gets what
        // remains. At scale 1 with 400 free: 230 for the random bar, 170 left, 158 after the gap,
        // all for the preset bar. With 200 free the preset bar is 0 wide.
        int rest = avail - rw;
        rest -= juce::jmin (rest, (int) (12.0f * s));
        const int pw = juce::jmin (rest, (int) (300.0f * s));
        const int hb = juce::jmin (H, (int) (26.0f * s));
        // The preset bar is centred in its remaining space, the random bar ends at the brand
        // mark's reserve, and the help bar sits on the bottom edge.
        return { { left + (rest - pw) / 2, y, pw, ch }, { right - rw, y, rw, ch }, { 0, H - hb, W, hb } };
    }
};

TEST_F (EditorShell, CompactHeaderPlacesTheBarsBetweenNameAndBrandMark)
{
    // The scale is the second number over the first. 540 / 900 = 0.6 gives a header of trunc(21.6)
    // = 21, a top of trunc(4.2) = 4 and controls 21 - 2 × 4 = 13 high.
    const std::tuple<int, int, int> cases[] = {
        { 900, 900, 956 },  // the generic editor of the product
        { 900, 1800, 1912 }, // doubled
        { 900, 540, 573 },  // smallest
        { 800, 60, 500 },   // narrower than the name: both bars 0 wide
        { 800, 800, 20 },   // 20 high: header 20, controls 20 - 2 × 7
    };
    for (const auto& [design, W, H] : cases)
    {
        SCOPED_TRACE (juce::String (W) + " x " + juce::String (H));
        Shell shell (*processor, design, 500);
        shell.setSize (W, H);
        const auto expected = CompactHeader::expected (W, H, shell.getScale());
        EXPECT_EQ (shell.getPresetBar().getBounds(), expected.preset);
        EXPECT_EQ (shell.getRandomBar().getBounds(), expected.random);
        EXPECT_EQ (shell.getHelpBar().getBounds(), expected.help);
        EXPECT_FLOAT_EQ (shell.getHelpBar().scale, shell.getScale());
    }

    // The name's margin and the brand mark's reserve shrink with the scale, here 60 / 800 = 0.075,
    // but the mark itself stays at least 8, which uses up the room.
    Shell narrow (*processor);
    narrow.setSize (60, 500);
    EXPECT_EQ (narrow.getPresetBar().getWidth(), 0);
    EXPECT_EQ (narrow.getRandomBar().getWidth(), 0);
    Shell flat (*processor);
    flat.setSize (800, 20);
    EXPECT_EQ (flat.getRandomBar().getHeight(), 6);
}

TEST_F (EditorShell, TheRandomBarFitsBetweenThePresetBarAndTheBrandMark)
{
    Shell shell (*processor, 900, 956);
    shell.setSize (900, 956);
    const auto preset = shell.getPresetBar().getBounds(), random = shell.getRandomBar().getBounds();
    // These are literal numbers, independent of CompactHeader, so a mistake made both there and in
    // the shell would still show up here.
    EXPECT_EQ (random.getWidth(), 230);
    EXPECT_EQ (preset.getWidth(), 300);
    EXPECT_GE (random.getX() - preset.getRight(), 12);
    EXPECT_LT (random.getRight(), 900 - 30);
}

// A design size and which optional header parts are expected to fit: the tagline goes first as the
// width shrinks, then the brand mark.
struct LayoutHeaderCase
{
    int width, height;
    bool tagline, brandMark;
};

TEST_F (EditorShell, LayoutHeaderMeasuresAtDesignSize)
{
    const LayoutHeaderCase cases[] = { { 952, 776, true, true }, { 800, 600, false, true }, { 600, 500, false, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        // Both zooms use the same design width for the fit, so enlarging the window must not bring
        // back a part that was dropped.
        for (const float zoom : { 1.0f, 2.0f })
        {
            Shell shell (*processor);
            rv::layout::Result result;
            result.width = c.width;
            result.height = c.height;
            shell.initialiseLayout (result);
            EXPECT_TRUE (shell.isInLayoutMode());
            EXPECT_EQ (shell.getWidth(), c.width);
            // The limits are 0.6 and 2.5 times the design size: for 952 x 776 the smallest width
            // is 571 and the greatest height 1940.
            auto* limits = shell.getConstrainer();
            EXPECT_EQ (limits->getMinimumWidth(), juce::roundToInt (0.6 * c.width));
            EXPECT_EQ (limits->getMaximumHeight(), juce::roundToInt (2.5 * c.height));
            EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), (double) c.width / (double) c.height);
            shell.setSize (juce::roundToInt ((float) c.width * zoom), juce::roundToInt ((float) c.height * zoom));
            const float s = shell.getScale(), f = (float) c.width;

            // Text is measured at design size, without s. Only the finished positions are
            // multiplied by s and rounded, unlike the compact header, which truncates.
            float x0 = rv::displayFont (17.0f, 0).withExtraKerningFactor (0.3f).getStringWidthFloat ("JOSTREL") + 14.0f + 20.0f;
            if (c.tagline)
                x0 += rv::displayFont (10.0f, 1).withExtraKerningFactor (0.26f).getStringWidthFloat ("STUTTER SAMPLER") + 14.0f;
            const float reserve = c.brandMark ? rv::brandMarkWidth (12.5f) + 24.0f : 56.2f;
            // 256 is the random bar's 248 plus a gap of 8. For the width 600 the reserve is 56.2,
            // so the preset bar must end by 287.8 and the random bar starts at 295.8. The width
            // can come out negative, hence the jmax below.
            const float avail = f - reserve - 256.0f, w = juce::jmin (avail - x0 - 8.0f, 244.0f);
            // The preset bar is centred in the window, but moves left if it would pass avail. If
            // the title reaches beyond the centred position, the bar starts right after the title,
            // and its width already leaves 8 free before avail.
            const float x = x0 > f / 2.0f - w / 2.0f ? x0 : juce::jmin (avail - w, f / 2.0f - w / 2.0f);
            EXPECT_EQ (shell.getPresetBar().getBounds(),
                       juce::Rectangle<int> (juce::roundToInt (x * s), juce::roundToInt (7.0f * s), juce::jmax (0, juce::roundToInt (w * s)),
                                             juce::roundToInt (22.0f * s)));
            EXPECT_EQ (shell.getRandomBar().getBounds(),
                       juce::Rectangle<int> (juce::roundToInt ((f - reserve - 248.0f) * s), juce::roundToInt (7.0f * s),
                                             juce::roundToInt (248.0f * s), juce::roundToInt (22.0f * s)));
            EXPECT_TRUE (shell.getRandomBar().getAmountLabel().isVisible());
            EXPECT_FALSE (shell.getRandomBar().getAmountSlider().isVisible());
        }
    }
}

TEST_F (EditorShell, TheHostsResizeTakesTheScaleToTheHeaderFonts)
{
    Shell shell (*processor);
    rv::layout::Result result;
    result.width = 952;
    result.height = 776;
    shell.initialiseLayout (result);
    auto& bar = shell.getRandomBar();
    auto* random = editor_testing::findChild<juce::TextButton> (bar, "Random");
    ASSERT_NE (random, nullptr);
    // Looks the label up again on each call, so no pointer to it is kept across a resize.
    const auto rateText = [&]() -> juce::Label* {
        for (auto* child : bar.getRateMenu().getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    };
    ASSERT_NE (rateText(), nullptr);

    // Goes up, down to the smallest legal size and back to 1, so a font that only grows, or keeps
    // an earlier scale, fails.
    for (const float zoom : { 1.5f, 2.5f, 0.6f, 1.0f })
    {
        SCOPED_TRACE (zoom);
        shell.setSize (juce::roundToInt (952.0f * zoom), juce::roundToInt (776.0f * zoom));
        const float s = shell.getScale();
        EXPECT_NEAR (random->getLookAndFeel().getTextButtonFont (*random, random->getHeight()).getHeight(), 11.5f * s, 0.01f);
        EXPECT_NEAR (rateText()->getFont().getHeight(), 12.0f * s, 0.01f) << "the Vary rate's text, set as the menu is placed";
    }
}

/** Two grid sections, "a" with the control of "p0" and "b" with that of "p1", each with a dice
    cell; "c" has none. */
rv::layout::Result diceLayout()
{
    rv::layout::Result result;
    result.width = 400;
    result.height = 300;
    result.frames = { { "a", "Alpha", 0, 40, 200, 100, 100, { "p0" }, "a$dice" },
                      { "b", "Beta", 200, 40, 200, 100, 100, { "p1" }, "b$dice" },
                      { "c", "Gamma", 0, 140, 200, 100, 100, { "p1" }, {} } };
    // The half pixel in the first x is deliberate input for the rounding checks: the edges 176.5
    // and 194.5 become 176 and 194, so the width stays 18.
    result.cells = { { "a$dice", 176.5f, 43, 18, 18, 3, 3, -1 }, { "b$dice", 376, 43, 18, 18, 3, 3, -1 } };
    return result;
}

TEST_F (EditorShell, TheLayoutHeaderMakesAndPlacesADiceForEachRandomizableSection)
{
    processor->addRandomExclusions ({ "p1" });
    // The full amount makes a click likely to move the value clearly.
    processor->setRandomAmount (1.0f);
    Shell shell (*processor);
    juce::Component p0, p1;
    rv::layout::tagParameter (p0, "p0", {});
    rv::layout::tagParameter (p1, "p1", {});
    shell.addAndMakeVisible (p0);
    shell.addAndMakeVisible (p1);
    const auto result = diceLayout();
    shell.initialiseLayout (result);

    const auto& entries = shell.getSectionDice().getEntries();
    ASSERT_EQ (entries.size(), 1u) << "b holds only an excluded parameter, c has no dice cell";
    auto& dice = *entries.front().button;
    EXPECT_EQ (dice.getParentComponent(), &shell);
    EXPECT_EQ (dice.getProperties()[rv::property::helpName].toString(), "Random Alpha");
    EXPECT_EQ (dice.getProperties()[rv::property::helpText].toString(),
               "Randomize only this section, by the Random amount; undo restores it");
    EXPECT_EQ (dice.getBounds(), juce::Rectangle<int> (176, 43, 18, 18)) << "edges rounded, ties to even";
    shell.setSize (600, 450);
    // Edges are rounded, not sizes. Vertically 43 and 61 become 64.5 and 91.5, rounded to 64 and
    // 92, so the height is 28; horizontally 264.75 and 291.75 become 265 and 292, so the width is
    // 27.
    EXPECT_EQ (dice.getBounds(), juce::Rectangle<int> (265, 64, 27, 28)) << "at scale 1.5: 64.5 goes to 64";

    const int steps = processor->getHistorySize();
    bool moved = false;
    // A random draw may land on the old value, so several clicks are allowed before the test gives
    // up.
    for (int i = 0; i < 8 && ! moved; ++i)
    {
        dice.onClick();
        moved = processor->raw ("p0") != 0.5f;
    }
    EXPECT_TRUE (moved);
    EXPECT_EQ (processor->raw ("p1"), 0.5f);
    EXPECT_GT (processor->getHistorySize(), steps) << "an undoable edit";
    // The loop above may have clicked more than once, so everything is undone rather than one
    // step.
    while (processor->canUndo())
        processor->undo();
    EXPECT_EQ (processor->raw ("p0"), 0.5f);
}

//==============================================================================
TEST_F (EditorShell, ATwentySixthBackdropSizeEvictsTheOldest)
{
    // 25 new sizes push out whatever earlier tests left in the static cache, so the front entry is
    // the first one made here.
    for (int i = 0; i < 25; ++i)
        ombrel::EditorBase::scaledBackdrop ("backdrop_jpg", 100 + i, 60);
    const auto& cache = ombrel::EditorBase::cachedBackdrops();
    ASSERT_EQ (cache.size(), 25u);
    EXPECT_EQ (cache.front().width, 100);
    EXPECT_TRUE (cache.front().image.isValid());
    EXPECT_EQ (cache.front().image.getBounds(), juce::Rectangle<int> (0, 0, 100, 60));

    // A hit moves nothing.
    const auto again = ombrel::EditorBase::scaledBackdrop ("backdrop_jpg", 100, 60);
    // Equal pixel data pointers show that the cached image itself was returned, not a second
    // scaling of the same size.
    EXPECT_EQ (again.getPixelData(), cache.front().image.getPixelData());
    EXPECT_EQ (cache.front().width, 100);

    // The size 100 was used last but is still the one dropped: eviction goes by insertion, not by
    // latest use.
    ombrel::EditorBase::scaledBackdrop ("backdrop_jpg", 300, 60);
    ASSERT_EQ (cache.size(), 25u);
    EXPECT_EQ (cache.front().width, 101);
    EXPECT_EQ (cache.back().width, 300);
}

TEST_F (EditorShell, AResizeAtScaleTwoKeepsTheShownBackdropAndNoMoreThanTheBudgetBesides)
{
    const auto keptBytes = [] {
        size_t total = 0;
        for (const auto& entry : ombrel::EditorBase::cachedBackdrops())
            total += rv::imageBytes (entry.image);
        return total;
    };
    const auto cachedAt = [] (int w, int h) {
        for (const auto& entry : ombrel::EditorBase::cachedBackdrops())
            if (entry.width == w && entry.height == h)
                return true;
        return false;
    };
    {
        Shell shown (*processor); // stays open at its size through the sweep
        shown.setSize (1600, 1000);
        // A snapshot at scale 2 paints 3200 x 2000 device pixels, which is the size the cache is
        // searched for.
        shown.createComponentSnapshot (shown.getLocalBounds(), true, 2.0f);

        Shell dragged (*processor);
        // 4000 x 2500 device pixels and down: about 30 MB a size.
        for (int i = 0; i < 6; ++i)
        {
            // Steps of 16 and 10 keep the 1.6 aspect ratio of the design size while making a new
            // backdrop size on each pass.
            dragged.setSize (2000 - 16 * i, 1250 - 10 * i);
            dragged.createComponentSnapshot (dragged.getLocalBounds(), true, 2.0f);
            EXPECT_TRUE (cachedAt (3200, 2000)) << "the open editor's size stays, step " << i;
            EXPECT_TRUE (cachedAt (2 * dragged.getWidth(), 2 * dragged.getHeight())) << "the size shown now, step " << i;
        }
        // Three bytes per pixel for the two sizes on show. The last step is 1920 x 1200, so 19.2
        // MB plus about 27.6 MB may be held on top of the budget.
        const size_t inUse = (size_t) 3200 * 2000 * 3 + (size_t) (2 * dragged.getWidth()) * (size_t) (2 * dragged.getHeight()) * 3;
        EXPECT_LE (keptBytes(), rv::keptImageBudget + inUse);
    }
    // Every window closed: what stays is bounded by the budget.
    EXPECT_LE (keptBytes(), rv::keptImageBudget);
}

TEST_F (EditorShell, AMissingBackdropLeavesTheSolidBackgroundAndIsCached)
{
    Shell shell (*processor);
    shell.backdropName = "no_such_image";
    shell.setSize (800, 500);
    // Two scales give two device sizes, 800 x 500 and 1600 x 1000, and so two cache entries under
    // the missing name.
    for (const float scale : { 1.0f, 2.0f })
    {
        const auto picture = shell.createComponentSnapshot (shell.getLocalBounds(), true, scale);
        EXPECT_EQ (picture.getPixelAt (picture.getWidth() / 2, picture.getHeight() / 2).getARGB(), 0xFF0C0D10u) << scale;
    }
    int misses = 0;
    for (const auto& entry : ombrel::EditorBase::cachedBackdrops())
        if (entry.name == "no_such_image")
        {
            ++misses;
            EXPECT_FALSE (entry.image.isValid());
        }
    EXPECT_EQ (misses, 2) << "one per device size, not retried";

    // With the real backdrop the centre is no longer flat.
    Shell real (*processor);
    real.setSize (800, 500);
    const auto picture = real.createComponentSnapshot (real.getLocalBounds(), true, 1.0f);
    EXPECT_NE (picture.getPixelAt (400, 250).getARGB(), 0xFF0C0D10u);
}

TEST_F (EditorShell, ForcedSizesMakeNoBackdropBeyondTheLargestLegalOne)
{
    Shell shell (*processor, 800, 500);
    // A small target is enough: the transform sets the device scale and the component's size sets
    // the backdrop's, so the test needs no huge image of its own.
    juce::Image target (juce::Image::RGB, 64, 64, true);
    for (const auto& [w, h] : { std::pair { 0, 0 }, std::pair { 20000, 20000 }, std::pair { 1, 20000 }, std::pair { 20000, 1 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        shell.setSize (w, h);
        for (const float scale : { 1.0f, 2.0f, 8.0f })
        {
            juce::Graphics g (target);
            g.addTransform (juce::AffineTransform::scale (scale));
            shell.paint (g);
            shell.paintOverChildren (g);
        }
        for (const auto& entry : ombrel::EditorBase::cachedBackdrops())
        {
            // The largest legal editor is 2.5 × 800 = 2000 by 2.5 × 500 = 1250, taken at no more
            // than 4 device pixels per unit. Unbounded, 20000 at scale 8 would ask for 160000
            // pixels a side.
            EXPECT_LE (entry.width, 2000 * 4);
            EXPECT_LE (entry.height, 1250 * 4);
        }
    }
}

//==============================================================================
TEST_F (EditorShell, DropsDeliverTheFirstAcceptableAudioFile)
{
    testsupport::TempFolder folder;
    // A directory with an audio extension: it exists and its name matches, so only a check for a
    // regular file turns it down.
    folder.file ("kit.wav").createDirectory();
    folder.file ("notes.txt").create();
    folder.file ("LOOP.WAV").create();
    folder.file ("beat.flac").create();
    const auto path = [&] (const char* name) { return folder.file (name).getFullPathName(); };

    Shell shell (*processor);
    shell.setSize (800, 500);
    EXPECT_FALSE (shell.isInterestedInFileDrag ({ path ("LOOP.WAV") })) << "no handler, no drops";

    juce::StringArray delivered;
    juce::Point<int> where;
    shell.dropHandler = [&] (const juce::File& file, juce::Point<int> at) {
        delivered.add (file.getFullPathName());
        where = at;
    };

    const std::tuple<const char*, juce::StringArray, juce::String> cases[] = {
        { "a folder named like audio", { path ("kit.wav") }, {} },
        { "a missing file", { path ("gone.wav") }, {} },
        { "another extension", { path ("notes.txt") }, {} },
        { "a relative path", { "LOOP.WAV" }, {} },
        { "an upper-case extension", { path ("LOOP.WAV") }, path ("LOOP.WAV") },
        { "the first acceptable of several", { path ("notes.txt"), path ("kit.wav"), path ("beat.flac"), path ("LOOP.WAV") },
          path ("beat.flac") },
    };
    for (const auto& [what, files, expected] : cases)
    {
        SCOPED_TRACE (what);
        delivered.clear();
        EXPECT_EQ (shell.isInterestedInFileDrag (files), expected.isNotEmpty());
        // Called even when the shell showed no interest, so the drop itself must filter the files
        // again.
        shell.filesDropped (files, 40, 50);
        if (expected.isEmpty())
            EXPECT_TRUE (delivered.isEmpty());
        else
        {
            EXPECT_EQ (delivered, juce::StringArray (expected));
            EXPECT_EQ (where, juce::Point<int> (40, 50));
        }
    }
}

TEST_F (EditorShell, ADragOutlinesTheDropZoneUntilItLeaves)
{
    Shell shell (*processor);
    shell.setSize (800, 500);
    shell.dropHandler = [] (const juce::File&, juce::Point<int>) {};
    const auto outlined = [&] {
        const auto picture = shell.createComponentSnapshot (shell.getLocalBounds(), true, 1.0f);
        // The zone's top edge is at y 100 and spans x 100 to 500, so this point lies on the
        // outline, well away from the corners.
        return picture.getPixelAt (300, 101);
    };
    const auto before = outlined();
    shell.dropHighlight = [] (juce::Point<int>) { return juce::Rectangle<int> (100, 100, 400, 200); };
    shell.fileDragMove ({}, 10, 10);
    const auto during = outlined();
    // Compared with the earlier pixel, not a fixed colour, because the backdrop shows through at
    // this point.
    EXPECT_GT (during.getRed(), before.getRed() + 60) << "the accent outline on the zone's top edge";
    shell.fileDragExit ({});
    EXPECT_EQ (outlined().getARGB(), before.getARGB());
}
} // namespace
