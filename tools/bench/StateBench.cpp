// Cost of the host save and restore of the product's state and of one undo snapshot.
#include "tests/MessagePump.h"

#include "engine/VantrelProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
/** A processor away from its defaults, with Vary ranges, as a session would have it. */
void setUp (vantrel::VantrelProcessor& p)
{
    juce::Random random (3);
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (random.nextFloat());
    for (size_t i = 0; i < p.varyState.entries.size(); i += 2)
        if (p.varyState.entries[i] != nullptr)
            p.varyState.ranges[i].store (0.3f);
    p.varyState.rate.store (7);
    p.varyState.countActive();
}

void getStateInformation (benchmark::State& state)
{
    vantrel::VantrelProcessor p;
    setUp (p);
    juce::MemoryBlock blob;
    for (auto _ : state)
    {
        p.getStateInformation (blob);
        benchmark::DoNotOptimize (blob.getData());
    }
    state.counters["bytes"] = (double) blob.getSize();
}

void setStateInformation (benchmark::State& state)
{
    vantrel::VantrelProcessor source;
    setUp (source);
    juce::MemoryBlock a, b;
    source.getStateInformation (a);
    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (1.0f - param->getValue());
    source.getStateInformation (b);

    vantrel::VantrelProcessor p;
    int n = 0;
    for (auto _ : state)
    {
        // Alternate between two states, so that every parameter changes each time.
        const auto& blob = (++n & 1) != 0 ? a : b;
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        if ((n & 1023) == 0)
        {
            state.PauseTiming();
            testsupport::drainMessages(); // the posted history restarts
            state.ResumeTiming();
        }
    }
    testsupport::drainMessages();
}

void historyRestart (benchmark::State& state)
{
    // What a restore posts to the message thread: clear the history and record one snapshot.
    vantrel::VantrelProcessor p;
    setUp (p);
    juce::MemoryBlock blob;
    p.getStateInformation (blob);
    for (auto _ : state)
    {
        state.PauseTiming();
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        state.ResumeTiming();
        testsupport::drainMessages();
    }
}

void undoSnapshot (benchmark::State& state)
{
    // One snapshot as recordHistory takes it: capture and compare with the current entry.
    vantrel::VantrelProcessor p;
    setUp (p);
    const auto entry = p.captureState();
    for (auto _ : state)
    {
        auto snapshot = p.captureState();
        benchmark::DoNotOptimize (ombrel::BaseProcessor::statesEqual (entry, snapshot));
    }
}
} // namespace

BENCHMARK (getStateInformation)->Unit (benchmark::kMicrosecond);
BENCHMARK (setStateInformation)->Unit (benchmark::kMicrosecond);
BENCHMARK (historyRestart)->Unit (benchmark::kMicrosecond);
BENCHMARK (undoSnapshot)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
