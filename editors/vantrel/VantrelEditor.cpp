/*
 * Builds the step sampler's editor from the layout description and keeps its controls in step with
 * the processor. The constructor registers the source bar, the zone waveform, the step ring and
 * both LFO scopes by name, then lays them out, starts the timer and refreshes once. From then on
 * refresh reads the source status and the effective values and pushes them into the controls. User
 * actions go the other way: buttons and menus are forwarded to the sample commands, and dropped
 * files to the zone waveform.
 */
#include "editors/vantrel/VantrelEditor.h"

#include "editors/GenericEditor.h"
#include "editors/Knob.h"
#include "editors/vantrel/LfoScope.h"
#include "editors/vantrel/SourceStatus.h"
#include "editors/vantrel/StepRing.h"
#include "editors/vantrel/VantrelLayout.h"
#include "editors/vantrel/ViewValues.h"
#include "editors/vantrel/ZoneWave.h"
#include "kit/ChoiceButtons.h"
#include "kit/HelpBar.h"
#include "kit/Palette.h"
#include "kit/SourceBar.h"
#include "kit/scope/AnimatedComponent.h"

namespace vantrel
{
namespace
{
const char* const stepRingHelp = "Passi della battuta: acceso = livello reale del gate su quel passo (memoria che sfuma); in "
                                 "esecuzione champagne = passo corrente (luminoso solo a gate aperto), arco interno = "
                                 "avanzamento, al centro passo / totale; a riposo solo il numero di passi";
const char* const lfoScopeHelp = "Forma reale; con Depth anche fase e valore attuali (a Depth 0 anteprima ferma, senza punta): "
                                 "click = forma successiva; click destro = menu forme";

float effective (const VantrelProcessor& processor, juce::StringRef id)
{
    // A relaxed load is enough, as each value is used alone for display and orders no other data.
    return views::effectiveValue (processor, id).load (std::memory_order_relaxed);
}
} // namespace

VantrelEditor::VantrelEditor (VantrelProcessor& p)
    : effect_layout::Editor (p, layoutSpec(), labelMap()), vantrelProcessor (p), commands (p, *this)
{
    sourceBar = addComponent ("$source", std::make_unique<rv::SourceBar> (sourceItems()));
    if (auto* choice = dynamic_cast<rv::ChoiceButtons*> (sourceBar->find ("source-choice")))
        if (auto* source = p.getParameter ("source"))
            choice->attach (*source, "source-choice");
    // The two file callbacks below use zoneWave, which is created after them; they need it only
    // once the user drags something over the bar.
    sourceBar->onCommand = [this] (const juce::String& item) { onSourceCommand (item); };
    sourceBar->acceptsFiles = [this] (const juce::StringArray& paths) { return isInterestedInSourceDrop (paths); };
    sourceBar->onFilesDropped = [this] (const juce::StringArray& paths, const juce::String& item) { onSourceDrop (paths, item); };

    zoneWave = addComponent ("zone-wave", std::make_unique<ZoneWave> (p));
    zoneWave->onClick = [this] { onWaveClick(); };
    zoneWave->onMenu = [this] { onWaveMenu(); };
    // The sample menu opens at the waveform, so the target has to be set before the first menu
    // call.
    commands.menuTarget = zoneWave;

    auto* steps = addComponent ("steps", std::make_unique<StepRing> (p));
    auto* scope1 = addComponent ("scope1", std::make_unique<LfoScope> (p, 1));
    auto* scope2 = addComponent ("scope2", std::make_unique<LfoScope> (p, 2));

    if (auto* range = dynamic_cast<rv::ChoiceButtons*> (findComponent ("octrange")))
    {
        const char* const tips[] = { "Plus/minus one octave", "Plus/minus two octaves" };
        for (int i = 0; i < 2; ++i)
            if (auto* button = range->getButton (i))
            {
                button->setTooltip (tips[i]);
                // Button 0 reads "±1" and button 1 "±2". The sign is outside ASCII, so it goes
                // through CharPointer_UTF8 rather than the plain string constructor.
                button->setButtonText (juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")) + juce::String (i + 1));
            }
    }

    rv::setHelp (*steps, "Step ring", stepRingHelp);
    rv::setHelp (*scope1, "LFO 1", lfoScopeHelp);
    rv::setHelp (*scope2, "LFO 2", lfoScopeHelp);

    // The layout places components by their registered names, so it follows the last addComponent
    // call.
    initialiseLayout (layoutResult());
    startTimer (33);
    // Shows the right state at once instead of after the first 33 ms.
    refresh();
}

VantrelEditor::~VantrelEditor()
{
    // No timer callback may reach the members once they start to go. The commands, declared last,
    // are destroyed first, while the base class still exists.
    stopTimer();
}

juce::AudioProcessorEditor* VantrelEditor::create (ombrel::BaseProcessor& processor)
{
    if (auto* product = dynamic_cast<VantrelProcessor*> (&processor))
        return new VantrelEditor (*product);
    return ombrel::GenericEditor::create (processor);
}

void VantrelEditor::setEnabled (const juce::String& name, bool enabled)
{
    // A name that isn't registered is ignored.
    if (auto* component = findComponent (name))
        component->setEnabled (enabled);
}

void VantrelEditor::refresh()
{
    const auto status = sourceStatus (vantrelProcessor);

    // In Live mode the sample controls are off, while history and mix work only there.
    for (const auto* item : { "load", "prev", "next", "name", "clear" })
        if (auto* control = sourceBar->find (item))
            control->setEnabled (! status.live);
    setEnabled ("history", status.live);
    setEnabled ("mix", status.live);

    for (const auto* n : { "1", "2" })
    {
        const auto prefix = juce::String ("l") + n;
        // With l1sync on, l1div is enabled and l1rate disabled; off, the reverse. One of the two
        // is thus usable at a time.
        const bool synced = effective (vantrelProcessor, prefix + "sync") > 0.5f;
        setEnabled (prefix + "rate", ! synced);
        setEnabled (prefix + "div", synced);
    }

    sourceBar->setText ("name", status.name);
    sourceBar->setText ("info", status.info);
    sourceBar->setText ("hint", status.hint);
    for (const auto* item : { "info", "hint" })
        if (auto* label = dynamic_cast<juce::Label*> (sourceBar->find (item)))
            label->setColour (juce::Label::textColourId, rv::palette::textMuted);

    const auto& lfo = vantrelProcessor.display.lfoValue;
    if (auto* cutoff = dynamic_cast<ombrel::Knob*> (findComponent ("cutoff")))
        cutoff->setModulation (effective (vantrelProcessor, "l1depth") * 0.004f, lfo[0].load (std::memory_order_relaxed));
    if (auto* volume = dynamic_cast<ombrel::Knob*> (findComponent ("volume")))
        volume->setModulation (-effective (vantrelProcessor, "l2depth") * 0.0025f,
                               0.5f - 0.5f * lfo[1].load (std::memory_order_relaxed));
}

void VantrelEditor::onSourceCommand (const juce::String& item)
{
    commands.onSourceCommand (item);
}

bool VantrelEditor::isInterestedInSourceDrop (const juce::StringArray& paths)
{
    // Asking the waveform keeps both drop targets accepting the same files.
    return zoneWave->isInterestedInFileDrag (paths);
}

void VantrelEditor::onSourceDrop (const juce::StringArray& paths, const juce::String&)
{
    // The position is passed as 0, 0 because the waveform's drop handler ignores it.
    zoneWave->filesDropped (paths, 0, 0);
}

void VantrelEditor::browse()
{
    commands.browse();
}

void VantrelEditor::menu()
{
    commands.menu();
}

void VantrelEditor::onMenuResult (int id)
{
    // The snapshot is taken when the result arrives, so the id is matched against the library of
    // that moment.
    commands.onMenuResult (id, commands.librarySnapshot());
}

void VantrelEditor::switchSourceToSample()
{
    commands.switchSourceToSample();
}

void VantrelEditor::layoutContent (juce::Rectangle<int> area)
{
    // The base class places the components first; the scale is read after that.
    effect_layout::Editor::layoutContent (area);

    const float s = getScale();
    for (const auto* name : { "zone-wave", "steps" })
        if (auto* view = dynamic_cast<rv::AnimatedComponent*> (findComponent (name)))
        {
            // The scale is written straight into the field, so the repaint has to be asked for
            // here.
            view->scale = s;
            view->repaint();
        }
}
} // namespace vantrel
