/*
 * Runs, undoes and redoes edits to the frames of one pattern. Remove, drag and replicate select
 * the remembered pattern and hand themselves to a support object. Cut wraps a remove, while paste
 * builds a remove at its first undo and from then on runs that remove forwards and backwards. A
 * property change swaps values in place between its records and the frames, so one exchange serves
 * run, undo and redo.
 */
#include "capture/CCaptureCommandFrames.h"

#include <utility>

#include "capture/CCaptureCommandPatterns.h"
#include "capture/CCaptureData.h"
#include "capture/CaptureClipboard.h"
#include "capture/CaptureCommandHelpers.h"
#include "capture/ICaptureHost.h"

// ---- remove and cut ----

void CCaptureCommandFrameRemove::Undo() {
    SelectTargetPattern();
    m_support.Undo(*this);
}

void CCaptureCommandFrameRemove::Redo() {
    SelectTargetPattern();
    m_support.Redo(*this);
}

int64_t CCaptureCommandFrameRemove::GetSize() const {
    int64_t size = sizeof(*this) + GetSelectionSize();
    // The removed frames are charged to this command while it holds them; empty entries are
    // skipped.
    for (const auto& frame : m_support.GetRemoved())
        if (frame) size += static_cast<const CCaptureFrame&>(*frame).GetSize(true);
    return size;
}

void CCaptureCommandFrameRemove::UpdateViews(uint8_t kind) {
    // Relinking comes before the base call, so bounds and windows are refreshed from linked parts.
    if (kind == 2) RelinkParts(TargetPattern());
    CCaptureCommandFrame::UpdateViews(kind);
}

bool CCaptureCommandFrameCut::Execute() {
    // Built at the run, so it remembers the pattern current now. Undo and Redo use m_remove
    // unchecked, which holds because the list records only commands whose Execute succeeded.
    m_remove = std::make_unique<CCaptureCommandFrameRemove>();
    return m_remove->Execute();
}

int64_t CCaptureCommandFrameCut::GetSize() const { return sizeof(*this) + (m_remove ? m_remove->GetSize() : 0); }

// ---- drag and replicate ----

void CCaptureCommandFrameDrag::Undo() {
    SelectTargetPattern();
    m_support.Undo(*this);
}

void CCaptureCommandFrameDrag::Redo() {
    SelectTargetPattern();
    m_support.Redo(*this);
}

void CCaptureCommandFrameReplicate::Undo() {
    SelectTargetPattern();
    m_support.Undo(*this);
}

void CCaptureCommandFrameReplicate::Redo() {
    SelectTargetPattern();
    m_support.Redo(*this);
}

// ---- paste ----

CCaptureCommandFramePaste::CCaptureCommandFramePaste() = default;
// Defined here because the header only declares CCaptureCommandPatternAdd, and unique_ptr needs
// the complete type to delete it.
CCaptureCommandFramePaste::~CCaptureCommandFramePaste() = default;

bool CCaptureCommandFramePaste::Execute() {
    CCaptureData* data = GetCurrentCaptureData();
    // A document without patterns is accepted, since one is added below; one with patterns but
    // none current offers no place to insert.
    if (!data || (data->GetPatternCount() > 0 && !data->GetCurrentPattern())) return false;
    std::vector<std::unique_ptr<CBaseData>> frames;
    // Reading and binding finish before the document is touched, so a failed read leaves it
    // unchanged.
    if (!ReadPastedCaptureElements(CaptureElementKind::frame, frames)) return false;
    CaptureViewCache cache;
    for (const auto& frame : frames)
        ForEachPartIn(static_cast<CCaptureFrame&>(*frame), [&](CCapturePart& part) { BindPastedPart(part, cache); });
    if (data->GetPatternCount() == 0) {
        m_add = std::make_unique<CCaptureCommandPatternAdd>();
        // The nested add stays quiet; the single UpdateViews at the end covers both changes.
        m_add->SetUpdateViews(false);
        m_add->Execute();
    }
    // The index from the constructor is -1 if the document was empty then, so it is taken again
    // now that a pattern exists.
    m_patternIndex = data->GetPatterns().GetCurrentIndex();
    InsertPasted(data->GetCurrentPattern()->GetFrames(), frames);
    // Taken after the insertion, since the first undo restores this selection to tell the remove
    // what to take out.
    SaveSelection();
    UpdateViews(0);
    return true;
}

void CCaptureCommandFramePaste::Undo() {
    // Only the first undo builds the remove; later ones redo it, because after a redo of the paste
    // the remove stands in its undone state.
    if (!m_remove) {
        SelectTargetPattern();
        RestoreSelection(true);
        m_remove = std::make_unique<CCaptureCommandFrameRemove>();
        m_remove->SetUpdateViews(false);
        m_remove->Execute();
    } else {
        m_remove->Redo();
    }
    // The reverse of Execute: the frames leave before the pattern that was added for them.
    if (m_add) m_add->Undo();
    UpdateViews(0);
}

