// The pen-width commands of the pen tool bar and the keys: a width, one
// more or less, and the slider popup, all through the option bar's field.
#include "app/CMainFrame.h"
#include "app/COptionBar.h"
#include "controls/CNumericEdit.h"
#include "undo/ui/CValueSliderDlg.h"
#include "view/OptionBarIds.h"

namespace {

// Fills the frame's command table with the pen-width commands, giving each a handler and an
// updater for its menu or button state. The updaters all ask ShownPenSizeField first, so the
// commands are enabled only while the option bar's width field can be used. The handlers end in
// SetPenSize, whose flag tells a step (true) from an absolute width (false).
enum : int { kWidthFirst = 33155, kWidthLast = 33169, kWider = 33937, kNarrower = 33938, kSlider = 33939 };

}  // namespace

CEditInt* CMainFrame::ShownPenSizeField() const {
    // Visibility is asked relative to the option bar, so the field still counts as shown while the
    // bar itself is hidden.
    CEditInt* field = m_optionBar ? m_optionBar->GetEditInt(OptionBarIds::kPenSizeEdit) : nullptr;
    return field && field->isVisibleTo(m_optionBar) && field->isEnabled() ? field : nullptr;
}

void CMainFrame::RegisterPenSizeCommands() {
    for (int id = kWidthFirst; id <= kWidthLast; ++id)
        m_commands.Add(
            id, [this](int command) { m_optionBar->SetPenSize(command - (kWidthFirst - 1), false); },
            [this](CCmdUI& ui) {
                const CEditInt* field = ShownPenSizeField();
                ui.Enable(field != nullptr);
                // The id carries the width: 33155 gives 1 and 33169 gives 15.
                ui.SetCheck(field && field->m_value == int(ui.m_nID) - (kWidthFirst - 1) ? 1 : 0);
            });
    m_commands.Add(
        kWider, [this](int) { m_optionBar->SetPenSize(1, true); },
        [this](CCmdUI& ui) {
            const CEditInt* field = ShownPenSizeField();
            ui.Enable(field && field->m_value < 100);
        });
    m_commands.Add(
        kNarrower, [this](int) { m_optionBar->SetPenSize(-1, true); },
        [this](CCmdUI& ui) {
            const CEditInt* field = ShownPenSizeField();
            ui.Enable(field && field->m_value > 1);
        });
    m_commands.Add(
        kSlider,
        [this](int) {
            // Looked up at the moment of running, since the popup starts from the field's value.
            const CEditInt* field = ShownPenSizeField();
            if (!field) return;
            CPenSizeSliderDlg popup(
                field->m_value, [this](int size) { m_optionBar->SetPenSize(size, false); }, this);
            popup.DoModal();
        },
        [this](CCmdUI& ui) { ui.Enable(ShownPenSizeField() != nullptr); });
}
