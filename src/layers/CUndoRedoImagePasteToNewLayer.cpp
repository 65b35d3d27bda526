/*
 * Pastes the clipboard bitmap as one or more new layers, each with a floating selection. Execute
 * reads everything from the clipboard first, then adds the layers one by one through a layer add
 * command per image. Undo walks these records backwards, compressing the floating pixels and masks
 * before it removes each layer, and Redo walks them forwards and rebuilds the selections. The
 * steps rely on each added layer becoming the edit layer and on the engine being bound again after
 * every such change.
 */
#include "layers/CUndoRedoImagePasteToNewLayer.h"

#include <algorithm>
#include <cstring>

#include "core/CClipboard.h"
#include "core/CFileOperator.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CanvasLimits.h"
#include "core/ClipboardFormats.h"
#include "core/NumericFunctions.h"
#include "engine/CDibSection.h"
#include "engine/CImageEditor.h"
#include "layers/CUndoRedoLayerAdd.h"
#include "layers/LayerPanelSettings.h"
#include "undo/ClipboardImage.h"

// Each chunk with tag 0 becomes one layer record, in stream order; other tags add nothing. A
// failed read clears the list, so records from before the damage are not used.
bool ReadClipboardLayerInfo(CClipboard& clipboard, std::vector<std::unique_ptr<CLayer>>& layers) {
    const bool read = ReadChunkStreamFromClipboard(
        clipboard, GetClipboardFormat(kCfLayerInfo), [&layers](CFileOperator& reader, uint32_t length) {
            reader.ReadChunks(length, [&layers](CFileOperator& op, uint16_t tag, uint32_t size) {
                if (tag != 0) return;
                layers.push_back(std::make_unique<CLayer>());
                layers.back()->ReadInfoChunks(op, size);
            });
        });
    if (!read) layers.clear();
    return read;
}

// Copies only the name, list colour and frame attributes; pixels, visibility and selection of the
// target layer stay as they are.
void ApplyLayerInfo(const CLayer& info, CLayer& layer) {
    layer.SetName(info.GetName());
    layer.SetListColor(info.GetListColor());
    CLayerFrame& frame = layer.GetFrame();
    frame.SetDelayRaw(info.GetFrame().GetDelayRaw());
    frame.SetTransparent(info.GetFrame().GetTransparent());
    frame.SetAfterMode(info.GetFrame().GetAfterMode());
    frame.SetUse(info.GetFrame().GetUse());
}

CUndoRedoImagePasteToNewLayer::CUndoRedoImagePasteToNewLayer(const PastePlacement& placement, IUndoRedoView* view)
    : CUndoRedoLayer(view), m_placement(placement) {}

CUndoRedoImagePasteToNewLayer::~CUndoRedoImagePasteToNewLayer() = default;

// Later rules override earlier ones: the origin, then the image centred on the cursor, then the
// snap to the edit unit, and last the corner of an existing selection, which is not snapped. For a
// 33 x 20 image with the cursor at (100, 80), centring gives (84, 70), since the halves are
// rounded down to 16 and 10.
CPoint CUndoRedoImagePasteToNewLayer::GetPastePosition(int w, int h) const {
    CPoint at(0, 0);
    if (m_placement.atCursor) at = m_placement.cursor - CPoint(w / 2, h / 2);
    if (m_placement.editUnit.cx > 0 && m_placement.editUnit.cy > 0) SnapPointDown(&at, m_placement.editUnit);
    const CLayer* edit = GetEditLayer();
    if (GetPasteSettings().posSelection && edit && edit->GetSelection().HasMask())
        at = edit->GetSelection().GetRect().TopLeft();
    return at;
}

// The engine works on the layers it has collected and bound, so this must follow each change of
// the edit layer and come before the engine touches floating pixels.
void CUndoRedoImagePasteToNewLayer::Rebind() {
    CImageEditor* engine = GetImageEditor();
    engine->CollectTargetLayers();
    engine->BindCurrentLayer();
}

void CUndoRedoImagePasteToNewLayer::AddPastedLayer(int index, const CDibSection& image, const CLayer* info,
                                                   const std::vector<uint8_t>& mask) {
    // The record is kept even when the add fails; its added flag then makes Undo and Redo pass
    // over it.
    CLayerInfo& record = m_records.emplace_back();
    record.add = std::make_unique<CUndoRedoLayerAdd>(4, index, GetView());
    // The panels are refreshed once for the whole paste, not once per layer.
    record.add->SetRefresh(false);
    record.added = record.add->Execute();
    if (!record.added) return;
    // A successful add has made the new layer the edit layer, so this is the layer just inserted.
    CLayer* layer = GetEditLayer();
    if (info) ApplyLayerInfo(*info, *layer);
    layer->GetSelection().Create(m_rect, mask.data(), layer->GetBytesPerPixel());
    CImageEditor& engine = *GetImageEditor();
    Rebind();
    // The pixels under the selection must be saved before the stamp writes the floating pixels
    // over them.
    engine.SaveUnderFloating();
    StoreDibInFloating(engine, layer->GetSelection(), image, m_rect.TopLeft(), GetData().GetColorCount());
    engine.StampFloating(false);
}

