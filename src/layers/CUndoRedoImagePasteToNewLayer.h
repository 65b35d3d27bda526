#pragma once
// Pastes the clipboard bitmap into new layers of the edit page, one layer
// per copied layer image (one for a plain bitmap), each holding its image as
// a floating selection. The copied layers' names and frame attributes go
// with them. Undo removes the layers, keeping their floating pixels and
// masks; redo brings both back.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CCompData.h"
#include "layers/CUndoRedoLayer.h"
#include "platform/Geometry.h"
#include "undo/CUndoRedoImagePaste.h"

class CClipboard;
class CDibSection;
class CLayer;
class CUndoRedoLayerAdd;

// The layers' properties of "Ruvo2LayerInfo" (names, list colour, frame),
// the top-most copied layer first. False and none when the block is absent
// or damaged; a stream length beyond the block is damage.
bool ReadClipboardLayerInfo(CClipboard& clipboard, std::vector<std::unique_ptr<CLayer>>& layers);
// The record's name, list colour and frame attributes go to the layer.
void ApplyLayerInfo(const CLayer& info, CLayer& layer);

class CUndoRedoImagePasteToNewLayer : public CUndoRedoLayer {
public:
    explicit CUndoRedoImagePasteToNewLayer(const PastePlacement& placement, IUndoRedoView* view = nullptr);
    ~CUndoRedoImagePasteToNewLayer() override;

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override { return "新しいレイヤに貼り付け"; }
    int64_t GetSize(bool recompute) override;

    // From (0, 0); the cursor, the edit unit and the edit layer's selection
    // as the ordinary paste places it.
    CPoint GetPastePosition(int w, int h) const;

private:
    struct CLayerInfo {
        std::unique_ptr<CUndoRedoLayerAdd> add;
        bool added = false;
        CCompData floating;
        CCompData mask;
    };
    // Adds one layer at index and pastes the image into it as a floating selection.
    void AddPastedLayer(int index, const CDibSection& image, const CLayer* info, const std::vector<uint8_t>& mask);
    void Rebind();

    PastePlacement m_placement;
    std::vector<CLayerInfo> m_records;
    CRect m_rect;
    int64_t m_size = 0;
};
