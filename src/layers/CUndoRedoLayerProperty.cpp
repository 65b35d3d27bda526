/*
 * Swaps stored attribute values with those of layers on the edit page, so the same routine serves
 * execute, undo and redo. Apply walks the records and SwapField trades the fields, after which a
 * record holds what its layer had before. Doing and undoing must therefore alternate, since a
 * second run in the same direction would put the former values back. The name replacement collects
 * new names into such a command and passes its undo and redo on to it.
 */
#include "layers/CUndoRedoLayerProperty.h"

#include "core/CPage.h"
#include "layers/CUndoRedoLayerEdit.h"
#include "layers/CUndoRedoLayerList.h"
#include "layers/ILayerPanelNotify.h"
#include "undo/IUndoRedoView.h"

namespace {

constexpr const char* kNoChange = "名前は変更されませんでした。";

}  // namespace

CUndoRedoLayerProperty::CProperty::CProperty(int layer) : index(int16_t(layer)) {}
CUndoRedoLayerProperty::CProperty::~CProperty() = default;

CUndoRedoLayerProperty::CUndoRedoLayerProperty(uint8_t kind, IUndoRedoView* view)
    : CUndoRedoLayer(view), m_records(kind) {}

CUndoRedoLayerProperty::~CUndoRedoLayerProperty() = default;

std::string CUndoRedoLayerProperty::GetName() const {
    switch (GetKind()) {
    case kAll: return "レイヤのプロパティ変更";
    case kName: return "レイヤ名変更";
    case kUse: return "レイヤフレーム 使用変更";
    case kDelay: return "レイヤフレーム ディレイ変更";
    case kTransparent: return "レイヤフレーム 透過変更";
    case kAfterMode: return "レイヤフレーム 表示後変更";
    default: return {};
    }
}

// The table is indexed by kind, so its order must follow the Kind enum: kDelay is 3 and gives
// column 6. A kind past the end gives -1, as kAll does.
int CUndoRedoLayerProperty::ColumnOfKind(uint8_t kind) {
    static constexpr int kColumns[] = {-1, 2, 5, 6, 7, 8};
    return kind < std::size(kColumns) ? kColumns[kind] : -1;
}

bool CUndoRedoLayerProperty::Execute() {
    if (GetPropertyCount() == 0) {
        LastError() = "変更はありません。";
        return false;
    }
    Apply(0);
    return true;
}

// Both sides are written, which makes the exchange its own inverse: with "A" on the layer and "B"
// in the record, one call leaves "B" on the layer and "A" in the record, and the next call
// restores both.
void CUndoRedoLayerProperty::SwapField(CProperty& record, CLayer& layer, uint8_t kind) const {
    CLayerFrame& frame = layer.GetFrame();
    switch (kind) {
    case kName: {
        const std::string old = layer.GetName();
        layer.SetName(record.name);
        record.name = old;
        break;
    }
    case kUse: {
        const uint8_t old = frame.GetUse();
        frame.SetUse(record.frame.GetUse());
        record.frame.SetUse(old);
        break;
    }
    case kDelay: frame.SwapDelayWith(record.frame); break;
    case kTransparent: frame.SwapTransparentWith(record.frame); break;
    case kAfterMode: frame.SwapAfterModeWith(record.frame); break;
    default: break;
    }
}

void CUndoRedoLayerProperty::Apply(int mode) {
    CPage* page = GetEditPage();
    if (!page) return;
    for (auto& record : m_records.Records()) {
        // An index outside the page's present layers yields null, and that record is skipped while
        // the others still run.
        CLayer* layer =
            record->index >= 0 && record->index < page->GetLayerCount() ? page->GetLayer(record->index) : nullptr;
        if (!layer) continue;
        if (GetKind() != kAll) {
            SwapField(*record, *layer, GetKind());
            continue;
        }
        // The loop relies on the single-field kinds being consecutive from kName to kAfterMode; a
        // kind added outside that range would be left out here.
        for (uint8_t kind = kName; kind <= kAfterMode; ++kind) SwapField(*record, *layer, kind);
        if (mode == 0) {
            // Group runs before lock on execute and redo, and undo takes them in reverse. An inner
            // command that fails is dropped, so later undo and redo do not touch a change that was
            // not made.
            if (record->group && !record->group->Execute()) record->group.reset();
            if (record->lock && !record->lock->Execute()) record->lock.reset();
        } else if (mode == 1) {
            if (record->lock) record->lock->Undo();
            if (record->group) record->group->Undo();
        } else {
            if (record->group) record->group->Redo();
            if (record->lock) record->lock->Redo();
        }
    }
    Refresh();
}

void CUndoRedoLayerProperty::Refresh() const {
    if (!GetView()) return;
    if (GetKind() == kAll) {
        RefreshAfterLayerChange(false);
        return;
    }
    // A single record names its own row to redraw; several records pass -1 in place of one row.
    const int row = GetPropertyCount() == 1 ? m_records.GetProperty(0).index : -1;
    Panel().RedrawLayerColumn(*GetView(), ColumnOfKind(GetKind()), row);
}

int64_t CUndoRedoLayerProperty::GetSize(bool recompute) {
    // A stored size of zero counts as not yet computed.
    if (!recompute && m_records.m_size) return m_records.m_size;
    int64_t size = int64_t(sizeof(*this)) + 8 * int64_t(GetPropertyCount());
    for (auto& record : m_records.Records()) {
        size += int64_t(sizeof(CProperty)) + int64_t(record->name.size());
        if (record->lock) size += record->lock->GetSize(recompute);
        if (record->group) size += record->group->GetSize(recompute);
    }
    m_records.m_size = size;
    return size;
}

// ---- Name replacement ----

CUndoRedoLayerReplaceName::CUndoRedoLayerReplaceName(IUndoRedoView* view) : CUndoRedoLayer(view) {}
CUndoRedoLayerReplaceName::~CUndoRedoLayerReplaceName() = default;

bool CUndoRedoLayerReplaceName::Execute() {
    std::string search, replace;
    IReplaceTextRequest* request = GetReplaceTextRequest();
    // Without a request object, or when the request returns false, the error text is cleared so
    // that this failure carries no message, unlike the no-change case below.
    if (!request || !request->RequestReplaceText(GetName(), search, replace)) {
        LastError().clear();
        return false;
    }
    m_inner = std::make_unique<CUndoRedoLayerProperty>(CUndoRedoLayerProperty::kName, GetView());
    std::vector<unsigned> targets;
    GetTargetLayerIndices(targets);
    const CPage* page = GetEditPage();
    for (unsigned index : targets) {
        const std::string& name = page->GetLayer(int(index))->GetName();
        std::string replaced = ReplaceAllText(name, search, replace);
        // Layers whose name stays the same get no record, so an empty list afterwards means that
        // nothing matched or the replacement equals the text found.
        if (replaced == name) continue;
        auto record = std::make_unique<CUndoRedoLayerProperty::CProperty>(int(index));
        record->name = std::move(replaced);
        m_inner->AddProperty(std::move(record));
    }
    if (m_inner->GetPropertyCount() == 0) {
        LastError() = kNoChange;
        return false;
    }
    return m_inner->Execute();
}

void CUndoRedoLayerReplaceName::Undo() {
    if (m_inner) m_inner->Undo();
}

void CUndoRedoLayerReplaceName::Redo() {
    if (m_inner) m_inner->Redo();
}

int64_t CUndoRedoLayerReplaceName::GetSize(bool recompute) {
    return int64_t(sizeof(*this)) + (m_inner ? m_inner->GetSize(recompute) : 0);
}
