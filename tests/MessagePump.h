#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// JUCE's own dispatch step (juce_linux_Messaging.cpp); the library is built without modal loops,
// so runDispatchLoopUntil is not there.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace testsupport
{
/** Delivers every message already posted to the message thread. Message thread only. */
inline void drainMessages()
{
    for (int i = 0; i < 100000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

/** Runs the message loop for about the given time (timers, posted callbacks). Message thread only. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
    drainMessages();
}

/** Runs the message loop until the condition holds or about limit milliseconds passed; returns
    the condition. Message thread only. */
template <typename Condition>
bool pumpUntil (Condition&& condition, int limit)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition() && (int) (juce::Time::getMillisecondCounter() - start) < limit)
        pumpMessages (5);
    return condition();
}

/** A timer of the test's own that counts its callbacks: started after a component's timer of
    the same period, it has fired n times only after that one fired at least n - 1 times, however
    late the message thread runs. Message thread only. */
struct TickCounter : juce::Timer
{
    explicit TickCounter (int periodMs) { startTimer (periodMs); }
    ~TickCounter() override { stopTimer(); }
    void timerCallback() override { ++ticks; }

    /** Runs the message loop until the timer fired n more times; false after about limit ms. */
    bool waitFor (int n, int limit)
    {
        const int target = ticks + n;
        return pumpUntil ([&] { return ticks >= target; }, limit);
    }

    int ticks = 0;
};
} // namespace testsupport
