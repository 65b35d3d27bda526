/*
 * Runs, undoes and redoes edits to the parts of one frame, found by remembered pattern and frame
 * indices. Remove, drag and replicate select that frame and pass themselves to a support object;
 * cut wraps a remove. Paste may first have to create a pattern and a frame, and its first undo
 * builds the remove that later undos and redos replay. Property changes swap values between
 * records and parts without touching the selection, then resolve the links that the swap affected.
 */
#include "capture/CCaptureCommandParts.h"

#include <utility>

#include "capture/CCaptureCommandFrames.h"
#include "capture/CCaptureCommandPatterns.h"
#include "capture/CCaptureData.h"
#include "capture/CaptureClipboard.h"
#include "capture/CaptureCommandHelpers.h"
#include "capture/ICaptureHost.h"

// ---- remove and cut ----

void CCaptureCommandPartRemove::Undo() {
    SelectTargetFrame();
    m_support.Undo(*this);
}

void CCaptureCommandPartRemove::Redo() {
    SelectTargetFrame();
    m_support.Redo(*this);
}

int64_t CCaptureCommandPartRemove::GetSize() const {
    int64_t size = sizeof(*this) + GetSelectionSize();
    // Removed parts are charged to the command that holds them; empty entries are skipped.
    for (const auto& part : m_support.GetRemoved())
        if (part) size += static_cast<const CCapturePart&>(*part).GetSize(true);
    return size;
}

void CCaptureCommandPartRemove::UpdateViews(uint8_t kind) {
    // The whole remembered pattern is relinked, not just the frame, and before the base call
    // refreshes bounds and windows.
    if (kind == 2) RelinkParts(TargetPattern());
    CCaptureCommandPart::UpdateViews(kind);
}

bool CCaptureCommandPartCut::Execute() {
    // Built at the run, so it takes the pattern and frame current now. Undo and Redo rely on it
    // existing, which a successful Execute ensures.
    m_remove = std::make_unique<CCaptureCommandPartRemove>();
    return m_remove->Execute();
}

int64_t CCaptureCommandPartCut::GetSize() const { return sizeof(*this) + (m_remove ? m_remove->GetSize() : 0); }

// ---- drag and replicate ----

void CCaptureCommandPartDrag::Undo() {
    SelectTargetFrame();
    m_support.Undo(*this);
}

void CCaptureCommandPartDrag::Redo() {
    SelectTargetFrame();
    m_support.Redo(*this);
}

void CCaptureCommandPartReplicate::Undo() {
    SelectTargetFrame();
    m_support.Undo(*this);
}

void CCaptureCommandPartReplicate::Redo() {
    SelectTargetFrame();
    m_support.Redo(*this);
}

// ---- paste ----

CCaptureCommandPartPaste::CCaptureCommandPartPaste() = default;
// Defined here, where CCaptureCommandPatternAdd is complete and can be deleted.
CCaptureCommandPartPaste::~CCaptureCommandPartPaste() = default;