void CCaptureCommandFramePaste::Redo() {
    // The pattern must exist again before the remove can select it by index and put the frames
    // back.
    if (m_add) m_add->Redo();
    if (m_remove) m_remove->Undo();
    // The remove's own relinking sits in its UpdateViews, which was switched off, so it is done
    // here.
    RelinkParts(TargetPattern());
    UpdateViews(0);
}

int64_t CCaptureCommandFramePaste::GetSize() const {
    return sizeof(*this) + GetSelectionSize() + (m_add ? m_add->GetSize() : 0) + (m_remove ? m_remove->GetSize() : 0);
}

// ---- property ----

CCaptureCommandFrameProperty::CCaptureCommandFrameProperty(uint8_t kind) : m_kind(kind) {}
CCaptureCommandFrameProperty::~CCaptureCommandFrameProperty() = default;

void CCaptureCommandFrameProperty::AddRecord(int index, std::unique_ptr<CCaptureFrame> values) {
    m_records.push_back({index, std::move(values)});
}

void CCaptureCommandFrameProperty::SetPartProperty(std::unique_ptr<CCaptureCommandPartProperty> command) {
    // An empty command is dropped, so a non-null m_partProperty means there is work and Execute
    // can test for it alone.
    if (command && command->HasRecords()) m_partProperty = std::move(command);
}

bool CCaptureCommandFrameProperty::Execute() {
    if (m_records.empty() && !m_partProperty) {
        CaptureErrorText() = "変更はありません。";
        return false;
    }
    // No error text is set here, so the list refuses without a message.
    if (!TargetPattern()) return false;
    Apply(Step::execute);
    return true;
}

void CCaptureCommandFrameProperty::Apply(Step step) {
    // Parts go first with their refresh off, so the one bounds update below takes in both part and
    // frame changes.
    if (m_partProperty) {
        m_partProperty->SetUpdateViews(false);
        if (step == Step::execute) {
            // A refused part command is discarded, or a later undo would exchange values that were
            // never applied.
            if (!m_partProperty->Execute()) m_partProperty.reset();
        } else if (step == Step::undo) {
            m_partProperty->Undo();
        } else {
            m_partProperty->Redo();
        }
    }
    CCapturePattern* pattern = TargetPattern();
    if (!pattern) return;
    // The same exchange suits all three steps: a frame at x 10 with a record of 25 becomes 25 and
    // 10, and the next run reverses it. Records whose index no longer exists are skipped.
    for (CProperty& record : m_records)
        if (record.index >= 0 && record.index < pattern->GetFrameCount())
            ExchangeValues(*pattern->GetFrame(record.index), *record.frame);
    UpdateTargetBounds();
    if (ICaptureHost* host = GetCaptureHost()) host->ShowCapturePropertyChange(CaptureListKind::frame);
}

void CCaptureCommandFrameProperty::ExchangeValues(CCaptureFrame& frame, CCaptureFrame& record) const {
    const auto name = [&] { std::swap(frame.m_name, record.m_name); };
    const auto use = [&] { std::swap(frame.m_use, record.m_use); };
    const auto x = [&] { std::swap(frame.m_x, record.m_x); };
    const auto y = [&] { std::swap(frame.m_y, record.m_y); };
    const auto delay = [&] { frame.SwapDelayWith(record); };
    const auto after = [&] { frame.SwapAfterModeWith(record); };
    // The numbers must keep the order of the names in GetName. Kind 7 moves both coordinates as
    // one step; an unlisted kind changes nothing.
    switch (m_kind) {
    case 0: name(), use(), x(), y(), delay(), after(); break;
    case 1: use(); break;
    case 2: x(); break;
    case 3: y(); break;
    case 4: delay(); break;
    case 5: after(); break;
    case 6: name(); break;
    case 7: x(), y(); break;
    default: break;
    }
}

int64_t CCaptureCommandFrameProperty::GetSize() const {
    int64_t size = sizeof(*this) + (m_partProperty ? m_partProperty->GetSize() : 0);
    for (const CProperty& record : m_records) size += sizeof(CProperty) + record.frame->GetSize(true);
    return size;
}

std::string CCaptureCommandFrameProperty::GetName() const {
    static const char* const names[] = {"フレームのプロパティ変更", "フレーム 使用変更",     "フレーム X座標変更",
                                        "フレーム Y座標変更",       "フレーム ディレイ変更", "フレーム 表示後変更",
                                        "フレーム 名前変更",        "フレーム 座標変更"};
    return m_kind < std::size(names) ? names[m_kind] : "";
}
