/*
 * Changes page properties as one undoable step, and replaces text in page names on top of that.
 * Each record holds a page index and the values to set; applying a step exchanges them with the
 * page's own, so the same records serve execute, undo and redo. Inner commands for palette, group,
 * size, origin and palette mode run alongside in an order that Apply controls. Afterwards Apply
 * refreshes the whole view for a step of all properties, or one list column and the onion skin for
 * a single kind.
 */
#include "layers/CUndoRedoPageProperty.h"

#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/ReplaceText.h"
#include "engine/CImageEditor.h"
#include "engine/COnionskin.h"
#include "engine/COnionskinPageList.h"
#include "layers/CPageDestImageWnd.h"
#include "layers/CUndoRedoChangeDestPositionBase.h"
#include "layers/ILayerPanelNotify.h"
#include "palette/IPaletteListNotify.h"
#include "undo/IUndoRedoView.h"

// The index is kept in 16 bits, so it has to stay at or below 32767.
CUndoRedoPageProperty::CProperty::CProperty(int page) : index(int16_t(page)) {}
CUndoRedoPageProperty::CProperty::~CProperty() = default;

CUndoRedoPageProperty::CUndoRedoPageProperty(uint8_t kind, IUndoRedoView* view)
    : CUndoRedoPage(view), m_records(kind) {}

CUndoRedoPageProperty::~CUndoRedoPageProperty() = default;

std::string CUndoRedoPageProperty::GetName() const {
    static const char* const kNames[] = {
        "ページのプロパティ変更",      "ページフレーム 座標変更",  "ページ名変更",
        "ページフレーム 使用変更",     "ページフレーム X座標変更", "ページフレーム Y座標変更",
        "ページフレーム ディレイ変更", "ページフレーム 透過変更",  "ページフレーム 表示後変更",
    };
    // The table is indexed by kind, so its order must follow the kind values; a kind past its end
    // gives an empty name.
    return GetKind() < std::size(kNames) ? kNames[GetKind()] : "";
}

int CUndoRedoPageProperty::ColumnOfKind(uint8_t kind) {
    // The page list's columns: name 2, use 7, X 8, Y 9, delay 10, transparent 11, after display 12.
    static constexpr int kColumns[] = {-1, -1, 2, 7, 8, 9, 10, 11, 12};
    // Kinds 0 and 1 stand for no single column and give -1, as does a kind past the table. Kind 4,
    // the X position, gives 8.
    return kind < std::size(kColumns) ? kColumns[kind] : -1;
}

void CUndoRedoPageProperty::EnsureFixedPaletteCommand(std::unique_ptr<CUndoRedoCommand> toggle) {
    // The first command wins; a later one is destroyed with the argument.
    if (!m_fixedPalette) m_fixedPalette = std::move(toggle);
}

void CUndoRedoPageProperty::EnsureOriginCommand(std::unique_ptr<CUndoRedoCommand> origin) {
    if (!m_origin) m_origin = std::move(origin);
}

void CUndoRedoPageProperty::EnsureOriginCommand(int mode) {
    if (m_origin) return;
    auto origin = std::make_unique<CUndoRedoChangeDestPositionBase>(mode, GetView());
    // Apply does the refreshing for the whole step.
    origin->SetRefresh(false);
    m_origin = std::move(origin);
}

CommandChanges CUndoRedoPageProperty::GetChanges() const {
    CommandChanges changes = CUndoRedoPage::GetChanges();
    // Reflects the latest Apply, which sets the flag from the inner commands that are still held.
    changes.palettes = m_palettesChanged;
    return changes;
}

bool CUndoRedoPageProperty::Execute() {
    // Asked twice: before Apply to skip an empty step, and after it because Apply may have dropped
    // the toggle or origin command. The records themselves stay.
    auto nothing = [this] { return GetPropertyCount() == 0 && !m_fixedPalette && !m_origin; };
    if (!nothing()) Apply(0);
    // An inner command that changed nothing is dropped by Apply; a step holding
    // nothing else must not be recorded.
    if (nothing()) {
        LastError() = "変更はありません。";
        return false;
    }
    return true;
}

