// Writes the seed corpus of the state fuzzer: blobs of real states of the product's processor.
// Usage: jostrel_state_seeds <directory>
#include "engine/VantrelProcessor.h"

#include <iostream>

namespace
{
void write (const juce::File& dir, const juce::String& name, const juce::MemoryBlock& blob)
{
    dir.getChildFile (name).replaceWithData (blob.getData(), blob.getSize());
}

// Wraps XML text in JUCE's binary state format; text that does not parse gives an empty blob.
juce::MemoryBlock blobOf (const juce::String& xmlText)
{
    juce::MemoryBlock blob;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    return blob;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: jostrel_state_seeds <directory>\n";
        return 2;
    }
    // Has to exist before the first processor is built and outlive them all, hence its place ahead
    // of both blocks.
    juce::ScopedJuceInitialiser_GUI juce;
    // A relative argument is resolved against the working directory; an absolute one is taken as
    // it is.
    const juce::File dir (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    dir.createDirectory();

    juce::MemoryBlock blob;
    {
        vantrel::VantrelProcessor p;
        p.getStateInformation (blob);
        write (dir, "default.bin", blob);
    }
    {
        vantrel::VantrelProcessor p;
        p.setCurrentProgram (4);
        // The fixed seed makes each run draw the same parameter values.
        juce::Random random (7);
        for (auto* param : p.getParameters())
            param->setValueNotifyingHost (random.nextFloat());
        // Sets entries 0, 3, 6 and so on, skipping null ones, to 0.25, the middle of the 0 to 0.5
        // the fuzzer accepts.
        for (size_t i = 0; i < p.varyState.entries.size(); i += 3)
            if (p.varyState.entries[i] != nullptr)
                p.varyState.ranges[i].store (0.25f);
        p.varyState.rate.store (6);
        p.varyState.countActive();
        p.setPresetName ("Seed");
        p.setRandomAmount (0.8f);
        p.getStateInformation (blob);
        write (dir, "everything.bin", blob);
    }
    write (dir, "partial.bin", blobOf ("<PARAMS preset=\"5\"><PARAM id=\"cutoff\" value=\"440\"/><VARY pitch=\"0.5\" rv_rate=\"2\"/></PARAMS>"));
    // The root tag is lower case, unlike the PARAMS of a real save, and the random amount of 2
    // lies above the fuzzer's limit of 1.
    write (dir, "lowercase.bin", blobOf ("<params randomAmount=\"2\"><PARAM id=\"start\" value=\"-5\"/><EXTRA sample=\"/a/b.wav\"/></params>"));
    // Combines the smallest 32-bit integer, a nan, a repeated id, a number too large for a double,
    // and values beyond the fuzzer's limits of 16 for the rate and 0.5 for a range.
    write (dir, "odd-values.bin", blobOf ("<PARAMS preset=\"-2147483648\"><PARAM id=\"end\" value=\"nan\"/><PARAM id=\"end\" value=\"3\"/>"
                                          "<PARAM id=\"pitch\" value=\"1e999\"/><EXTRA id=\"mix\" value=\"1\"/><VARY rv_rate=\"99\" start=\"0.8\"/></PARAMS>"));
    std::cout << "wrote seeds to " << dir.getFullPathName() << "\n";
    return 0;
}
