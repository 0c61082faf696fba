// The sample path, background loading on the module's loader thread, and the path in the state.
#include "engine/VantrelProcessor.h"

#include "engine/SamplePaths.h"

#include <juce_events/juce_events.h>

namespace vantrel
{
namespace
{
const juce::Identifier sampleProperty { "sample" };
constexpr double maxSampleSeconds = 600.0;
} // namespace

SampleLoaderPool& VantrelProcessor::loaderPool()
{
    // What a running job uses must outlive the pool, whose destructor waits for that job at
    // module unload: those statics are complete before the pool is, so they are destroyed after it.
    struct Pool : SampleLoaderPool
    {
        Pool()
        {
            ombrel::prepareSampleFormats();
            SampleLoaderPool::prepareClients();
        }
    };

    static Pool pool;
    return pool;
}

juce::String VantrelProcessor::getSamplePath() const
{
    const juce::ScopedLock sl (pathLock);
    return samplePath;
}

void VantrelProcessor::loadSampleFile (const juce::File& file, bool switchToSample)
{
    const auto path = file.getFullPathName();

    performEdit ([this, path, switchToSample]
    {
        if (auto* source = getParameter (param::ids[(size_t) param::source]))
            if (switchToSample && source->convertFrom0to1 (source->getValue()) > 0.5f)
            {
                source->beginChangeGesture();
                source->setValueNotifyingHost (source->convertTo0to1 (0.0f));
                source->endChangeGesture();
            }

        setSamplePath (path);
    });
}

void VantrelProcessor::stepSample (int delta)
{
    library.rescan();
    const auto current = getSamplePath();
    const auto& files = library.getFiles();
    const int n = (int) files.size();
    if (n == 0)
        return;

    int index = delta >= 0 ? -1 : 0;
    for (int i = 0; i < n; ++i)
        if (files[(size_t) i].getFullPathName().equalsIgnoreCase (current))
        {
            index = i;
            break;
        }

    // Any delta, wrapped into the list.
    const int next = (int) ((((juce::int64) index + delta) % n + n) % n);
    loadSampleFile (files[(size_t) next], false);
}

void VantrelProcessor::setSamplePath (const juce::String& path)
{
    {
        const juce::ScopedLock sl (pathLock);
        samplePath = path;
    }
    startRequest (path);
}

void VantrelProcessor::startRequest (const juce::String& path)
{
    requestedPath = path;
    loadError = {};
    const int generation = ++loadGeneration;

    if (path.isEmpty())
    {
        loading = false;
        sampleHolder.publish (nullptr);
        sendChangeMessage();
        return;
    }

    const bool full = isFullSamplePath (path);
    const juce::File file (full ? path : juce::String());
    if (full && file.existsAsFile())
    {
        loading = true;
        sendChangeMessage();
        std::weak_ptr<bool> alive (aliveFlag);
        loaderPool().addJob ([this, file, generation, alive] { loadJob (this, file, generation, alive); });
        return;
    }

    loading = false;
    loadError = "Missing file: " + sampleFileName (path);
    sampleHolder.publish (nullptr);
    sendChangeMessage();
}

void VantrelProcessor::loadJob (VantrelProcessor* processor, const juce::File& file, int generation,
                                const std::weak_ptr<bool>& alive)
{
    // Decodes only: the processor may be gone by now, so nothing of it is touched here.
    juce::String error;
    ombrel::SampleLoadOptions options;
    options.shouldStop = SampleLoaderPool::jobShouldStop;
    auto sample = ombrel::loadSampleData (file, maxSampleSeconds, &error, options);

    SampleLoaderPool::postToMessageThread ([processor, alive, sample = std::move (sample), error, generation]() mutable
    {
        finishLoad (processor, alive, std::move (sample), error, generation);
    });
}

void VantrelProcessor::finishLoad (VantrelProcessor* processor, const std::weak_ptr<bool>& alive,
                                   std::shared_ptr<ombrel::SampleData> sample, const juce::String& error,
                                   int generation)
{
    const auto flag = alive.lock();
    if (flag == nullptr || ! *flag || generation != processor->loadGeneration)
        return;

    processor->loading = false;
    if (sample != nullptr)
        processor->sampleHolder.publish (std::move (sample));
    else
        processor->loadError = error.isNotEmpty() ? error : juce::String ("Could not load file");
    processor->sendChangeMessage();
}

void VantrelProcessor::writeExtraState (juce::ValueTree& extra)
{
    extra.setProperty (sampleProperty, getSamplePath(), nullptr);
}

void VantrelProcessor::readExtraState (const juce::ValueTree& extra)
{
    const auto path = extra.isValid() ? extra.getProperty (sampleProperty).toString() : juce::String();

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (path != getSamplePath())
            setSamplePath (path);
        return;
    }

    // A host restoring on its own thread: the path is the state's at once, so that a save right
    // after the restore keeps it; the request starts on the message thread.
    {
        const juce::ScopedLock sl (pathLock);
        if (path == samplePath)
            return;
        samplePath = path;
    }

    std::weak_ptr<bool> alive (aliveFlag);
    juce::MessageManager::callAsync ([this, alive]
    {
        const auto flag = alive.lock();
        if (flag != nullptr && *flag)
            startStoredRequest();
    });
}

void VantrelProcessor::startStoredRequest()
{
    // Another restore or an edit may have stored a newer path since; it is the one to load.
    const auto path = getSamplePath();
    if (path != requestedPath)
        startRequest (path);
}
} // namespace vantrel