// Exchanges one field between page and record. With a page named A and a record holding B, the
// page becomes B and the record A, so calling it again restores the page.
void CUndoRedoPageProperty::SwapField(CProperty& record, CPage& page, uint8_t kind) {
    CPageFrame& frame = page.GetFrame();
    switch (kind) {
    case kName: {
        const std::string old = page.GetName();
        page.SetName(record.name);
        record.name = old;
        break;
    }
    case kUse: {
        const uint8_t old = frame.GetUse();
        frame.SetUse(record.frame.GetUse());
        record.frame.SetUse(old);
        break;
    }
    case kDestX: std::swap(frame.GetDestX(), record.frame.GetDestX()); break;
    case kDestY: std::swap(frame.GetDestY(), record.frame.GetDestY()); break;
    // The position as a whole is X and Y swapped in turn.
    case kDest:
        SwapField(record, page, kDestX);
        SwapField(record, page, kDestY);
        break;
    case kDelay: frame.SwapDelayWith(record.frame); break;
    case kTransparent: frame.SwapTransparentWith(record.frame); break;
    case kAfterMode: frame.SwapAfterModeWith(record.frame); break;
    default: break;
    }
}

// An inner command that fails its first run is dropped.
void CUndoRedoPageProperty::Run(std::unique_ptr<CUndoRedoCommand>& command, int mode) {
    if (!command) return;
    if (mode == 0) {
        if (!command->Execute()) command.reset();
    } else if (mode == 1) {
        command->Undo();
    } else {
        command->Redo();
    }
}

void CUndoRedoPageProperty::Apply(int mode) {
    if (!GetView()) return;
    CRuvo2Data& data = GetData();
    // The shown pages are collected before any change, so that RefreshOnionSkin can compare them
    // with those shown afterwards.
    COnionskinPageList onionPages;
    if (COnionskin* onionskin = GetImageEditor() ? GetImageEditor()->GetOnionskin() : nullptr)
        onionskin->CollectPages(onionPages);
    // The mode toggle comes first on the way there and last on the way back:
    // the pages' palettes need the per-page mode to be on.
    if (mode != 1) Run(m_fixedPalette, mode);
    Run(m_origin, mode);
    // Read after Run, since a toggle that failed is null by now.
    m_palettesChanged = m_fixedPalette != nullptr;
    bool sized = false;
    for (auto& record : m_records.Records()) {
        // A record whose page index is out of range is passed over, on undo as well.
        if (record->index < 0 || record->index >= data.GetPageCount()) continue;
        CPage& page = *data.GetPage(record->index);
        // A step of one kind swaps just that field; palette, group and resize commands run only in
        // a step of all properties.
        if (GetKind() != kAll) {
            SwapField(*record, page, GetKind());
            continue;
        }
        for (uint8_t kind : {kName, kUse, kDestX, kDestY, kDelay, kTransparent, kAfterMode})
            SwapField(*record, page, kind);
        Run(record->palette, mode);
        Run(record->group, mode);
        Run(record->resize, mode);
        // A command still held after Run took effect, so the pointers themselves serve as flags.
        m_palettesChanged = m_palettesChanged || record->palette;
        sized = sized || record->resize;
    }
    if (mode == 1) Run(m_fixedPalette, mode);
    const uint8_t kind = GetKind();
    // The frame bounds depend on the use flag, the positions and the origin; a change of name,
    // delay, transparency or after mode leaves them alone.
    const bool destsChanged =
        m_origin || kind == kAll || kind == kDest || kind == kUse || kind == kDestX || kind == kDestY;
    if (destsChanged) data.ComputeFrameBounds();
    if (kind == kAll) {
        // Rebinds the engine, rebuilds a page onion skin and refreshes the destination window;
        // the window fits once the engine has taken a changed page size.
        RefreshAfterPageChange(sized, false);
        if (sized && GetImageEditor()) GetImageEditor()->FitWindowToPageSize();
        // The edit page may show another palette now: tabs, combos, caption and colour fields follow.
        if (m_palettesChanged && GetView()) GetPaletteListNotify().OnEditPaletteChanged(*GetView(), true);
        return;
    }
    // With a single record the redraw names its row; otherwise -1 is passed.
    const int row = GetPropertyCount() == 1 ? m_records.GetProperty(0).index : -1;
    // Both coordinates changed, so no single column is named. The row is the last record's, or -1
    // when the step holds just an origin command.
    if (kind == kDest)
        Panel().RedrawPageColumn(*GetView(), -1,
                                 GetPropertyCount() ? m_records.GetProperty(GetPropertyCount() - 1).index : -1);
    else
        Panel().RedrawPageColumn(*GetView(), ColumnOfKind(kind), row);
    RefreshOnionSkin(onionPages, true, m_palettesChanged);
    if (destsChanged) RefreshPageDestWindow(GetView());
}

