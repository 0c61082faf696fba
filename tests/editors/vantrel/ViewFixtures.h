#pragma once

#include "tests/kit/DesktopWindow.h"
#include "tests/kit/PaintCounting.h"
#include "tests/support/ParameterEdits.h"

#include "engine/VantrelProcessor.h"
#include "kit/scope/AnimatedComponent.h"

#include <functional>
#include <memory>

namespace viewtesting
{
/** A clock the test moves by hand. */
struct ManualClock
{
    double now = 100.0;
    rv::AnimatedComponent::Clock clock()
    {
        return [this] { return now; };
    }
};

/** A sample whose overview bins are given by bin (index); no audio in it. */
inline std::shared_ptr<ombrel::SampleData> sampleWithBins (const std::function<ombrel::SampleData::Bin (int)>& bin)
{
    auto sample = std::make_shared<ombrel::SampleData>();
    sample->buffer.setSize (2, 64);
    sample->buffer.clear();
    sample->sampleRate = 48000.0;
    sample->name = "bins";
    for (int i = 0; i < ombrel::SampleData::overviewSize; ++i)
        sample->overview[(size_t) i] = bin (i);
    return sample;
}

/** Every bin from -0.4 to 0.4. */
inline std::shared_ptr<ombrel::SampleData> flatSample()
{
    return sampleWithBins ([] (int) { return ombrel::SampleData::Bin { -0.4f, 0.4f }; });
}

/** Runs the message loop until the shown view's display refreshes tick it by nothing: its clock is
    the test's, which stands still, and from then on only the test's own ticks move it (before its
    first refresh its fallback timer ticks it by steps of its own). True when they do. */
template <typename View>
bool waitForStillFrames (kit_testing::Counted<View>& view)
{
    view.lastStep = -1.0;
    return testsupport::pumpUntil ([&] { return view.lastStep == 0.0; }, 5000);
}

inline void pushJump (vantrel::VantrelProcessor& p, int head, float from, float to)
{
    p.display.jumps.push ({ head, from, to });
}
} // namespace viewtesting