bool CUndoRedoImagePasteToNewLayer::Execute() {
    CPage* page = GetEditPage();
    if (!page || !GetImageEditor()) return false;
    CClipboard clipboard;
    if (!clipboard.Open()) {
        LastError() = "クリップボードのオープンに失敗しました。";
        return false;
    }
    CDibSection source;
    if (!ReadClipboardDibSection(clipboard, source, LastError(), GetCanvasLimits().Size())) return false;
    const int w = source.GetWidth(), h = source.GetHeight();
    const std::vector<std::vector<uint8_t>> images = ReadMatchingLayerImages(clipboard, source);
    std::vector<std::unique_ptr<CLayer>> infos;
    ReadClipboardLayerInfo(clipboard, infos);
    std::vector<uint8_t> mask = ReadMatchingMask(clipboard, CSize(w, h));
    clipboard.Close();
    // Without a matching mask the whole rectangle is selected, one byte of 1 for each pixel.
    if (mask.empty()) mask.assign(size_t(w) * size_t(h), 1);

    // Fixed before any layer is added, because the position depends on the selection of the
    // present edit layer and adding a layer changes which one that is.
    m_rect = CRect(GetPastePosition(w, h), CSize(w, h));
    const int edit = std::max(page->GetEditLayerIndex(), 0);
    int index = 0;
    // The first image goes to index and the following ones directly below it. With edit layer 2 of
    // 5 layers, place 2 gives index 3, and three images land at 3, 4 and 5 in their copied order.
    switch (GetLayerPanelSettings().layerAddPlace) {
    case 1: index = edit; break;
    case 2: index = std::min(edit + 1, page->GetLayerCount()); break;
    case 3: index = page->GetLayerCount(); break;
    default: break;
    }
    if (images.size() < 2) {
        AddPastedLayer(index, source, infos.empty() ? nullptr : infos.front().get(), mask);
    } else {
        for (size_t i = 0; i < images.size(); ++i) {
            CDibSection image;
            const bool made = MakeDibFromLayerImage(image, images[i], source);
            // An image that cannot be converted is replaced by the whole bitmap, and an image
            // without a record leaves its layer's attributes as the add made them.
            AddPastedLayer(index + int(i), made ? image : source, i < infos.size() ? infos[i].get() : nullptr, mask);
        }
    }
    if (CImageSelection* selection = GetImageEditor()->GetEditSelection(); selection && selection->HasMask())
        selection->BuildOutline(true);
    RefreshAfterLayerChange(true);
    GetImageEditor()->StartOutlineTimer();
    LastError().clear();
    return true;
}

void CUndoRedoImagePasteToNewLayer::Undo() {
    CImageEditor& engine = *GetImageEditor();
    // Last added goes first: undoing an add also undoes its change of edit layer, which makes the
    // layer of the record before it the edit layer again.
    for (auto record = m_records.rbegin(); record != m_records.rend(); ++record) {
        CLayer* layer = GetEditLayer();
        if (!record->added || !layer) continue;
        // The floating pixels must be lifted off the layer before they are compressed, and all
        // this before the add's Undo removes the layer.
        engine.PickUpFloatingPixels();
        const CImageSelection& selection = layer->GetSelection();
        if (selection.HasMask()) {
            // The rectangle is read back from the selection, so Redo uses the place it has now and
            // not the one of the paste.
            m_rect = selection.GetRect();
            record->floating.Compress(selection.GetFloatingPixels(),
                                      selection.GetCellCount() * size_t(layer->GetBytesPerPixel()));
            record->mask.Compress(selection.GetMask(), selection.GetCellCount());
        }
        record->add->Undo();
        Rebind();
    }
    RefreshAfterLayerChange(false);
}

void CUndoRedoImagePasteToNewLayer::Redo() {
    CImageEditor& engine = *GetImageEditor();
    for (CLayerInfo& record : m_records) {
        if (!record.added) continue;
        record.add->Redo();
        Rebind();
        CLayer* layer = GetEditLayer();
        std::vector<uint8_t> mask;
        // A mask that cannot be unpacked or does not fit m_rect leaves the layer in place without
        // its floating selection.
        if (!layer || !record.mask.Decompress(mask, true) || mask.size() != size_t(m_rect.Width()) * m_rect.Height())
            continue;
        layer->GetSelection().Create(m_rect, std::move(mask), layer->GetBytesPerPixel());
        engine.SaveUnderFloating();
        CImageSelection& selection = layer->GetSelection();
        // Create must have run first, as the pixels are unpacked straight into the buffer it
        // sized: cells times bytes per pixel, so 100 cells at 4 bytes take 400 bytes.
        record.floating.Decompress(selection.GetFloatingPixels(),
                                   selection.GetCellCount() * size_t(layer->GetBytesPerPixel()), true);
        engine.StampFloating(false);
    }
    if (CImageSelection* selection = engine.GetEditSelection(); selection && selection->HasMask())
        selection->BuildOutline(true);
    RefreshAfterLayerChange(false);
    engine.StartOutlineTimer();
}

// Without recompute this returns the last total, which is 0 until the first recompute.
int64_t CUndoRedoImagePasteToNewLayer::GetSize(bool recompute) {
    if (recompute) {
        m_size = int64_t(sizeof(*this));
        for (CLayerInfo& record : m_records)
            m_size += int64_t(sizeof(record)) + record.add->GetSize(true) +
                      int64_t(record.floating.GetMemorySize(true) + record.mask.GetMemorySize(true));
    }
    return m_size;
}
