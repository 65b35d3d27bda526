/*
 * Runs the undoable edits of the pattern array in the current capture document, which each run
 * looks up again instead of keeping a pointer. Cut and paste lean on a held remove command: cut
 * executes one at once, while paste makes one at its first undo and from then on undoes by the
 * remove's redo and redoes by its undo. Adding keeps just an index and builds a new pattern on
 * every redo; a property change swaps names with its records.
 */
#include "capture/CCaptureCommandPatterns.h"

#include "capture/CCaptureData.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureClipboard.h"
#include "capture/CaptureCommandHelpers.h"
#include "capture/ICaptureHost.h"

// ---- add ----

bool CCaptureCommandPatternAdd::Execute() {
    if (!GetCurrentCaptureData()) return false;
    Redo();
    return true;
}

void CCaptureCommandPatternAdd::Redo() {
    CCaptureData* data = GetCurrentCaptureData();
    if (!data) return;
    m_added = data->AddPattern();
    data->SelectPattern(m_added, false);
    if (m_updateViews) UpdateViews(0);
}

void CCaptureCommandPatternAdd::Undo() {
    CCaptureData* data = GetCurrentCaptureData();
    // The index is -1 until Redo has run, and a stale one past the end is refused too.
    if (!data || m_added < 0 || m_added >= data->GetPatternCount()) return;
    data->GetPatterns().DeselectAll();
    data->GetPatterns().RemoveElement(m_added, true);
    // Without this step, add, undo and redo would skip a number in the pattern names.
    data->SetPatternNameCounter(data->GetPatternNameCounter() - 1);
    if (m_updateViews) UpdateViews(0);
}

// ---- remove and cut ----

int64_t CCaptureCommandPatternRemove::GetSize() const {
    int64_t size = sizeof(*this) + GetSelectionSize();
    // Patterns count only while they are out of the document, because the support empties this
    // list on undo.
    for (const auto& pattern : m_support.GetRemoved())
        if (pattern) size += static_cast<const CCapturePattern&>(*pattern).GetSize(true);
    return size;
}

void CCaptureCommandPatternRemove::UpdateViews(uint8_t kind) {
    // The support passes 2 after an undo and 3 after a redo, so relinking happens just when
    // patterns return, ahead of the base refresh.
    if (kind == 2)
        if (CCaptureData* data = GetCurrentCaptureData()) data->RelinkSources(nullptr);
    CCaptureCommandPattern::UpdateViews(kind);
}

bool CCaptureCommandPatternCut::Execute() {
    // Undo and Redo use this object without a check, so Execute has to come first.
    m_remove = std::make_unique<CCaptureCommandPatternRemove>();
    return m_remove->Execute();
}

int64_t CCaptureCommandPatternCut::GetSize() const { return sizeof(*this) + (m_remove ? m_remove->GetSize() : 0); }

// ---- paste ----

CCaptureCommandPatternPaste::CCaptureCommandPatternPaste() = default;
CCaptureCommandPatternPaste::~CCaptureCommandPatternPaste() = default;

bool CCaptureCommandPatternPaste::Execute() {
    CCaptureData* data = GetCurrentCaptureData();
    if (!data) return false;
    std::vector<std::unique_ptr<CBaseData>> patterns;
    // A failed read leaves here before the array is touched.
    if (!ReadPastedCaptureElements(CaptureElementKind::pattern, patterns)) return false;
    CaptureViewCache cache;
    for (const auto& pattern : patterns)
        ForEachPartIn(static_cast<CCapturePattern&>(*pattern),
                      [&](CCapturePart& part) { BindPastedPart(part, cache); });
    InsertPasted(data->GetPatterns(), patterns);
    // Taken after the insert, since the first Undo restores this snapshot to tell the remove what
    // to take out.
    SaveSelection();
    UpdateViews(0);
    return true;
}

void CCaptureCommandPatternPaste::Undo() {
    if (!m_remove) {
        // The new remove snapshots the live selection in its Execute, so the selection must be
        // back before that.
        RestoreSelection(true);
        m_remove = std::make_unique<CCaptureCommandPatternRemove>();
        m_remove->SetUpdateViews(false);
        m_remove->Execute();
    } else {
        m_remove->Redo();
    }
    UpdateViews(0);
}

void CCaptureCommandPatternPaste::Redo() {
    if (m_remove) m_remove->Undo();
    // The held remove has its refresh switched off and so skips its own relinking on undo.
    if (CCaptureData* data = GetCurrentCaptureData()) data->RelinkSources(nullptr);
    UpdateViews(0);
}

int64_t CCaptureCommandPatternPaste::GetSize() const {
    return sizeof(*this) + GetSelectionSize() + (m_remove ? m_remove->GetSize() : 0);
}

// ---- property ----

void CCaptureCommandPatternProperty::AddRecord(int index, std::unique_ptr<CCapturePattern> values) {
    m_records.push_back({index, std::move(values)});
}

bool CCaptureCommandPatternProperty::Execute() {
    if (m_records.empty()) {
        CaptureErrorText() = "変更はありません。";
        return false;
    }
    if (!GetCurrentCaptureData()) return false;
    Exchange();
    return true;
}

// Its own inverse: with "A" in the document and "B" in the record, one call leaves "B" and "A",
// the next restores both. Records with an index out of range are passed over.
void CCaptureCommandPatternProperty::Exchange() {
    CCaptureData* data = GetCurrentCaptureData();
    if (!data) return;
    if (m_kind <= 1)
        for (CProperty& record : m_records)
            if (record.index >= 0 && record.index < data->GetPatternCount())
                std::swap(data->GetPattern(record.index)->m_name, record.pattern->m_name);
    if (ICaptureHost* host = GetCaptureHost()) host->ShowCapturePropertyChange(CaptureListKind::pattern);
}

int64_t CCaptureCommandPatternProperty::GetSize() const {
    int64_t size = sizeof(*this);
    for (const CProperty& record : m_records) size += sizeof(CProperty) + record.pattern->GetSize(true);
    return size;
}

std::string CCaptureCommandPatternProperty::GetName() const {
    switch (m_kind) {
    case 0: return "パターンのプロパティ変更";
    case 1: return "パターン名変更";
    default: return {};
    }
}
