/*
 * Folds several layers of the edit page into one and can take that apart again. Execute tests the
 * kind's conditions and then runs Merge, which Redo calls directly; Merge gathers the indices,
 * composes the pixels, gives them to the kept layer and packs the others away. Undo works from the
 * members Merge filled and takes the current edit layer to be the kept one, so the page must be as
 * Merge left it.
 */
#include "layers/CUndoRedoLayerBond.h"

#include <algorithm>
#include <cstring>

#include "core/CCompData.h"
#include "core/CPage.h"
#include "engine/CImageEditor.h"
#include "undo/CEngineSnapshotView.h"

namespace {

constexpr const char* kFailed = "エラー";

}  // namespace

CPixelBuffer ComposeLayers(CImageEditor& engine, const CPage& page, const std::vector<unsigned>& indices,
                           uint32_t backColor) {
    const int width = page.GetWidth(), height = page.GetHeight();
    // Each factor is widened before multiplying: 30000 x 30000 x 4 is 3.6e9, which would overflow
    // an int.
    const size_t bytes = size_t(width) * size_t(height) * size_t(page.GetBytesPerPixel());
    CPixelBuffer composed = AllocatePixelBuffer(bytes);
    if (!composed || indices.empty()) return composed;
    std::memcpy(composed.get(), page.GetLayer(int(indices.back()))->GetPixels(), bytes);
    // Starts at the second to last index and ends at 0, so {1, 3, 4} copies layer 4 whole, then
    // lays 3 and finally 1 over it. A single index skips the loop.
    for (size_t i = indices.size() - 1; i-- > 0;)
        engine.CopyRectKeyedReplace(composed.get(), width, 0, 0, width, height,
                                    page.GetLayer(int(indices[i]))->GetPixels(), width, 0, 0, &backColor);
    return composed;
}

// The background colour is read once here, so a Redo composes with the same key as the first run.
// Without a view it is 0.
CUndoRedoLayerBond::CUndoRedoLayerBond(int kind, bool intoUpper, IUndoRedoView* view)
    : CUndoRedoLayer(view), m_kind(kind), m_intoUpper(intoUpper), m_backColor(GetView() ? GetBackColor() : 0) {}

CUndoRedoLayerBond::~CUndoRedoLayerBond() = default;

std::string CUndoRedoLayerBond::GetName() const {
    switch (m_kind) {
    case 0: return "下のレイヤと結合";
    case 1: return "可視レイヤを結合";
    case 2: return "全レイヤを結合";
    case 3: return "選択レイヤを結合";
    default: return {};
    }
}

CommandChanges CUndoRedoLayerBond::GetChanges() const {
    CommandChanges changes = CUndoRedoLayer::GetChanges();
    if (const CPage* page = GetEditPage()) changes.pixels = CRect(0, 0, page->GetWidth(), page->GetHeight());
    return changes;
}

// The first matching condition decides the message. With 3 layers, kind 0 fails at edit index 2,
// as nothing lies below. An unknown kind passes here and is turned down in Merge, where it yields
// no indices.
bool CUndoRedoLayerBond::CheckKind() const {
    const CPage* page = GetEditPage();
    if (!page) {
        LastError() = "処理対象レイヤが存在しません。";
        return false;
    }
    std::vector<unsigned> targets, shown;
    GetTargetLayerIndices(targets);
    GetShownLayerIndices(shown);
    const char* error = nullptr;
    if (m_kind == 0 && page->GetEditLayerIndex() >= page->GetLayerCount() - 1)
        error = "編集レイヤの下にレイヤが有りません。";
    else if (m_kind == 1 && shown.size() < 2)
        error = "可視レイヤが複数存在しないため、結合させる事が出来ません。";
    else if ((m_kind == 0 || m_kind == 1) && targets.size() >= 2)
        error =
            "複数レイヤが選択されている場合、このコマンドは実行出来ません。\n「選択レイヤを結合」等を実行してください"
            "。";
    else if (m_kind == 2 && page->GetLayerCount() < 2)
        error = "レイヤが複数存在しないため、結合させる事が出来ません。";
    else if (m_kind == 3 && targets.size() < 2)
        error = "選択レイヤが複数存在しないため、結合させる事が出来ません。";
    if (!error) return true;
    LastError() = error;
    return false;
}

// Expects an empty vector and an existing page, since kind 2 appends and kind 0 reads the page
// unchecked.
void CUndoRedoLayerBond::MergedIndices(std::vector<unsigned>& indices) const {
    const CPage* page = GetEditPage();
    switch (m_kind) {
    case 0: indices = {unsigned(page->GetEditLayerIndex()), unsigned(page->GetEditLayerIndex() + 1)}; break;
    case 1: GetShownLayerIndices(indices); break;
    case 2:
        for (int i = 0; i < page->GetLayerCount(); ++i) indices.push_back(unsigned(i));
        break;
    case 3: GetTargetLayerIndices(indices); break;
    default: break;
    }
    // Ascending order is a rule here: Merge picks the kept layer by front or back, and
    // ComposeLayers starts from the last.
    std::sort(indices.begin(), indices.end());
}