// Does nothing outside page mode. Otherwise it rebuilds if the set of shown pages differs from the
// one before the change, or if a palette changed, which can alter the picture with the same pages.
void CUndoRedoPageProperty::RefreshOnionSkin(const COnionskinPageList& before, bool redraw, bool paletteChanged) const {
    COnionskin* onionskin = GetImageEditor() ? GetImageEditor()->GetOnionskin() : nullptr;
    if (!onionskin || !onionskin->IsPageMode()) return;
    COnionskinPageList after;
    onionskin->CollectPages(after);
    if (paletteChanged || after.Differs(before)) onionskin->Rebuild(redraw);
}

int64_t CUndoRedoPageProperty::GetSize(bool recompute) {
    // The cached total is reused unless a recount is asked for; 0 means not yet computed.
    if (!recompute && m_records.m_size) return m_records.m_size;
    int64_t size = int64_t(sizeof(*this)) + 8 * int64_t(GetPropertyCount());
    for (auto& record : m_records.Records()) {
        size += int64_t(sizeof(CProperty)) + int64_t(record->name.size());
        for (auto* inner : {&record->palette, &record->group, &record->resize})
            if (*inner) size += (*inner)->GetSize(recompute);
    }
    if (m_fixedPalette) size += m_fixedPalette->GetSize(recompute);
    if (m_origin) size += m_origin->GetSize(recompute);
    m_records.m_size = size;
    return size;
}

// ---- Name replacement ----

CUndoRedoPageReplaceName::CUndoRedoPageReplaceName(IUndoRedoView* view) : CUndoRedoPage(view) {}
CUndoRedoPageReplaceName::~CUndoRedoPageReplaceName() = default;

bool CUndoRedoPageReplaceName::Execute() {
    std::string search, replace;
    IReplaceTextRequest* request = GetReplaceTextRequest();
    // With no request handler, or when the request is turned down, the command fails with an empty
    // message.
    if (!request || !request->RequestReplaceText(GetName(), search, replace)) {
        LastError().clear();
        return false;
    }
    m_inner = std::make_unique<CUndoRedoPageProperty>(CUndoRedoPageProperty::kName, GetView());
    std::vector<unsigned> targets;
    GetTargetPageIndices(targets);
    for (unsigned index : targets) {
        const std::string& name = GetData().GetPage(int(index))->GetName();
        std::string replaced = ReplaceAllText(name, search, replace);
        // Only names that really change get a record, so undo touches no other page.
        if (replaced == name) continue;
        auto record = std::make_unique<CUndoRedoPageProperty::CProperty>(int(index));
        // The record carries the new name; the swap in the inner command puts it on the page and
        // keeps the old one for undo.
        record->name = std::move(replaced);
        m_inner->AddProperty(std::move(record));
    }
    if (m_inner->GetPropertyCount() == 0) {
        LastError() = "名前は変更されませんでした。";
        return false;
    }
    // The inner command does the renaming and the list refresh, and its result becomes this
    // command's result.
    return m_inner->Execute();
}

void CUndoRedoPageReplaceName::Undo() {
    if (m_inner) m_inner->Undo();
}

void CUndoRedoPageReplaceName::Redo() {
    if (m_inner) m_inner->Redo();
}

int64_t CUndoRedoPageReplaceName::GetSize(bool recompute) {
    return int64_t(sizeof(*this)) + (m_inner ? m_inner->GetSize(recompute) : 0);
}
