#pragma once
// Pastes the clipboard bitmap as a floating selection on every target layer:
// the ordinary paste (nearest colours), the paste of colour numbers and the
// paste at the cursor of the image's context menu. The copied layers'
// own images go one to a target layer when several were copied; the copied
// mask becomes the selection's mask. Undo gives each layer its previous
// selection back and the pixels under the pasted rectangle.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CImageSelectionCompData.h"
#include "platform/Geometry.h"
#include "undo/CUndoRedoImageSelection.h"

class CClipboard;
class CDib;
class CDibSection;
class CImageEditor;
class CImageSelection;
class CRuvo2Palette;

// "Config\Edit.ini", [General]; read at start by the main frame.
struct PasteSettings {
    bool posNearMouse = false;   // "PastePosNearMouse"
    bool posSelection = true;    // "PastePosSel"
    bool indexPriority = false;  // "PasteIndexPriority"
};
PasteSettings& GetPasteSettings();
void ExchangePasteSettings(bool save);

// Where a paste is placed, as the view sees it at the command: the
// visible area's top-left cell, whether the cursor rule applies (and the
// cursor's cell), and the edit unit when it is on (0 x 0 off).
struct PastePlacement {
    CPoint visibleOrigin;
    bool atCursor = false;
    CPoint cursor;
    CSize editUnit;
    // "NoDrawToHL": a single hidden target layer refuses with a status text.
    bool refuseHidden = true;
};

// The clipboard's bitmap as a section (1 and 4 bits widened to 8), checked
// against the size limits; false with the error text.
bool ReadClipboardDibSection(CClipboard& clipboard, CDibSection& section, std::string& error, CSize limit);
// The layer images of the clipboard that match the bitmap: as many bytes a
// pixel as its layer format (1 with a colour table, else 3). Others, and
// a damaged block, give none.
std::vector<std::vector<uint8_t>> ReadMatchingLayerImages(CClipboard& clipboard, const CDibSection& dib);
// The copied mask when it is the bitmap's size; otherwise none (every cell
// selected).
std::vector<uint8_t> ReadMatchingMask(CClipboard& clipboard, CSize size);
// A layer image in a section of the clipboard bitmap's size and layer
// format; false when the image does not fit it.
bool MakeDibFromLayerImage(CDibSection& out, const std::vector<uint8_t>& image, const CDibSection& clipboardDib);
// With "PasteIndexPriority" on, an indexed document and an 8-bit source:
// cells whose source colour equals the palette's colour of the same index
// keep that index.
void ApplyIndexPriority(uint8_t* dst, int dstRow, int w, int h, const CDibSection& source, int colorCount,
                        const CRuvo2Palette& palette);
// The section converted to the document (nearest colours, dithered from at)
// into the selection's floating pixels, with "PasteIndexPriority"; false
// when it is not the selection's size.
bool StoreDibInFloating(CImageEditor& engine, CImageSelection& selection, const CDibSection& source, CPoint at,
                        int colorCount);
// The layer count message of the pastes.
extern const char kPasteLayerCountError[];

class CUndoRedoImagePaste : public CUndoRedoImageSelection {
public:
    enum : uint8_t { kNormal = 0, kColorNumbers = 1, kAtCursor = 2 };

    CUndoRedoImagePaste(int mode, const PastePlacement& placement, IUndoRedoView* view = nullptr);

    bool Execute() override;
    void Undo() override;
    void Redo() override;
    std::string GetName() const override;
    int64_t GetSize(bool recompute) override;

    CPoint GetPastePosition(int w, int h) const;
    // Indices at or above the colour count become 0.
    static void CopyColorNumbers(uint8_t* dst, int dstRow, int w, int h, const uint8_t* srcTop, ptrdiff_t srcStep,
                                 int colorCount);

private:
    bool FillFloating(CImageSelection& selection, const CDibSection& source, CPoint at);
    void Swap(bool prepare);

    uint8_t m_mode;
    PastePlacement m_placement;
    CImageSelectionCompDataPtrList m_snapshots;
    int64_t m_size = 0;
};

// Writes the clipboard image into the selection of every target layer,
// from the selection's top-left corner and clipped to it, where the copied
// mask is set. Undo and redo exchange the overwritten part.
class CUndoRedoImagePasteToSelection : public CUndoRedoImageSelection {
public:
    explicit CUndoRedoImagePasteToSelection(IUndoRedoView* view = nullptr) : CUndoRedoImageSelection(view) {}

    bool Execute() override;
    void Undo() override { Swap(); }
    void Redo() override { Swap(); }
    std::string GetName() const override { return "選択範囲内に貼り付け"; }
    int64_t GetSize(bool recompute) override;

private:
    // The pasted part of the selection's floating pixels; empty when the
    // selection is not the one pasted into.
    CRect PastedPart(CImageSelection& selection) const;
    void ExchangeBlock(CImageSelection& selection, std::vector<uint8_t>& block) const;
    void Swap();

    std::vector<std::vector<uint8_t>> m_blocks;
    CRect m_selection;
    CSize m_pasted;
    int64_t m_size = 0;
};
