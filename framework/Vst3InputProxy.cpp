/*
 * Stands between the host and the wrapper's IAudioProcessor, forwarding calls and trimming surplus
 * input channels in process. query has to succeed first: it stores the wrapper in wrapped, which
 * the forwarding methods dereference without a null check.
 */
#include "framework/Vst3InputProxy.h"

namespace ombrel
{
using namespace Steinberg;

tresult Vst3InputProxy::query (const TUID targetIid, void** obj)
{
    *obj = nullptr;
    if (! FUnknownPrivate::iidEqual (targetIid, Vst::IAudioProcessor_iid))
        return kNoInterface;

    auto* candidate = dynamic_cast<Vst::IAudioProcessor*> (owner.getPlayHead());
    // Taking itself as the target would make each forwarded call recurse without end.
    if (candidate == nullptr || candidate == this)
        return kNoInterface;

    // The first wrapper found stays: a proxy never changes its target under a running host.
    Vst::IAudioProcessor* expected = nullptr;
    // When the exchange fails, expected receives the pointer already stored, so a repeated query
    // that finds the same wrapper still succeeds and a different one is turned down.
    if (! wrapped.compare_exchange_strong (expected, candidate) && expected != candidate)
        return kNoInterface;

    // This forwards through wrapped, so it can't come before the exchange above.
    addRef();
    *obj = static_cast<Vst::IAudioProcessor*> (this);
    return kResultOk;
}

tresult PLUGIN_API Vst3InputProxy::queryInterface (const TUID targetIid, void** obj)
{
    return wrapped.load()->queryInterface (targetIid, obj);
}

uint32 PLUGIN_API Vst3InputProxy::addRef()
{
    return wrapped.load()->addRef();
}

uint32 PLUGIN_API Vst3InputProxy::release()
{
    // The last release deletes the component, the processor and this proxy: touch nothing after.
    return wrapped.load()->release();
}

tresult PLUGIN_API Vst3InputProxy::setBusArrangements (Vst::SpeakerArrangement* inputs, int32 numIns,
                                                       Vst::SpeakerArrangement* outputs, int32 numOuts)
{
    return wrapped.load()->setBusArrangements (inputs, numIns, outputs, numOuts);
}

tresult PLUGIN_API Vst3InputProxy::getBusArrangement (Vst::BusDirection dir, int32 index, Vst::SpeakerArrangement& arr)
{
    return wrapped.load()->getBusArrangement (dir, index, arr);
}

tresult PLUGIN_API Vst3InputProxy::canProcessSampleSize (int32 symbolicSampleSize)
{
    return wrapped.load()->canProcessSampleSize (symbolicSampleSize);
}

uint32 PLUGIN_API Vst3InputProxy::getLatencySamples()
{
    return wrapped.load()->getLatencySamples();
}

tresult PLUGIN_API Vst3InputProxy::setupProcessing (Vst::ProcessSetup& setup)
{
    return wrapped.load()->setupProcessing (setup);
}

tresult PLUGIN_API Vst3InputProxy::setProcessing (TBool state)
{
    return wrapped.load()->setProcessing (state);
}

tresult PLUGIN_API Vst3InputProxy::process (Vst::ProcessData& data)
{
    auto* target = wrapped.load (std::memory_order_relaxed);
    const int buses = data.inputs != nullptr ? (int) data.numInputs : 0;
    if (buses > maxInputBuses)
        return target->process (data);

    bool fitted = false;
    for (int bus = 0; bus < buses; ++bus)
    {
        auto& input = fittedInputs[(size_t) bus];
        // Copies the bus description, not the audio: the channel pointers still lead to the host's
        // buffers. Buses that already fit are copied too, since the array replaces the whole input
        // list.
        input = data.inputs[bus];
        const int arranged = owner.getChannelCountOfBus (true, bus);
        // With 2 channels sent to a bus arranged as mono, the count drops to 1 and the wrapper
        // sees the first channel. An arranged count of 0 leaves the host's number as it is.
        if (arranged > 0 && input.numChannels > arranged)
        {
            input.numChannels = arranged;
            fitted = true;
        }
    }

    if (! fitted)
        return target->process (data);

    // A shallow copy keeps the host's own ProcessData unchanged, while outputs are still written
    // straight to the host's buffers. fittedInputs is a member, so process calls on one proxy must
    // not overlap.
    auto fittedData = data;
    fittedData.inputs = fittedInputs.data();
    return target->process (fittedData);
}

uint32 PLUGIN_API Vst3InputProxy::getTailSamples()
{
    return wrapped.load()->getTailSamples();
}
} // namespace ombrel
