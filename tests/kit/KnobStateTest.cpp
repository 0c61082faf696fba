// The knob roles' geometry and the drawing state gathered from a slider, with the properties a
// slider may carry (missing, mistyped or not finite).
#include "kit/ComponentProperties.h"
#include "kit/KnobState.h"
#include "kit/KnobStyle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>

namespace
{
// Checks what a slider's range, value, properties and enablement turn into when the drawing state
// is gathered. Tests set a slider up first and gather afterwards, nearly all through stateOf, then
// compare single fields of the result. These two angles span 1.6 pi, a sweep of 288 degrees; they
// are only passed through, and no expectation reads them back.
constexpr float dialStart = 1.2f * juce::MathConstants<float>::pi;
constexpr float dialEnd = 2.8f * juce::MathConstants<float>::pi;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Derives the position from the slider's own range and value, so set both before calling. Tests
// that need a position the slider would not produce, such as NaN or 7, call fromSlider directly.
rv::KnobState stateOf (juce::Slider& slider)
{
    const float position = (float) slider.valueToProportionOfLength (slider.getValue());
    return rv::KnobState::fromSlider (slider, position, dialStart, dialEnd);
}

TEST (KnobStyle, RolesOutsideTheThreeGetTheLargeRow)
{
    const auto large = rv::knobStyle (0);
    EXPECT_EQ (large.diameter, 60.0f);
    EXPECT_EQ (large.cellWidth, 112.0f);
    EXPECT_EQ (large.readoutTop + large.readoutHeight, 101.0f);
    for (const int role : { 7, -1, 3 })
    {
        // Role 3 is the first past the known ones, -1 lies below them and 7 well above.
        const auto style = rv::knobStyle (role);
        // memcmp covers the whole style, so a field added later is compared without a new
        // expectation. It also compares padding bytes and would compare pointers by address.
        EXPECT_EQ (std::memcmp (&style, &large, sizeof (style)), 0) << role;
    }
    EXPECT_EQ (rv::knobStyle (1).diameter, 46.0f);
    EXPECT_EQ (rv::knobStyle (2).diameter, 34.0f);
}

TEST (KnobState, OriginDefaultAndAtDefaultFollowTheSlidersRange)
{
    struct Case
    {
        const char* what;
        double minimum, maximum, interval, value, returnValue;
        std::optional<bool> bipolarProperty;
        float origin, defaultPosition;
        bool atDefault;
    };
    // At the default means within the larger of 0.001 of the span and half an interval. On 0..100
    // the first is 0.1, so 50.09 passes against 50 and 50.11 does not; with interval 1 a
    // difference of 0.4 passes because it is under 0.5. The last row clamps the drawn default to
    // 1.0 but compares the value 100 with the raw 150, so it is not at default.
    const Case cases[] = {
        { "unipolar", 0, 100, 0, 25, 50, {}, 0.0f, 0.5f, false },
        { "bipolar by its range", -1, 1, 0, 0.5, 0, {}, 0.5f, 0.5f, false },
        { "range touching 0 is not bipolar", 0, 1, 0, 0.5, 0, {}, 0.0f, 0.0f, false },
        { "bipolar asked for on a unipolar range", 10, 20, 0, 12, 10, true, 0.0f, 0.0f, false },
        { "bipolar turned off", -1, 1, 0, 0.5, 0, false, 0.0f, 0.5f, false },
        { "within 0.001 of the span", 0, 100, 0, 50.09, 50, {}, 0.0f, 0.5f, true },
        { "just past 0.001 of the span", 0, 100, 0, 50.11, 50, {}, 0.0f, 0.5f, false },
        { "within half an interval", 0, 100, 1, 50, 50.4, {}, 0.0f, 0.504f, true },
        { "default outside the range is clamped", 0, 100, 0, 100, 150, {}, 0.0f, 1.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        // The range comes before the value because a slider constrains its value to the current
        // range: on JUCE's initial 0..10, a value of 25 would be cut to 10.
        slider.setRange (c.minimum, c.maximum, c.interval);
        slider.setValue (c.value, juce::dontSendNotification);
        slider.setDoubleClickReturnValue (true, c.returnValue);
        // An unset optional leaves the property missing, which lets the range decide; that differs
        // from an explicit false, as the two rows on -1..1 show with origins 0.5 and 0.0.
        if (c.bipolarProperty)
            slider.getProperties().set (rv::property::bipolar, *c.bipolarProperty);
        const auto state = stateOf (slider);
        EXPECT_NEAR (state.originPosition, c.origin, 1e-6f);
        EXPECT_NEAR (state.defaultPosition, c.defaultPosition, 1e-6f);
        EXPECT_EQ (state.atDefault, c.atDefault);
    }
}

TEST (KnobState, PropertiesGiveModulationVaryAndArcColour)
{
    juce::Slider slider;
    auto& properties = slider.getProperties();
    auto state = stateOf (slider);
    EXPECT_FALSE (state.modulation.has_value());
    EXPECT_FALSE (state.arcColour.has_value());
    EXPECT_EQ (state.varyRange, 0.0f);
    EXPECT_FALSE (state.bypassed);

    // The depth alone brings the modulation into being; value, colour and readability then take
    // their defaults.
    properties.set (rv::property::modDepth, -0.25);
    state = stateOf (slider);
    // Fatal on failure, since the lines below dereference the optional.
    ASSERT_TRUE (state.modulation.has_value());
    EXPECT_EQ (state.modulation->depth, -0.25f);
    EXPECT_EQ (state.modulation->value, 0.0f);
    EXPECT_EQ (state.modulation->colour, juce::Colour (0xFF8FB88Du));
    EXPECT_FALSE (state.modulation->readable);

    properties.set (rv::property::modValue, 0.5);
    // juce::var has no unsigned type, so the colour goes in as a negative int with the same 32
    // bits. The arc colour below takes the int64 route, where the number stays positive.
    properties.set (rv::property::modColour, (int) 0xFF112233u);
    properties.set (rv::property::readableModulation, true);
    properties.set (rv::property::varyRange, 0.3);
    properties.set (rv::property::varyLive, -0.5);
    properties.set (rv::property::arcColour, (juce::int64) 0xFF445566u);
    properties.set (rv::property::bypassed, true);
    state = stateOf (slider);
    EXPECT_EQ (state.modulation->value, 0.5f);
    EXPECT_EQ (state.modulation->colour, juce::Colour (0xFF112233u));
    EXPECT_TRUE (state.modulation->readable);
    // 0.3 has no exact binary form and is narrowed from double, hence the tolerant comparison; 0.5
    // and -0.25 are exact and can use EXPECT_EQ.
    EXPECT_FLOAT_EQ (state.varyRange, 0.3f);
    EXPECT_FLOAT_EQ (state.varyLive, -0.5f);
    EXPECT_EQ (state.arcColour, juce::Colour (0xFF445566u));
    EXPECT_TRUE (state.bypassed);
}

// One property value and the number expected from it before any clamping; the test applies each
// property's limits itself.
struct NumberCase
{
    const char* what;
    juce::var value;
    std::optional<double> number; // what a reader takes; nothing: absent
};

TEST (KnobState, NumbersOfAnyTypeConvertAsJuceConvertsThemAndNonFiniteOnesCountAsAbsent)
{
    // Present and zero differs from absent: "wide" and the array convert to 0 and still give a
    // modulation of depth 0, while "1e999" overflows to infinity and gives none.
    const NumberCase cases[] = {
        { "a double", 0.3, 0.3 },
        { "a number as text", "0.3", 0.3 },
        { "a negative number as text", "-0.25", -0.25 },
        { "an int", 0, 0.0 },
        { "an int64", (juce::int64) -1, -1.0 },
        { "true", true, 1.0 },
        { "false", false, 0.0 },
        { "text that is no number", "wide", 0.0 },
        { "an array", juce::Array<juce::var> { 0.3 }, 0.0 },
        { "NaN", notANumber, std::nullopt },
        { "infinity", std::numeric_limits<double>::infinity(), std::nullopt },
        { "minus infinity", -std::numeric_limits<double>::infinity(), std::nullopt },
        { "infinity as text", "inf", std::nullopt },
        { "a number too large for a double, as text", "1e999", std::nullopt },
        { "void", {}, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Slider slider;
        auto& properties = slider.getProperties();
        // The same value goes into three properties because each treats it differently: the depth
        // decides whether a modulation exists, while the two vary properties fall back to 0 and
        // are clamped.
        properties.set (rv::property::modDepth, c.value);
        properties.set (rv::property::varyRange, c.value);
        properties.set (rv::property::varyLive, c.value);
        const auto state = stateOf (slider);
        ASSERT_EQ (state.modulation.has_value(), c.number.has_value());
        if (c.number)
        {
            EXPECT_FLOAT_EQ (state.modulation->depth, (float) *c.number);
        }
        // For true the number is 1.0, so varyRange is cut to 0.5 while varyLive keeps 1.0; for
        // "-0.25" varyRange rises to 0 and varyLive stays negative.
        EXPECT_FLOAT_EQ (state.varyRange, (float) juce::jlimit (0.0, 0.5, c.number.value_or (0.0)));
        EXPECT_FLOAT_EQ (state.varyLive, (float) juce::jlimit (-1.0, 1.0, c.number.value_or (0.0)));
    }

    juce::Slider slider;
    slider.getProperties().set (rv::property::varyRange, 9.0);
    EXPECT_EQ (stateOf (slider).varyRange, 0.5f) << "a range stays within 0..0.5";
}

struct ColourCase
{
    const char* what;
    juce::var value;
    std::optional<juce::uint32> argb; // nothing: absent
};

TEST (KnobState, ColoursOfAnyTypeConvertAsIntegersAndNonFiniteOnesCountAsAbsent)
{
    // 0xFF112233 is 4279312947, beyond a 32-bit int, so the double and text rows need a wider
    // integer on the way. 1.5 is truncated to 1, a fully transparent colour that still counts as
    // present.
    const ColourCase cases[] = {
        { "an int", (int) 0xFF112233u, 0xFF112233u },
        { "an int64", (juce::int64) 0xFF112233u, 0xFF112233u },
        { "a whole double", (double) 0xFF112233u, 0xFF112233u },
        { "a fraction", 1.5, 0x00000001u },
        { "a number as text", "4279312947", 0xFF112233u },
        { "true", true, 0x00000001u },
        { "NaN", notANumber, std::nullopt },
        { "infinity", std::numeric_limits<double>::infinity(), std::nullopt },
        { "void", {}, std::nullopt },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Slider slider;
        slider.getProperties().set (rv::property::arcColour, c.value);
        // Without a depth there would be no modulation whose colour could be read below.
        slider.getProperties().set (rv::property::modDepth, 0.25);
        slider.getProperties().set (rv::property::modColour, c.value);
        const auto state = stateOf (slider);
        ASSERT_EQ (state.arcColour.has_value(), c.argb.has_value());
        if (c.argb)
        {
            EXPECT_EQ (state.arcColour->getARGB(), *c.argb);
        }
        EXPECT_EQ (state.modulation->colour.getARGB(), c.argb.value_or (0xFF8FB88Du)) << "the ring's colour, or its default";
    }

    juce::Slider slider;
    // Only presence is checked: 1.0e300 fits no integer type, so the resulting colour is left
    // open.
    slider.getProperties().set (rv::property::arcColour, 1.0e300);
    EXPECT_TRUE (stateOf (slider).arcColour.has_value()) << "a finite double beyond every integer still gives a colour";
}

TEST (KnobState, AnEmptyRangeOrANanValueDrawsAtPositionZero)
{
    juce::Slider empty;
    // Minimum equals maximum, so a proportion would be 0 divided by 0; the state must still hold
    // plain zeros.
    empty.setRange (5.0, 5.0, 0.0);
    empty.setValue (5.0, juce::dontSendNotification);
    auto state = stateOf (empty);
    EXPECT_EQ (state.position, 0.0f);
    EXPECT_EQ (state.originPosition, 0.0f);
    EXPECT_EQ (state.defaultPosition, 0.0f);

    juce::Slider slider;
    slider.setRange (-1.0, 1.0, 0.0);
    slider.setDoubleClickReturnValue (true, notANumber);
    // The NaN position is handed in directly. The default position must become 0 as well, although
    // the middle of -1..1 would be 0.5.
    state = rv::KnobState::fromSlider (slider, (float) notANumber, dialStart, dialEnd);
    EXPECT_EQ (state.position, 0.0f);
    EXPECT_EQ (state.defaultPosition, 0.0f);
    EXPECT_EQ (rv::KnobState::fromSlider (slider, 7.0f, dialStart, dialEnd).position, 1.0f);
}

TEST (KnobState, InteractionFollowsEnabledPreviewAndFocus)
{
    struct Case
    {
        int preview;
        bool enabled, hot, active, focused;
    };
    // Preview 1 gives hot, 2 gives hot and active, 3 gives focused. Disabling suppresses hot and
    // active, as in the fifth row, but leaves focus, as in the last.
    const Case cases[] = {
        { 0, true, false, false, false }, { 1, true, true, false, false }, { 2, true, true, true, false },
        { 3, true, false, false, true },  { 2, false, false, false, false }, { 3, false, false, false, true },
    };
    for (const auto& c : cases)
    {
        juce::Component parent;
        juce::Slider slider;
        parent.addAndMakeVisible (slider);
        // Only the parent is disabled: a JUCE component counts as enabled only if its ancestors
        // are too, so the state must ask for the effective setting.
        parent.setEnabled (c.enabled);
        slider.getProperties().set (rv::property::knobPreviewState, c.preview);
        const auto state = stateOf (slider);
        SCOPED_TRACE ("preview " + juce::String (c.preview) + (c.enabled ? "" : ", in a disabled parent"));
        EXPECT_EQ (state.enabled, c.enabled);
        EXPECT_EQ (state.hot, c.hot);
        EXPECT_EQ (state.active, c.active);
        EXPECT_EQ (state.focused, c.focused);
    }
}
} // namespace