bool CCaptureCommandPartPaste::Execute() {
    CCaptureData* data = GetCurrentCaptureData();
    if (!data) return false;
    if (data->GetPatternCount() > 0) {
        const CCapturePattern* pattern = data->GetCurrentPattern();
        // Refuses when there are patterns but none is current, or frames but none is current. A
        // pattern without frames passes, because a frame is made for it below.
        if (!pattern || (pattern->GetFrameCount() > 0 && pattern->GetFrames().GetCurrentIndex() < 0)) return false;
    }
    std::vector<std::unique_ptr<CBaseData>> parts;
    // The parts are read and bound before anything is added, so a refusal leaves the document
    // unchanged.
    if (!ReadPastedCaptureElements(CaptureElementKind::part, parts)) return false;
    CaptureViewCache cache;
    for (const auto& part : parts) BindPastedPart(static_cast<CCapturePart&>(*part), cache);
    if (data->GetPatternCount() == 0) {
        m_add = std::make_unique<CCaptureCommandPatternAdd>();
        m_add->SetUpdateViews(false);
        m_add->Execute();
    }
    // Both indices are taken again here: those from the constructor may be -1, as the pattern or
    // frame may only just have been created.
    m_patternIndex = data->GetPatterns().GetCurrentIndex();
    CCapturePattern& pattern = *data->GetCurrentPattern();
    if (pattern.GetFrameCount() == 0) {
        pattern.GetFrames().InsertElement(0, new CCaptureFrame, true, true);
        pattern.SelectFrame(0, false);
        // Tells the first undo to remove the whole frame instead of only the pasted parts.
        m_frameCreated = true;
    }
    m_frameIndex = pattern.GetFrames().GetCurrentIndex();
    InsertPasted(pattern.GetFrame(m_frameIndex)->GetParts(), parts);
    // Records the selection after the insertion, which the first undo restores when only parts are
    // to be removed.
    SaveSelection();
    UpdateViews(0);
    return true;
}

void CCaptureCommandPartPaste::Undo() {
    if (!m_remove) {
        SelectTargetFrame();
        // A frame made by the paste goes as a whole and takes its parts along, so the part
        // selection is not needed; SelectTargetFrame has just made that frame current. Otherwise
        // the saved selection names the parts to remove.
        if (m_frameCreated) {
            auto remove = std::make_unique<CCaptureCommandFrameRemove>();
            remove->SetUpdateViews(false);
            remove->Execute();
            // The local keeps the concrete type until here because SetUpdateViews is not a member
            // of CCaptureCommand, the type m_remove points to.
            m_remove = std::move(remove);
        } else {
            RestoreSelection(true);
            auto remove = std::make_unique<CCaptureCommandPartRemove>();
            remove->SetUpdateViews(false);
            remove->Execute();
            m_remove = std::move(remove);
        }
    } else {
        // After a redo of the paste the remove stands undone, so redoing it takes the same
        // elements out again.
        m_remove->Redo();
    }
    // The pattern goes last, as it held what the remove has just taken out.
    if (m_add) m_add->Undo();
    UpdateViews(0);
}

void CCaptureCommandPartPaste::Redo() {
    // The pattern comes back first, since the remove looks up its target by index.
    if (m_add) m_add->Redo();
    if (m_remove) m_remove->Undo();
    // Needed here because the nested remove relinks in its UpdateViews, which was switched off.
    RelinkParts(TargetPattern());
    UpdateViews(0);
}

int64_t CCaptureCommandPartPaste::GetSize() const {
    return sizeof(*this) + GetSelectionSize() + (m_add ? m_add->GetSize() : 0) + (m_remove ? m_remove->GetSize() : 0);
}

// ---- property ----

void CCaptureCommandPartProperty::AddRecord(int partIndex, int frameIndex, std::unique_ptr<CCapturePart> values) {
    m_records.push_back({partIndex, frameIndex, std::move(values)});
}

bool CCaptureCommandPartProperty::Execute() {
    if (m_records.empty()) {
        CaptureErrorText() = "変更はありません。";
        return false;
    }
    // Refuses silently, as no error text is set.
    if (!TargetPattern()) return false;
    Exchange();
    return true;
}

void CCaptureCommandPartProperty::Exchange() {
    for (CProperty& record : m_records) {
        // A frame index of -1 falls back to the remembered frame; a record whose frame or part no
        // longer exists is skipped.
        CCaptureFrame* frame = TargetFrame(record.frameIndex);
        if (frame && record.partIndex >= 0 && record.partIndex < frame->GetPartCount())
            ExchangeValues(*frame->GetPart(record.partIndex), *record.part);
    }
    // The bounds update is skipped too: the frame command that holds this one does both after its
    // own exchange.
    if (!m_updateViews) return;
    UpdateTargetBounds();
    if (ICaptureHost* host = GetCaptureHost()) host->ShowCapturePropertyChange(CaptureListKind::part);
}

