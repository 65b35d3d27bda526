/*
 * Gives views and tools one place to call for application services that may be absent. Each
 * forwarding method tests its pointer and passes the call on; without the service, actions do
 * nothing and queries return a neutral value. The wait cursor, status bar and floating panels come
 * from editor, the remaining services from services. The pointers are raw and tested on every
 * call, so a service can be attached or detached between calls, but must outlive its time here.
 */
#include "view/CViewShell.h"

#include "undo/CUndoRedoCommand.h"
#include "view/CImageTone.h"

void CViewShell::BeginWaitCursor() {
    if (editor.waitCursor) editor.waitCursor->BeginWaitCursor();
}

void CViewShell::EndWaitCursor() {
    if (editor.waitCursor) editor.waitCursor->EndWaitCursor();
}

void CViewShell::SetCursorPositionText(const std::string& text) {
    if (editor.statusBar) editor.statusBar->SetCursorPositionText(text);
}

void CViewShell::UpdateStatusPanes() {
    if (editor.statusBar) editor.statusBar->UpdateStatusPanes();
}

void CViewShell::OnViewMouseMove() {
    if (editor.floatingPanels) editor.floatingPanels->OnViewMouseMove();
}

void CViewShell::LayoutOptionBar(const std::vector<int>& controls) {
    if (services.optionBar) services.optionBar->LayoutOptionBar(controls);
}

// Without an option bar the answer is -1, which callers must not use as an index.
int CViewShell::GetOptionBarZoomIndex() {
    return services.optionBar ? services.optionBar->GetOptionBarZoomIndex() : -1;
}

std::vector<int> CViewShell::GetChangedToolBarZoomIndices(int current) {
    return services.optionBar ? services.optionBar->GetChangedToolBarZoomIndices(current) : std::vector<int>();
}

void CViewShell::SetEffectField(const EffectFieldState& field) {
    if (services.optionBar) services.optionBar->SetEffectField(field);
}

void CViewShell::SetOptionBarCheck(int control, bool checked) {
    if (services.optionBar) services.optionBar->SetOptionBarCheck(control, checked);
}

void CViewShell::SelectOptionBarComboData(int control, int value) {
    if (services.optionBar) services.optionBar->SelectOptionBarComboData(control, value);
}

void CViewShell::SyncEditUnitChecks(bool use1, bool use2) {
    if (services.optionBar) services.optionBar->SyncEditUnitChecks(use1, use2);
}

void CViewShell::SetPenSize(int change, bool relative) {
    if (services.optionBar) services.optionBar->SetPenSize(change, relative);
}

void CViewShell::TakeFocusFromOptionBar(CRuvo2View& view) {
    if (services.optionBar) services.optionBar->TakeFocusFromOptionBar(view);
}

IUndoHistoryWindow* CViewShell::GetHistoryWindow(CRuvo2View& view) {
    return services.historyWindows ? services.historyWindows->GetHistoryWindow(view) : nullptr;
}

// Null means that no command is available, so callers must test the result before using it.
std::unique_ptr<CUndoRedoCommand> CViewShell::CreateImageDeleteCommand(CRuvo2View& view) {
    return services.commands ? services.commands->CreateImageDeleteCommand(view) : nullptr;
}

// Default for implementations that offer no fill. It is defined here because the unique_ptr needs
// the complete CUndoRedoCommand, which the header only declares.
std::unique_ptr<CUndoRedoCommand> IViewCommands::CreateImageFillCommand(CRuvo2View&) { return nullptr; }

std::unique_ptr<CUndoRedoCommand> CViewShell::CreateImageFillCommand(CRuvo2View& view) {
    return services.commands ? services.commands->CreateImageFillCommand(view) : nullptr;
}

void CViewShell::BackupDocument(CRuvo2View& view) {
    if (services.backups) services.backups->BackupDocument(view);
}

void CViewShell::ShowImagePopupMenu(CRuvo2View& view) {
    if (services.imagePopup) services.imagePopup->ShowImagePopupMenu(view);
}

bool CViewShell::IsCommandKeyDown(int command) {
    return services.commandKeys && services.commandKeys->IsCommandKeyDown(command);
}

// On false without an option bar, value keeps what the caller put in, so a default set beforehand
// survives.
bool CViewShell::GetOptionBarComboData(int control, int& value) {
    return services.optionBar && services.optionBar->GetOptionBarComboData(control, value);
}

void CViewShell::SetOptionBarText(int control, const std::u16string& text) {
    if (services.optionBar) services.optionBar->SetOptionBarText(control, text);
}

void CViewShell::SetOptionBarNumber(int control, int value) {
    if (services.optionBar) services.optionBar->SetOptionBarNumber(control, value);
}

// A screen tone that is a CImageTone answers for itself. For a null pointer or another type
// dynamic_cast gives null, and the flag in values decides.
bool CViewShell::IsToneImageEmpty() const {
    if (const auto* tone = dynamic_cast<const CImageTone*>(editorValues.screenTone)) return tone->IsToneImageEmpty();
    return values.toneImageEmpty;
}
