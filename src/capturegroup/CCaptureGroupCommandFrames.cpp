/*
 * Edits the frames of the current sequence in steps that can be undone. Positions are kept as
 * indexes, so undo and redo have to run in their exact order for an index to meet the same frame.
 * Add builds its frame anew at each Redo, cut and paste lean on an inner remove command, and
 * property changes swap values between frames and records.
 */
#include "capturegroup/CCaptureGroupCommandFrames.h"

#include <iterator>
#include <stdexcept>
#include <utility>

#include "capture/CaptureArrays.h"
#include "capture/CaptureCommandHelpers.h"
#include "capturegroup/CCaptureGroupFrame.h"
#include "capturegroup/CCaptureGroupSequenceData.h"
#include "capturegroup/CaptureGroupClipboard.h"
#include "capturegroup/ICaptureGroupHost.h"

// ---- Add ----

bool CCaptureGroupCommandFrameAdd::Execute() {
    CBaseDataPtrArray* frames = GetTargetArray();
    if (!frames) return false;
    const auto* current = static_cast<const CCaptureGroupFrame*>(frames->GetCurrentElement());
    // Frames without a current one also take this branch, and the new frame then goes to the
    // front.
    if (frames->GetSize() == 0 || !current) {
        m_index = 0;
        m_groupIndex = 0;
    } else {
        m_index = frames->GetCurrentIndex() + 1;
        // With frame 4 current and showing group 2, the new frame goes to index 5 and shows group
        // 3.
        m_groupIndex = current->m_groupIndex + 1;
    }
    Redo();
    return true;
}

void CCaptureGroupCommandFrameAdd::Redo() {
    CBaseDataPtrArray* frames = GetTargetArray();
    // An index equal to the size is allowed, as the frame may go at the end; Undo needs a frame to
    // be there and so refuses it.
    if (!frames || m_index > frames->GetSize()) throw std::out_of_range("the frame's place is gone");
    // Built from the two stored indexes each time, so the command keeps no frame between Undo and
    // Redo.
    auto* frame = new CCaptureGroupFrame;
    frame->m_groupIndex = m_groupIndex;
    frames->DeselectAll();
    frames->ClearCurrent();
    frames->InsertElement(m_index, frame, false, false);
    SelectOnly(*frames, m_index, false);
    UpdateViews(0);
}

void CCaptureGroupCommandFrameAdd::Undo() {
    CBaseDataPtrArray* frames = GetTargetArray();
    if (!frames || m_index >= frames->GetSize()) throw std::out_of_range("the added frame is gone");
    frames->DeselectAll();
    frames->RemoveElement(m_index, true);
    UpdateViews(0);
}

// ---- Remove, cut ----

int64_t CCaptureGroupCommandFrameRemove::GetSize() const {
    return sizeof(*this) + GetSelectionSize() + int64_t(m_support.GetRemoved().size() * sizeof(CCaptureGroupFrame));
}

bool CCaptureGroupCommandFrameCut::Execute() {
    m_remove = std::make_unique<CCaptureGroupCommandFrameRemove>();
    return m_remove->Execute();
}

// ---- Paste ----

CCaptureGroupCommandFramePaste::CCaptureGroupCommandFramePaste() = default;
CCaptureGroupCommandFramePaste::~CCaptureGroupCommandFramePaste() = default;

bool CCaptureGroupCommandFramePaste::Execute() {
    CBaseDataPtrArray* frames = GetTargetArray();
    if (!frames) return false;
    CCaptureGroupSequenceData received;
    if (!ReadCaptureGroupFramesFromClipboard(received)) return false;
    // The frames leave received one by one, so it no longer owns them when it is destroyed at the
    // end of this method.
    std::vector<std::unique_ptr<CBaseData>> pasted;
    while (received.GetFrameCount() > 0) pasted.emplace_back(received.GetFrames().RemoveElement(0, false));
    InsertPasted(*frames, pasted);
    SaveSelection();
    UpdateViews(0);
    return true;
}

void CCaptureGroupCommandFramePaste::Undo() {
    // The first Undo restores the selection saved after the paste and removes those frames with a
    // command of its own; from then on that command holds them, and later undos and redos only
    // turn it back and forth.
    if (!m_remove) {
        RestoreSelection(true);
        m_remove = std::make_unique<CCaptureGroupCommandFrameRemove>();
        // Keeps the inner command quiet, as UpdateViews below refreshes once.
        m_remove->SetUpdateViews(false);
        m_remove->Execute();
    } else {
        m_remove->Redo();
    }
    UpdateViews(0);
}

