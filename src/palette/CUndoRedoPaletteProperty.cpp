/*
 * Changes palette names, delays and grouping by exchanging values between records and palettes.
 * Records are added first, through AddChangedRecord or AddProperty, and Execute then applies them;
 * after each run a record holds what the palette had before, which is what the next undo or redo
 * needs. The name replacement asks for its texts, builds such records for the target palettes and
 * leaves undo and redo to that inner command.
 */
#include "palette/CUndoRedoPaletteProperty.h"

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/ReplaceText.h"
#include "palette/CUndoRedoPaletteList.h"
#include "palette/IPaletteListNotify.h"
#include "undo/IUndoRedoView.h"

CUndoRedoPaletteProperty::CProperty::CProperty(int palette) : index(int16_t(palette)) {}
CUndoRedoPaletteProperty::CProperty::~CProperty() = default;

CUndoRedoPaletteProperty::CUndoRedoPaletteProperty(uint8_t kind, IUndoRedoView* view)
    : CUndoRedoPalette(view), m_records(kind) {}

CUndoRedoPaletteProperty::~CUndoRedoPaletteProperty() = default;

std::string CUndoRedoPaletteProperty::GetName() const {
    switch (GetKind()) {
    case kAll: return "パレットのプロパティ変更";
    case kName: return "パレット名変更";
    case kDelay: return "パレットフレーム ディレイ変更";
    default: return {};
    }
}

// The whole frame is stored, but the comparison looks at name, grouped flag and raw delay alone.
// An index outside the list also gives false. Nothing is changed in the palette until Execute.
bool CUndoRedoPaletteProperty::AddChangedRecord(int index, const CRuvo2Palette& copy) {
    const CBaseDataPtrArray& palettes = GetPaletteArray();
    if (index < 0 || index >= palettes.GetSize()) return false;
    const auto* palette = static_cast<const CRuvo2Palette*>(palettes.GetAt(index));
    const bool groupChanged = palette->IsGrouped() != copy.IsGrouped();
    if (palette->GetName() == copy.GetName() && !groupChanged &&
        palette->GetFrame().GetDelayRaw() == copy.GetFrame().GetDelayRaw())
        return false;
    auto record = std::make_unique<CProperty>(index);
    record->name = copy.GetName();
    record->frame = copy.GetFrame();
    if (groupChanged) {
        auto group = std::make_unique<CUndoRedoPaletteGroup>(index, copy.IsGrouped(), GetView());
        // Refresh updates the panel once after the records have run, so the grouping must not do
        // it for each palette.
        group->SetRefresh(false);
        record->group = std::move(group);
    }
    AddProperty(std::move(record));
    return true;
}

bool CUndoRedoPaletteProperty::Execute() {
    if (GetPropertyCount() == 0) {
        LastError() = "変更はありません。";
        return false;
    }
    Apply(0);
    return true;
}

// The exchange serves execute, undo and redo alike: with palette "A" and record "B", the first run
// leaves "B" and "A", and the next restores them. The mode matters only to the inner grouping. A
// palette may have only one record, since the records run forwards on undo too: with "B" and then
// "C" recorded for "A", undo would end at "B".
void CUndoRedoPaletteProperty::Apply(int mode) {
    CBaseDataPtrArray& palettes = GetPaletteArray();
    const uint8_t kind = GetKind();
    // An unknown kind must stop here, because the tests below exclude single kinds and would
    // otherwise let it change both name and delay.
    if (kind > kDelay) return;
    for (auto& record : m_records.Records()) {
        if (record->index < 0 || record->index >= palettes.GetSize()) continue;
        auto* palette = static_cast<CRuvo2Palette*>(palettes.GetAt(record->index));
        if (kind != kDelay) {
            std::string old = palette->GetName();
            palette->SetName(record->name);
            record->name = std::move(old);
        }
        if (kind != kName) {
            const int32_t old = palette->GetFrame().GetDelayRaw();
            palette->GetFrame().SetDelayRaw(record->frame.GetDelayRaw());
            record->frame.SetDelayRaw(old);
        }
        if (kind != kAll || !record->group) continue;
        if (mode == 0) {
            // A grouping that failed is dropped, so later undos and redos do not reverse something
            // that never happened.
            if (!record->group->Execute()) record->group.reset();
        } else if (mode == 1) {
            record->group->Undo();
        } else {
            record->group->Redo();
        }
    }
    Refresh();
}

