#pragma once
// Puts the image on the clipboard: the merged image of the chosen layers as
// a bitmap (CF_DIB), for the plain copy also each layer's own pixels
// ("Ruvo2ImageLayer") and their properties ("Ruvo2LayerInfo", only without a
// selection), and the selection mask. The area is the edit layer's selection
// rectangle, or the whole image without a selection. Not recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "undo/CUndoRedoImage.h"

class CClipboard;
class CLayer;
class CPage;

class CUndoRedoImageCopy : public CUndoRedoImage {
public:
    enum : uint8_t {
        kTargetLayers = 0,   // the edit layer and the selected layers ("コピー")
        kVisibleMerged = 1,  // the layers shown, as one image
        kAllMerged = 2,      // every layer, as one image
    };

    explicit CUndoRedoImageCopy(int mode, IUndoRedoView* view = nullptr);

    bool IsRecorded() override { return false; }
    bool Execute() override;
    std::string GetName() const override { return "画像をクリップボードへコピー"; }
    int64_t GetSize(bool) override { return 40; }

private:
    bool Copy();
    // The layers to copy, highest index (the bottom) first.
    std::vector<int> ListLayers(const CPage& page) const;
    // One layer's pixels of the area: its floating pixels (when it carries
    // the edit layer's selection and floating) or its own pixels, through
    // the edit layer's mask onto the background colour when there is one.
    std::vector<uint8_t> LayerImage(const CLayer& layer, bool floating) const;
    std::vector<uint8_t> MergedImage(const CPage& page, const std::vector<int>& layers) const;
    bool PutDib(CClipboard& clipboard, const std::vector<uint8_t>& merged) const;
    bool PutLayerInfo(CClipboard& clipboard, const CPage& page, const std::vector<int>& layers) const;

    uint8_t m_mode;
    // Set by the run: the area, and the edit layer's selection or none.
    CRect m_rect;
    const CLayer* m_editLayer = nullptr;
    bool m_masked = false;
};