void CCaptureGroupCommandFramePaste::Redo() {
    if (m_remove) m_remove->Undo();
    UpdateViews(0);
}

int64_t CCaptureGroupCommandFramePaste::GetSize() const {
    return sizeof(*this) + GetSelectionSize() + (m_remove ? m_remove->GetSize() : 0);
}

// ---- Property ----

CCaptureGroupCommandFrameProperty::CCaptureGroupCommandFrameProperty(uint8_t kind) : m_kind(kind) {}
// Defined here because destroying the records needs the complete CCaptureGroupFrame, which the
// header only declares.
CCaptureGroupCommandFrameProperty::~CCaptureGroupCommandFrameProperty() = default;

void CCaptureGroupCommandFrameProperty::AddRecord(int index, std::unique_ptr<CCaptureGroupFrame> values) {
    m_records.push_back({index, std::move(values)});
}

bool CCaptureGroupCommandFrameProperty::Execute() {
    if (m_records.empty()) {
        CaptureErrorText() = "変更はありません。";
        return false;
    }
    // Checked here since Exchange throws without a sequence.
    if (!GetTargetArray()) return false;
    Exchange();
    return true;
}

namespace {

// Kind 0 swaps all the values listed, 1 to 6 a single one and 7 both coordinates. The numbers also
// index kNames in GetName, so the two must stay in step. A second swap with the same record
// restores the frame.
void ExchangeFrameValues(int kind, CCaptureGroupFrame& frame, CCaptureGroupFrame& record) {
    switch (kind) {
    case 0:
        std::swap(frame.m_use, record.m_use);
        std::swap(frame.m_groupIndex, record.m_groupIndex);
        std::swap(frame.m_x, record.m_x);
        std::swap(frame.m_y, record.m_y);
        frame.SwapDelayWith(record);
        frame.SwapAfterModeWith(record);
        return;
    case 1: return std::swap(frame.m_use, record.m_use);
    case 2: return std::swap(frame.m_groupIndex, record.m_groupIndex);
    case 3: return std::swap(frame.m_x, record.m_x);
    case 4: return std::swap(frame.m_y, record.m_y);
    case 5: return frame.SwapDelayWith(record);
    case 6: return frame.SwapAfterModeWith(record);
    case 7:
        std::swap(frame.m_x, record.m_x);
        std::swap(frame.m_y, record.m_y);
        return;
    default: return;
    }
}

}  // namespace

void CCaptureGroupCommandFrameProperty::Exchange() {
    CBaseDataPtrArray* frames = GetTargetArray();
    if (!frames) throw std::out_of_range("no sequence data");
    for (CProperty& record : m_records) {
        if (record.index < 0 || record.index >= frames->GetSize()) throw std::out_of_range("a changed frame is gone");
        ExchangeFrameValues(m_kind, static_cast<CCaptureGroupFrame&>(*frames->GetAt(record.index)), *record.frame);
    }
    if (CCaptureGroupSequenceData* data = GetSequenceData()) data->MarkBoundsDirty();
    // The number of frames is unchanged, so the lists are redrawn directly rather than through
    // UpdateViews.
    if (ICaptureGroupHost* host = GetCaptureGroupHost()) {
        host->RedrawLists();
        host->RedrawDestination();
        host->UpdateSequenceSummary();
    }
}

int64_t CCaptureGroupCommandFrameProperty::GetSize() const {
    return sizeof(*this) + int64_t(m_records.size()) * int64_t(sizeof(CProperty) + sizeof(CCaptureGroupFrame));
}

std::string CCaptureGroupCommandFrameProperty::GetName() const {
    static const char* const kNames[] = {
        "フレームのプロパティ変更", "フレーム 使用変更",     "フレーム 使用グループ変更", "フレーム X座標変更",
        "フレーム Y座標変更",       "フレーム ディレイ変更", "フレーム 表示後変更",       "フレーム 座標変更",
    };
    // A kind above 7 gives an empty name instead of reading past the table.
    return m_kind < std::size(kNames) ? kNames[m_kind] : std::string();
}
