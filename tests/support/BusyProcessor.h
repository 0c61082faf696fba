#pragma once

#include "engine/VantrelProcessor.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace testsupport
{
/** A product processor that gives every view something to show: a two-second sample, eight held
    notes, jump 100 %, gate rate "1/16", both LFO depths 100 % and LFO 1 at "S&H". block()
    renders the next block; the first one carries the notes. Construct on the message thread;
    block on one audio thread. */
class BusyProcessor
{
public:
    explicit BusyProcessor (double rate = 48000.0, int blockSize = 512) : buffer (2, blockSize)
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);

        auto sample = std::make_shared<ombrel::SampleData>();
        const int frames = (int) (2.0 * rate);
        sample->buffer.setSize (2, frames);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < frames; ++i)
                sample->buffer.setSample (ch, i, 0.5f * (float) std::sin (0.01 * i * (1 + ch)) * (float) std::sin (0.0003 * i));
        sample->sampleRate = rate;
        sample->name = "busy";
        sample->buildOverview();
        processor.sampleHolder.publish (sample);

        set ("source", 0.0f);
        set ("jump", 100.0f);
        set ("rate", 12.0f); // "1/16"
        set ("l1depth", 100.0f);
        set ("l2depth", 100.0f);
        set ("l1shape", 6.0f); // "S&H"
        for (int n = 0; n < 8; ++n)
            notes.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * n, (juce::uint8) 100), 0);
    }

    /** Audio thread: the next block. */
    void block()
    {
        buffer.clear();
        processor.processBlock (buffer, notes);
        notes.clear();
    }

    int getBlockSize() const { return buffer.getNumSamples(); }

    vantrel::VantrelProcessor processor;

private:
    void set (const char* id, float value)
    {
        if (auto* p = processor.getParameter (id))
            p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer notes;
};

/** An audio thread rendering the busy processor's blocks one after another until stopped. */
class BusyAudioThread
{
public:
    explicit BusyAudioThread (BusyProcessor& busyToRun)
        : thread ([this, &busyToRun]
                  {
                      while (! stopping.load())
                      {
                          busyToRun.block();
                          rendered.fetch_add (1);
                          std::this_thread::yield();
                      }
                  })
    {
    }

    ~BusyAudioThread() { stop(); }

    /** Stops and joins the thread; returns how many blocks it rendered. */
    int stop()
    {
        stopping.store (true);
        if (thread.joinable())
            thread.join();
        return rendered.load();
    }

private:
    std::atomic<bool> stopping { false };
    std::atomic<int> rendered { 0 };
    std::thread thread;
};
} // namespace testsupport
