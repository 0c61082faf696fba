#pragma once

#include <juce_core/juce_core.h>

#include <deque>
#include <functional>

namespace vantrel
{
/** One background thread, "Ravelyn sample loader", that runs queued jobs one at a time in the
    order queued. The thread starts with the first job. Destruction drops the queued jobs, asks
    a running job to stop (jobShouldStop), waits for it (it is never killed) and stops the
    thread. */
class SampleLoaderPool
{
public:
    SampleLoaderPool() = default;
    ~SampleLoaderPool();

    /** Any thread. */
    void addJob (std::function<void()> job);

    /** Jobs queued or running; any thread. */
    int getNumJobs() const;

    /** Inside a job: true once the pool is being destroyed. A long job asks between its steps
        and returns early, so destruction waits for one step at most. */
    static bool jobShouldStop();

    static constexpr const char* threadName = "Ravelyn sample loader";

    /** Held by every processor whose results the loader posts. While none lives nothing is
        posted, so a post never races JUCE's shutdown of its message manager. Message thread. */
    struct Client
    {
        Client();
        ~Client();
        JUCE_DECLARE_NON_COPYABLE (Client)
    };

    /** Loader thread: posts callback to the message thread while a client lives; otherwise it is
        dropped (and freed) here. */
    static void postToMessageThread (std::function<void()> callback);

    /** Builds the module-wide client count now; a static that outlives it must not use it. */
    static void prepareClients();

private:
    struct Worker : juce::Thread
    {
        explicit Worker (SampleLoaderPool& p) : juce::Thread (SampleLoaderPool::threadName), pool (p) {}
        void run() override;
        SampleLoaderPool& pool;
    };

    juce::CriticalSection lock;
    std::deque<std::function<void()>> jobs;
    bool running = false;
    Worker worker { *this };

    JUCE_DECLARE_NON_COPYABLE (SampleLoaderPool)
};
} // namespace vantrel
