#pragma once

#include "editors/EffectLayoutEditor.h"
#include "editors/vantrel/SampleCommands.h"

namespace rv
{
class SourceBar;
}

namespace vantrel
{
class VantrelProcessor;
class ZoneWave;

/** The step sampler's editor: the solved layout with its controls, the source bar, the zone
    waveform, the step ring and the two LFO scopes. Every 33 ms it brings the source bar, the
    enabled controls and the filter and volume rings up to date; samples load, step, browse and
    clear from the source bar, the sample menu, the "Load sample" dialog and drops. Message thread. */
class VantrelEditor : public effect_layout::Editor
{
public:
    using MenuId = SampleCommands::MenuId;

    explicit VantrelEditor (VantrelProcessor& processor);
    /** Closes an open dialog first. */
    ~VantrelEditor() override;

    /** The editor factory the plug-in installs: this editor for the product's processor, the
        framework's generic editor for any other effect, which brings no editor of its own. */
    static juce::AudioProcessorEditor* create (ombrel::BaseProcessor& processor);

    /** Source bar, enabled controls and modulation rings from the processor now. */
    void refresh() override;

    /** A source-bar button: "clear", "load", "name", "prev" or "next". */
    void onSourceCommand (const juce::String& item);
    /** Whether one of the dragged paths is an audio file the effect opens. */
    bool isInterestedInSourceDrop (const juce::StringArray& paths);
    /** Drops on the source bar load as drops on the zone waveform do, whatever item they hit. */
    void onSourceDrop (const juce::StringArray& paths, const juce::String& item);
    void onWaveClick() { browse(); }
    void onWaveMenu() { menu(); }

    /** Opens the "Load sample" dialog. */
    void browse();
    /** Shows the sample menu at the zone waveform. */
    void menu();
    /** A sample-menu result for the library as it is now; 0 and unknown ids do nothing. */
    void onMenuResult (int id);
    /** Sets "source" to Sample as one undoable edit. */
    void switchSourceToSample();

    SampleCommands& getCommands() noexcept { return commands; }
    rv::SourceBar* getSourceBar() const noexcept { return sourceBar; }
    ZoneWave* getZoneWave() const noexcept { return zoneWave; }

protected:
    /** Places every registered component, then scales the zone waveform and the step ring. */
    void layoutContent (juce::Rectangle<int> area) override;

private:
    void setEnabled (const juce::String& name, bool enabled);

    VantrelProcessor& vantrelProcessor;
    rv::SourceBar* sourceBar = nullptr;
    ZoneWave* zoneWave = nullptr;
    SampleCommands commands; ///< holds the open dialog

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantrelEditor)
};
} // namespace vantrel