bool CUndoRedoLayerBond::Execute() { return CheckKind() && Merge(); }

// The returns that report failure all come before the page is touched, so a refused merge leaves
// the layers as they were.
bool CUndoRedoLayerBond::Merge() {
    CPage* page = GetEditPage();
    CImageEditor* engine = GetImageEditor();
    std::vector<unsigned> merged;
    if (page) MergedIndices(merged);
    if (!page || !CheckTargetLayers(merged)) return false;
    if (merged.size() < 2 || !engine) {
        LastError() = kFailed;
        return false;
    }
    CPixelBuffer composed = ComposeLayers(*engine, *page, merged, m_backColor);
    auto targetPixels = std::make_unique<CCompData>();
    CLayer* keep = page->GetLayer(int(m_intoUpper ? merged.front() : merged.back()));
    if (!composed || !targetPixels->Compress(keep->GetPixels(), keep->GetPixelBytes())) {
        LastError() = kFailed;
        return false;
    }

    CBaseDataPtrArray& layers = page->GetLayers();
    // Read before ClearCurrent, because Undo makes this index current again.
    m_oldEdit = page->GetEditLayerIndex();
    layers.ClearCurrent();
    m_targetPixels = std::move(targetPixels);
    keep->ReleasePixels();
    keep->AttachPixels(std::move(composed));

    m_removed.clear();
    m_ungrouped.clear();
    for (unsigned index : merged)
        if (page->GetLayer(int(index)) != keep) m_removed.push_back(index);
    // Runs before the removals, while the indices still fit. m_ungrouped therefore holds positions
    // in the full list, which Undo uses once the layers are back.
    for (unsigned index : m_removed)
        if (layers.IsGroupHead(int(index))) {
            layers.GetAt(int(index) + 1)->SetGrouped(false);
            m_ungrouped.push_back(index + 1);
        }
    std::unique_ptr<CEngineSnapshotView> snapshots = std::make_unique<CEngineSnapshotView>(*engine);
    m_removedLayers.DeleteAll();
    // Highest index first, so the lower ones stay valid. AddHead turns the order round again: for
    // {1, 3}, 3 goes first, yet the list reads 1, 3 in step with m_removed.
    for (size_t i = m_removed.size(); i-- > 0;) {
        auto snapshot = std::make_unique<CLayerCompData>();
        snapshot->Store(std::unique_ptr<CLayer>(page->RemoveLayer(int(m_removed[i]), false)), snapshots.get());
        m_removedLayers.AddHead(std::move(snapshot));
    }
    m_targetSelected = keep->IsSelected();
    keep->SetSelected(false);
    // Set by pointer, as removals above the kept layer shift its index: merging 1 and 3 into 3
    // leaves it at 2.
    layers.SetCurrentElement(keep);
    GetSize(true);
    RefreshAfterLayerChange(false);
    return true;
}

void CUndoRedoLayerBond::Undo() {
    CPage* page = GetEditPage();
    if (!page) return;
    CBaseDataPtrArray& layers = page->GetLayers();
    CLayer* keep = page->GetEditLayer();
    layers.ClearCurrent();
    if (keep) keep->SetSelected(m_targetSelected);
    size_t i = 0;
    // Inserts in ascending order, so each layer's old index is right again when its turn comes.
    for (auto& snapshot : m_removedLayers) {
        if (i >= m_removed.size()) break;
        if (std::unique_ptr<CLayer> layer = snapshot->Restore())
            layers.InsertElement(int(m_removed[i]), layer.release(), false, false);
        ++i;
    }
    for (unsigned index : m_ungrouped)
        if (int(index) < layers.GetSize()) layers.GetAt(int(index))->SetGrouped(true);
    m_removed.clear();
    m_ungrouped.clear();
    m_removedLayers.DeleteAll();
    if (keep && m_targetPixels) {
        // Needs no new buffer: the composed pixels are overwritten in place with the old ones.
        m_targetPixels->Decompress(keep->GetPixels(), keep->GetPixelBytes(), true);
        m_targetPixels.reset();
    }
    if (m_oldEdit >= 0 && m_oldEdit < layers.GetSize()) {
        layers.GetAt(m_oldEdit)->SetSelected(false);
        layers.SetCurrentIndex(m_oldEdit);
    }
    RefreshAfterLayerChange(false);
}

int64_t CUndoRedoLayerBond::GetSize(bool recompute) {
    // An m_size of 0 means not yet counted; a real result is at least the object's own size.
    if (!recompute && m_size) return m_size;
    int64_t size = int64_t(sizeof(*this)) + 4 * int64_t(m_removed.size()) + int64_t(m_removedLayers.GetSize(false));
    if (m_targetPixels) size += int64_t(sizeof(CCompData)) + m_targetPixels->GetCompressedSize();
    m_size = size;
    return size;
}
