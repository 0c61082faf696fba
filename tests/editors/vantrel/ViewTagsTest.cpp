// The product's views as parameter views: the ids and the layout cell they are tagged with (read
// by the section dice), and the values they report.
#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/ZoneWave.h"
#include "kit/ComponentProperties.h"
#include "kit/layout/ParameterView.h"
#include "tests/support/ParameterEdits.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// One view with the tags it must carry; make builds it on the processor of the current round, so
// no state passes between cases.
struct Case
{
    const char* what;
    std::function<std::unique_ptr<juce::Component> (vantrel::VantrelProcessor&)> make;
    juce::StringArray ids;
    const char* cell;
    bool secondary;
};

TEST (ViewTags, EachViewNamesItsParametersAndCellAndShowsTheirValues)
{
    const Case cases[] = {
        { "zone waveform", [] (auto& p) { return std::make_unique<vantrel::ZoneWave> (p); }, { "start", "end" }, "zone-wave", false },
        { "LFO 1 scope", [] (auto& p) { return std::make_unique<vantrel::LfoScope> (p, 1); }, { "l1shape" }, "scope1", true },
        { "LFO 2 scope", [] (auto& p) { return std::make_unique<vantrel::LfoScope> (p, 2); }, { "l2shape" }, "scope2", true },
        { "LFO 5 scope, taken as 2", [] (auto& p) { return std::make_unique<vantrel::LfoScope> (p, 5); }, { "l2shape" }, "scope2", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        vantrel::VantrelProcessor processor;
        // Values are set before the view is made. The two shapes differ, 3 and 6, so a scope that
        // reported the other LFO's shape would fail.
        testsupport::setParam (processor, "start", 0.25f);
        testsupport::setParam (processor, "end", 0.75f);
        testsupport::setParam (processor, "l1shape", 3.0f);
        testsupport::setParam (processor, "l2shape", 6.0f);
        const auto view = c.make (processor);

        const auto& properties = view->getProperties();
        // An assertion and not an expectation, because the loop below dereferences the array.
        ASSERT_TRUE (properties[rv::property::parameterIDs].isArray());
        juce::StringArray ids;
        for (const auto& id : *properties[rv::property::parameterIDs].getArray())
            ids.add (id.toString());
        EXPECT_EQ (ids, c.ids);
        // Even a view with a single parameter uses the list property and leaves the singular one
        // unset.
        EXPECT_FALSE (properties.contains (rv::property::parameterID));
        EXPECT_EQ (properties[rv::property::layoutCell].toString(), c.cell);
        // A property that is not set reads as false, so the zone passes with or without the tag.
        EXPECT_EQ ((bool) properties[rv::property::secondaryView], c.secondary);

        const auto* shown = dynamic_cast<const rv::layout::ParameterView*> (view.get());
        ASSERT_NE (shown, nullptr);
        // The values are compared with the processor's effective ones, and no tick has run before
        // the view is asked.
        for (const auto& id : c.ids)
            EXPECT_EQ (shown->valueOf (id), std::optional<float> (processor.getEffectiveValuePointer (id)->load())) << id;
        EXPECT_EQ (shown->valueOf ("no-such-id"), std::nullopt);
    }
}
} // namespace
