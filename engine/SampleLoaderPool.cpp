/*
 * Runs queued jobs on one worker thread and lets them hand results to the message thread. addJob
 * queues under the lock and wakes the worker, which runs each job outside it. A process-wide
 * client count with its own mutex decides whether a callback is posted.
 */
#include "engine/SampleLoaderPool.h"

#include <juce_events/juce_events.h>

#include <mutex>

namespace vantrel
{
namespace
{
struct Clients
{
    std::mutex lock;
    int count = 0;
};

Clients& clients()
{
    static Clients c;
    return c;
}
} // namespace

SampleLoaderPool::Client::Client()
{
    auto& c = clients();
    const std::lock_guard<std::mutex> sl (c.lock);
    ++c.count;
}

SampleLoaderPool::Client::~Client()
{
    auto& c = clients();
    const std::lock_guard<std::mutex> sl (c.lock);
    --c.count;
}

void SampleLoaderPool::postToMessageThread (std::function<void()> callback)
{
    auto& c = clients();
    {
        const std::lock_guard<std::mutex> sl (c.lock);
        if (c.count > 0)
        {
            // Posted with the mutex held, so the last Client cannot go between the check and the
            // post.
            juce::MessageManager::callAsync (std::move (callback));
            return;
        }
    }
    // Freed after the mutex is released, since destroying captured objects may run code that needs
    // it.
    callback = nullptr;
}

void SampleLoaderPool::prepareClients()
{
    clients();
}

SampleLoaderPool::~SampleLoaderPool()
{
    {
        const juce::ScopedLock sl (lock);
        // Cleared before the exit signal, so the worker finds no further job after the current
        // one.
        jobs.clear();
    }

    // A running decode stops at its next chunk (jobShouldStop). No time limit beyond that:
    // killing the thread inside a codec would leave its locks and memory behind.
    worker.signalThreadShouldExit();
    worker.notify();
    worker.waitForThreadToExit (-1);
}

void SampleLoaderPool::addJob (std::function<void()> job)
{
    {
        const juce::ScopedLock sl (lock);
        jobs.push_back (std::move (job));
    }

    // Once exit has been signalled, no new thread starts.
    if (! worker.isThreadRunning() && ! worker.threadShouldExit())
        worker.startThread();
    worker.notify();
}

bool SampleLoaderPool::jobShouldStop()
{
    return juce::Thread::currentThreadShouldExit();
}

int SampleLoaderPool::getNumJobs() const
{
    const juce::ScopedLock sl (lock);
    return (int) jobs.size() + (running ? 1 : 0);
}

void SampleLoaderPool::Worker::run()
{
    while (! threadShouldExit())
    {
        std::function<void()> job;
        {
            const juce::ScopedLock sl (pool.lock);
            if (! pool.jobs.empty())
            {
                job = std::move (pool.jobs.front());
                pool.jobs.pop_front();
                // Set under the same lock as the pop, so getNumJobs cannot miss a job between the
                // two.
                pool.running = true;
            }
        }

        if (! job)
        {
            // A notify that arrives just before this wait stays signalled, so a new job is not
            // overlooked.
            wait (-1);
            continue;
        }

        job();
        job = nullptr; // what the job captured goes here, before the next one starts

        const juce::ScopedLock sl (pool.lock);
        pool.running = false;
    }
}
} // namespace vantrel
