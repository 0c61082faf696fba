// state: save after the setup, restore into a fresh instance, compare every value, save again
// and compare the two blobs byte for byte.
#include "Commands.h"
#include "OutputFile.h"
#include "PluginState.h"
#include "Report.h"
#include "Setup.h"
#include "SetupSteps.h"

namespace jhost
{
namespace
{
// An option that was not given arrives as an empty File and counts as success, so the caller can
// pass both outputs without checking them. The path is reported only once the whole write has
// succeeded; a failure goes out through fail and its result is returned.
bool writeFile (const juce::File& file, const juce::String& option, const juce::MemoryBlock& data)
{
    if (file == juce::File())
        return true;
    juce::String error;
    if (! writeWhole (file, [&data] (juce::OutputStream& out) { return out.write (data.getData(), data.getSize()); }, error))
        return fail (error);
    report ("state." + option, file.getFullPathName());
    return true;
}
} // namespace

int runState (const CommandLine& args)
{
    SetupSteps setup;
    const auto out = args.outputFile ("out"), pluginOut = args.outputFile ("plugin-out");
    if (! setup.read (args))
        return exitUsage;
    auto first = loadPlugin (args);
    if (first == nullptr)
        return exitLoadFailed;
    if (! setup.resolve (*first))
        return exitUsage;
    // Unlike the usage and load failures above, a failed apply still reports a result line before
    // it returns.
    if (! setup.apply (*first))
    {
        report ("result", "fail");
        return exitFailed;
    }
    setup.settle (*first, 0.1);

    const auto saved = saveState (first->processor());
    const auto savedTree = pluginTreeOf (saved);
    const auto savedValues = parameterValuesOf (savedTree);

    report ("state.size", (juce::int64) saved.getSize());
    report ("state.plugin_size", (juce::int64) componentStateOf (saved).getSize());
    report ("state.valid", savedTree.isValid());
    report ("state.root", savedTree.getType().toString());
    report ("state.param_count", (int) savedValues.size());
    for (int i = 0; i < savedTree.getNumProperties(); ++i)
    {
        const auto name = savedTree.getPropertyName (i);
        report ("state.property." + name.toString(), savedTree[name].toString());
    }
    for (const auto& [id, value] : savedValues)
        report ("state.value." + id, value);

    // The first file takes the whole host blob, the second only its component part. The || stops
    // at the first failure, so plugin-out is not written when out fails.
    if (! writeFile (out, "out", saved) || ! writeFile (pluginOut, "plugin-out", componentStateOf (saved)))
        return exitFailed;

    // The first instance stays alive beside this one, because its parameters are compared with the
    // restored ones further down. The setup is not applied here: the values have to come from the
    // saved blob.
    auto second = loadPlugin (args);
    if (second == nullptr)
        return exitLoadFailed;
    second->processor().setStateInformation (saved.getData(), (int) saved.getSize());
    setup.settle (*second, 0.1);

    const auto again = saveState (second->processor());
    const auto againValues = parameterValuesOf (pluginTreeOf (again));

    int mismatches = 0;
    // Values are compared as text, with no tolerance: "0.5" against "0.50" would count as a
    // mismatch.
    for (const auto& [id, value] : savedValues)
    {
        const auto it = againValues.find (id);
        const auto restored = it != againValues.end() ? it->second : juce::String ("(missing)");
        if (restored != value)
        {
            ++mismatches;
            report ("state.mismatch." + id, value + " -> " + restored);
        }
    }
    // The loop above sees only saved ids, so a surplus of restored values is added here: 10 saved
    // and 12 restored add 2. The sizes are unsigned, hence the test before the subtraction, which
    // would otherwise wrap.
    mismatches += (int) (againValues.size() > savedValues.size() ? againValues.size() - savedValues.size() : 0);

    // This has to come before the loop below, which reads the first instance's host-side values as
    // the reference.
    if (setup.changesValuesBehindTheHost())
    {
        first->refreshHostValues();
        report ("state.host_values", juce::String ("re-read"));
    }

    // The restored instance's host-side values against the first instance's, parameter by parameter.
    int hostMismatches = 0;
    const auto& a = first->processor().getParameters();
    const auto& b = second->processor().getParameters();
    // Parameters are paired by index, up to the shorter list. Normalised values may differ by up
    // to 1.0e-5; automatable ones beyond that count.
    for (int i = 0; i < juce::jmin (a.size(), b.size()); ++i)
        if (a[i]->isAutomatable() && std::abs (a[i]->getValue() - b[i]->getValue()) > 1.0e-5f)
        {
            ++hostMismatches;
            report ("state.host_mismatch." + juce::String (i),
                    a[i]->getName (1024) + ": " + formatNumber (a[i]->getValue()) + " -> " + formatNumber (b[i]->getValue()));
        }

    const bool blobsEqual = saved == again;
    const bool pluginBlobsEqual = componentStateOf (saved) == componentStateOf (again);
    report ("state.restored_param_count", (int) againValues.size());
    report ("state.mismatch_count", mismatches);
    report ("state.host_mismatch_count", hostMismatches);
    report ("state.plugin_blob_equal", pluginBlobsEqual);
    report ("state.blob_equal", blobsEqual);

    // Validity is required separately because a comparison over no values finds no mismatch. The
    // plug-in blob's equality is only reported, while the whole blob must match byte for byte.
    const bool pass = savedTree.isValid() && mismatches == 0 && hostMismatches == 0 && blobsEqual;
    report ("result", juce::String (pass ? "pass" : "fail"));
    return pass ? exitOk : exitFailed;
}
} // namespace jhost
