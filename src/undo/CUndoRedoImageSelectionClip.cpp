/*
 * Moves selection masks to the clipboard, and from the clipboard or a file back into the
 * selection. Copy writes the edit selection's mask and leaves the layers alone. Paste and read
 * obtain a mask with its rectangle and pass them to RunInner, which builds and runs one combining
 * command. That inner command holds the undo data, so undo, redo, size and changes are forwarded
 * to it. Files are reached through one shared, replaceable source pointer.
 */
#include "undo/CUndoRedoImageSelectionClip.h"

#include "core/CClipboard.h"
#include "core/ClipboardFormats.h"
#include "engine/CImageEditor.h"

namespace {

// Returns a reference to the pointer so that setter and getter share one variable. The source is
// not owned: nothing here deletes it, so it must outlive its installation.
ISelectionFileSource*& FileSource() {
    static ISelectionFileSource* source = nullptr;
    return source;
}

}  // namespace

ISelectionFileSource* SetSelectionFileSource(ISelectionFileSource* source) {
    ISelectionFileSource* previous = FileSource();
    FileSource() = source;
    return previous;
}

ISelectionFileSource* GetSelectionFileSource() { return FileSource(); }

bool CUndoRedoImageSelectionCopy::Execute() {
    if (!GetEditLayer() || !CheckSelectionExists()) return false;
    CClipboard clipboard;
    if (!clipboard.Open()) {
        LastError() = "クリップボードのオープンに失敗しました。";
        return false;
    }
    // Emptied before writing, so a failed write below does not bring the earlier clipboard content
    // back.
    clipboard.Empty();
    if (!WriteSelectionMaskToClipboard(clipboard, *Engine().GetEditSelection())) {
        LastError() = "範囲をクリップボードに保存出来ませんでした。";
        return false;
    }
    return true;
}

CUndoRedoImageSelectionInner::~CUndoRedoImageSelectionInner() = default;

void CUndoRedoImageSelectionInner::Undo() {
    if (m_inner) m_inner->Undo();
}

void CUndoRedoImageSelectionInner::Redo() {
    if (m_inner) m_inner->Redo();
}

int64_t CUndoRedoImageSelectionInner::GetSize(bool recompute) {
    return 48 + (m_inner ? m_inner->GetSize(recompute) : 0);
}

CommandChanges CUndoRedoImageSelectionInner::GetChanges() const {
    return m_inner ? m_inner->GetChanges() : CommandChanges{};
}

// m_inner is assigned before it runs and stays set even if its Execute refuses; the result is
// passed on unchanged. An unknown operation leaves m_inner as it was.
bool CUndoRedoImageSelectionInner::RunInner(int operation, std::vector<uint8_t> mask, const CRect& redraw,
                                            const CRect& rect) {
    switch (operation) {
    case kNew:
        m_inner = std::make_unique<CUndoRedoImageSelectionNew>(CUndoRedoImageSelectionNew::kSelect, std::move(mask),
                                                               redraw, rect, GetView());
        break;
    case kAdd: m_inner = std::make_unique<CUndoRedoImageSelectionAdd>(std::move(mask), redraw, rect, GetView()); break;
    case kTrim:
        m_inner = std::make_unique<CUndoRedoImageSelectionTrim>(std::move(mask), redraw, rect, GetView());
        break;
    case kIntersect:
        m_inner = std::make_unique<CUndoRedoImageSelectionIntersect>(std::move(mask), redraw, rect, GetView());
        break;
    default: return false;
    }
    return m_inner->Execute();
}

bool CUndoRedoImageSelectionPaste::Execute() {
    if (!GetEditLayer() || !CheckEditLayerUnlocked()) return false;
    CClipboard clipboard;
    if (!clipboard.Open()) {
        LastError() = "クリップボードのオープンに失敗しました。";
        return false;
    }
    std::vector<uint8_t> mask;
    CRect rect;
    if (!ReadSelectionMaskFromClipboard(clipboard, mask, rect) || rect.IsRectEmpty()) {
        LastError() = "範囲情報の読み込みに失敗しました。";
        return false;
    }
    // The mask is already in local memory, so the clipboard need not stay open while the inner
    // command runs.
    clipboard.Close();
    CRect redraw;
    // Replacing also removes the current outline, so both areas are redrawn: a pasted (0, 0, 5, 5)
    // over a selection at (10, 10, 20, 20) gives (0, 0, 20, 20).
    redraw.UnionRect(rect, EditSelectionRect());
    return RunInner(std::move(mask), redraw, rect);
}

bool CUndoRedoImageSelectionRead::Execute() {
    ISelectionFileSource* source = GetSelectionFileSource();
    if (!source || !GetEditLayer() || !CheckEditLayerUnlocked()) return false;
    std::string path;
    // Cancelling ends the command without setting an error text, unlike a failed read, which
    // passes on the reader's message.
    if (!source->ChooseFile(path)) return false;
    std::vector<uint8_t> mask;
    CRect rect;
    std::string error;
    if (!source->ReadFile(path, rect, mask, error)) {
        LastError() = error;
        return false;
    }
    return RunInner(std::move(mask), rect, rect);
}
