/*
 * Chains a plain copy and the view's own delete command, which is kept in m_delete. Undo and redo
 * reach only that command, so the clipboard keeps the copied image.
 */
#include "undo/CUndoRedoImageCut.h"

#include "undo/CUndoRedoImageCopy.h"
#include "undo/IUndoRedoView.h"

CUndoRedoImageCut::CUndoRedoImageCut(IUndoRedoView* view) : CUndoRedoImage(view) {}

CUndoRedoImageCut::~CUndoRedoImageCut() = default;

bool CUndoRedoImageCut::Execute() {
    if (!CUndoRedoImageCopy(CUndoRedoImageCopy::kTargetLayers, GetView()).Execute()) return false;
    // Made only after the copy succeeded, so a refused copy deletes nothing.
    m_delete = GetView()->CreateImageDeleteCommand();
    return m_delete && m_delete->Execute();
}

void CUndoRedoImageCut::Undo() {
    if (m_delete) m_delete->Undo();
}

void CUndoRedoImageCut::Redo() {
    if (m_delete) m_delete->Redo();
}

int64_t CUndoRedoImageCut::GetSize(bool recompute) { return m_delete ? m_delete->GetSize(recompute) : 0; }

CommandChanges CUndoRedoImageCut::GetChanges() const { return m_delete ? m_delete->GetChanges() : CommandChanges(); }