void CCaptureCommandPartProperty::ExchangeValues(CCapturePart& part, CCapturePart& record) const {
    enum Links { kPage = 1, kLayer = 2, kPalette = 4 };
    int links = 0;
    switch (m_kind) {
    // All attributes change places through a temporary, which must copy the part before the record
    // overwrites it.
    case 0: {
        CCapturePart old;
        old.CopyAttributes(part);
        part.CopyAttributes(record);
        record.CopyAttributes(old);
        links = kPage | kLayer | kPalette;
        break;
    }
    case 1:
    case 2:
    // The whole destination is swapped even when one coordinate changes, so the record must carry
    // the other one unchanged. To move a part from (10, 20) to x 15, it holds (15, 20); a y left
    // at 0 would move the part to the top.
    case 17: std::swap(part.m_dest, record.m_dest); break;
    case 3: {
        // Saved first, because the setter overwrites the value the record is to receive. The
        // setters take a different flag for the live part and the record, so a plain swap would
        // not do.
        const uint8_t old = part.m_visibleLayer;
        part.SetVisibleLayer(record.m_visibleLayer, true);
        record.SetVisibleLayer(old, false);
        break;
    }
    case 4: {
        const uint8_t old = part.m_transparent;
        part.SetTransparent(record.m_transparent, true);
        record.SetTransparent(old, false);
        break;
    }
    case 5: std::swap(part.m_invert, record.m_invert); break;
    case 6: std::swap(part.m_rotate, record.m_rotate); break;
    case 7: std::swap(part.m_bondMode, record.m_bondMode); break;
    case 8: std::swap(part.m_alpha, record.m_alpha); break;
    case 9:
        // View and path change together, and all three links must then be resolved against the new
        // source.
        std::swap(part.m_view, record.m_view);
        std::swap(part.m_path, record.m_path);
        links = kPage | kLayer | kPalette;
        break;
    case 10: std::swap(part.m_pageLink, record.m_pageLink), links = kPage; break;
    case 11: std::swap(part.m_layerLink, record.m_layerLink), links = kLayer; break;
    case 12:
    case 13:
    case 14:
    case 15:
    // As with the destination, the full source rectangle is swapped, so a record for one side must
    // hold the other values unchanged.
    case 18: std::swap(part.m_srcRect, record.m_srcRect); break;
    case 16: std::swap(part.m_paletteLink, record.m_paletteLink), links = kPalette; break;
    default: break;
    }
    // Runs after the swap so that the new link values are used. Only the live part is resolved;
    // the record's values get their turn when the next exchange puts them into the part.
    if (links & kPage) part.ResolvePageLink();
    if (links & kLayer) part.ResolveLayerLink();
    if (links & kPalette) part.ResolvePaletteLink();
}

int64_t CCaptureCommandPartProperty::GetSize() const {
    int64_t size = sizeof(*this);
    for (const CProperty& record : m_records) size += sizeof(CProperty) + record.part->GetSize(true);
    return size;
}

std::string CCaptureCommandPartProperty::GetName() const {
    static const char* const names[] = {
        "パーツのプロパティ変更", "パーツ 先X座標変更",   "パーツ 先Y座標変更",  "パーツ 可視/編集レイヤ変更",
        "パーツ 透過変更",        "パーツ 反転変更",      "パーツ 回転変更",     "パーツ 合成方法変更",
        "パーツ 不透明度変更",    "パーツ 元データ変更",  "パーツ 元ページ変更", "パーツ 元レイヤ変更",
        "パーツ 元X座標変更",     "パーツ 元Y座標変更",   "パーツ 横幅変更",     "パーツ 縦幅変更",
        "パーツ パレット変更",    "パーツ 先X,Y座標変更", "パーツ 元座標変更"};
    // The order must match the kinds in ExchangeValues; 18 is the last with a name, and beyond it
    // the name is empty.
    return m_kind < std::size(names) ? names[m_kind] : "";
}
