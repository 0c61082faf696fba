/*
 * Builds an editor from the processor's parameter list and places the controls on a centred grid.
 * The constructor picks a control class for each ranged parameter, then derives the grid and the
 * design size from how many it made. layoutContent reuses that column count and the vector's order
 * at whatever scale getScale reports, so a control's index alone fixes its cell.
 */
#include "editors/GenericEditor.h"

#include "editors/Knob.h"
#include "editors/ParamButton.h"
#include "editors/ParamChoice.h"
#include "framework/BaseProcessor.h"

namespace ombrel
{
namespace
{
int columnsFor (int controls)
{
    if (controls <= 1) return 1;
    if (controls <= 4) return controls;
    if (controls <= 8) return 4;
    if (controls <= 10) return 5;
    return 6;
}
} // namespace

GenericEditor::GenericEditor (BaseProcessor& processorToUse) : EditorBase (processorToUse)
{
    for (auto* parameter : processorToUse.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        // The controls look their parameter up again by this id, so a parameter that is not ranged
        // is skipped above.
        const auto id = ranged->getParameterID();
        std::unique_ptr<juce::Component> control;
        if (dynamic_cast<juce::AudioParameterChoice*> (ranged) != nullptr)
            control = std::make_unique<ParamChoice> (processorToUse, id);
        else if (dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr)
            control = std::make_unique<ParamButton> (processorToUse, id);
        else
            control = std::make_unique<Knob> (processorToUse, id);
        addAndMakeVisible (*control);
        controls.push_back (std::move (control));
    }

    const int n = (int) controls.size();
    columns = columnsFor (n);
    // Rounds up: 38 controls in 6 columns give (38 + 5) / 6 = 7 rows, the last one holding 2.
    rows = n == 0 ? 0 : (n + columns - 1) / columns;
    designWidth = juce::jmax (900, 104 * columns + 44);
    designHeight = 122 * rows + 102;

    setResizable (true, true);
    setResizeLimits (6 * designWidth / 10, 6 * designHeight / 10, 5 * designWidth / 2, 5 * designHeight / 2);
    getConstrainer()->setFixedAspectRatio ((double) designWidth / (double) designHeight);
    // setSize calls resized at once, so the controls, columns and limits have to be in place
    // before it.
    setSize (designWidth, designHeight);
}

GenericEditor::~GenericEditor() = default;

juce::AudioProcessorEditor* GenericEditor::create (BaseProcessor& processor)
{
    return new GenericEditor (processor);
}

void GenericEditor::layoutContent (juce::Rectangle<int> area)
{
    if (controls.empty())
        return;

    const float s = getScale();
    const float cw = 104.0f * s, rh = 122.0f * s;
    const float left = (float) area.getX() + ((float) area.getWidth() - (float) columns * cw) * 0.5f;
    const float top = (float) area.getY() + 16.0f * s;
    const int inset = (int) (5.0f * s);
    const int width = juce::jmax (0, (int) cw - 2 * inset);
    const int cellHeight = juce::jmax (0, (int) rh - 2 * inset);

    for (size_t k = 0; k < controls.size(); ++k)
    {
        auto& control = *controls[k];
        const int column = (int) k % columns, row = (int) k / columns;
        const int x = (int) (left + (float) column * cw) + inset;
        int y = (int) (top + (float) row * rh) + inset;
        int height = cellHeight;
        if (dynamic_cast<ParamButton*> (&control) != nullptr)
            height = (int) (30.0f * s);
        else if (dynamic_cast<ParamChoice*> (&control) != nullptr)
            height = (int) (54.0f * s);
        // A button or combo box is centred in its cell: at scale 1 the cell is 112 high, so a 30
        // high button moves down by 41.
        if (height != cellHeight)
            y += (cellHeight - height) / 2;
        control.setBounds (x, y, width, height);
    }
}
} // namespace ombrel
