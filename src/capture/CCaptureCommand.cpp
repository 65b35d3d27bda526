/*
 * Shared support for undoable commands: it snapshots the selection of the target array as indices
 * and puts it back later. SaveSelection has to run before RestoreSelection, which otherwise does
 * nothing.
 */
#include "capture/CCaptureCommand.h"

#include "capture/ICaptureHost.h"
#include "core/CBaseDataPtrArray.h"

std::string& CaptureErrorText() {
    // One string shared by all callers, who can write to it through the reference.
    static std::string text;
    return text;
}

void CCaptureCommand::UpdateViews(uint8_t kind) {
    if (ICaptureHost* host = GetCaptureHost()) host->UpdateCaptureViews(kind);
}

void CCaptureCommand::SaveSelection() {
    CBaseDataPtrArray* array = GetTargetArray();
    if (!array) return;
    auto selection = std::make_unique<Selection>();
    array->GetSelectedIndices(selection->indices);
    selection->current = array->GetCurrentIndex();
    m_selection = std::move(selection);
}

void CCaptureCommand::RestoreSelection(bool freeSnapshot) {
    CBaseDataPtrArray* array = GetTargetArray();
    if (!m_selection || !array) return;
    array->ClearCurrent();
    for (int i = 0; i < array->GetSize(); ++i) array->GetAt(i)->SetSelected(false);
    const int count = array->GetSize();
    // The array may have shrunk since the snapshot: with saved indices 1 and 4 and three elements
    // left, only 1 is selected again.
    for (unsigned index : m_selection->indices)
        if (index < unsigned(count)) array->GetAt(int(index))->SetSelected(true);
    if (m_selection->current >= 0 && m_selection->current < count) array->SetCurrentIndex(m_selection->current);
    if (freeSnapshot) m_selection.reset();
}

int64_t CCaptureCommand::GetSelectionSize() const {
    if (!m_selection) return 0;
    return int64_t(sizeof(Selection)) + 4 * int64_t(m_selection->indices.size());
}

const std::vector<unsigned>& CCaptureCommand::GetSavedIndices() const {
    // A static empty list lets the method return a reference even without a snapshot.
    static const std::vector<unsigned> none;
    return m_selection ? m_selection->indices : none;
}