// The palette-frame list hears of every palette change (the undo manager
// publishes it); the palette panel shows names in its combos, tabs and title.
void CUndoRedoPaletteProperty::Refresh() const {
    if (!GetView() || GetKind() == kDelay) return;
    RefreshPalettePanel(false);
}

int64_t CUndoRedoPaletteProperty::GetSize(bool recompute) {
    // A size of 0 means not yet computed. Otherwise the stored figure is returned, even if the
    // exchange has since put names of another length into the records; recompute counts again.
    if (!recompute && m_records.m_size) return m_records.m_size;
    int64_t size = int64_t(sizeof(*this)) + 8 * int64_t(GetPropertyCount());
    for (auto& record : m_records.Records()) {
        size += int64_t(sizeof(CProperty)) + int64_t(record->name.size());
        if (record->group) size += record->group->GetSize(recompute);
    }
    m_records.m_size = size;
    return size;
}

// ---- Name replacement ----

CUndoRedoPaletteReplaceName::CUndoRedoPaletteReplaceName(IUndoRedoView* view) : CUndoRedoPalette(view) {}
CUndoRedoPaletteReplaceName::~CUndoRedoPaletteReplaceName() = default;

bool CUndoRedoPaletteReplaceName::Execute() {
    std::string search, replace;
    IReplaceTextRequest* request = GetReplaceTextRequest();
    if (!request || !request->RequestReplaceText(GetName(), search, replace)) {
        // No dialog or a cancelled one is no error to report, so an older message is cleared.
        LastError().clear();
        return false;
    }
    m_inner = std::make_unique<CUndoRedoPaletteProperty>(CUndoRedoPaletteProperty::kName, GetView());
    std::vector<unsigned> targets;
    CollectTargetIndices(targets);
    const CBaseDataPtrArray& palettes = GetPaletteArray();
    for (unsigned index : targets) {
        const std::string& name = static_cast<const CRuvo2Palette*>(palettes.GetAt(int(index)))->GetName();
        std::string replaced = ReplaceAllText(name, search, replace);
        // Palettes whose name stays the same get no record, which is how a replacement without
        // effect is noticed below.
        if (replaced == name) continue;
        // The frame keeps its default values; that does no harm, as the kName kind never applies
        // the delay.
        auto record = std::make_unique<CUndoRedoPaletteProperty::CProperty>(int(index));
        record->name = std::move(replaced);
        m_inner->AddProperty(std::move(record));
    }
    if (m_inner->GetPropertyCount() == 0) {
        LastError() = "名前は変更されませんでした。";
        return false;
    }
    return m_inner->Execute();
}

void CUndoRedoPaletteReplaceName::Undo() {
    if (m_inner) m_inner->Undo();
}

void CUndoRedoPaletteReplaceName::Redo() {
    if (m_inner) m_inner->Redo();
}

int64_t CUndoRedoPaletteReplaceName::GetSize(bool recompute) {
    return int64_t(sizeof(*this)) + 64 + (m_inner ? m_inner->GetSize(recompute) : 0);
}

// Writes directly and records nothing for undo. A dialog can edit a copy of a palette this way and
// pass it to AddChangedRecord, which finds the differences.
void CopyPaletteProperties(CRuvo2Palette& to, const CRuvo2Palette& from) {
    to.SetName(from.GetName());
    to.SetGrouped(from.IsGrouped());
    to.GetFrame() = from.GetFrame();
}
