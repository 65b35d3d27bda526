/*
 * Puts the clipboard's bitmap on the target layers, either as a new floating selection or written
 * into the existing one. Both commands read the bitmap, layer images and mask, close the clipboard
 * and check the layer count before they touch a layer, so a refusal changes no pixels. Then the
 * floating pixels are filled, stamped into the layers and saved to the engine's backup, clipped to
 * the image. One command undoes by exchanging snapshots of selections, the other by exchanging
 * blocks of pixels. Both match what they kept to the target layers by order, so undo and redo need
 * the same target layers.
 */
#include "undo/CUndoRedoImagePaste.h"

#include <algorithm>
#include <cstring>

#include "core/CClipboard.h"
#include "core/CIniFile.h"
#include "core/CLayer.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CanvasLimits.h"
#include "core/ClipboardFormats.h"
#include "core/NumericFunctions.h"
#include "engine/CDib.h"
#include "engine/CDibSection.h"
#include "engine/CImageEditor.h"
#include "engine/LayerSection.h"
#include "platform/Host.h"
#include "undo/CEngineSnapshotView.h"
#include "undo/ClipboardImage.h"

// A const array at namespace scope is local to its source file by default; the extern declaration
// in the header, seen first, is what lets the other pastes link to it.
const char kPasteLayerCountError[] =
    "貼り付け先の選択レイヤ数と、\nクリップボード上の画像レイヤ数が異なるため、\n貼り付ける事が出来ません。";

namespace {

constexpr int64_t kObjectSize = 80;

}  // namespace

// Hands out a reference to the one shared object, so what ExchangePasteSettings loads is what
// GetPastePosition and ApplyIndexPriority see at their next call.
PasteSettings& GetPasteSettings() {
    static PasteSettings settings;
    return settings;
}

// One routine serves both directions, with save choosing between them, so the keys read and the
// keys written cannot drift apart.
void ExchangePasteSettings(bool save) {
    PasteSettings& s = GetPasteSettings();
    const CIniFile ini("Config\\Edit.ini");
    ini.ExchangeBool(save, "General", "PastePosNearMouse", s.posNearMouse);
    ini.ExchangeBool(save, "General", "PastePosSel", s.posSelection);
    ini.ExchangeBool(save, "General", "PasteIndexPriority", s.indexPriority);
}

bool ReadClipboardDibSection(CClipboard& clipboard, CDibSection& section, std::string& error, CSize limit) {
    CDib dib;
    if (!ReadClipboardDib(clipboard, dib, error, limit)) return false;
    // The fourth byte of a 32-bit bitmap is dropped.
    const bool ok = dib.GetBits() == 32 ? section.CreateEx(dib.GetWidth(), dib.GetHeight(), 24) &&
                                              [&] {
                                                  CDibSection wide;
                                                  if (!wide.CreateFromDib(dib)) return false;
                                                  section.CopyFrom(wide);
                                                  return true;
                                              }()
                                        : section.CreateFromDib(dib);
    if (!ok) error = "クリップボードのデータが異常です。";
    return ok;
}

// All or nothing: one image of the wrong byte count discards the whole set, and the callers then
// fall back to the plain bitmap. The error text goes to a local string because missing layer
// images are no failure of the paste.
std::vector<std::vector<uint8_t>> ReadMatchingLayerImages(CClipboard& clipboard, const CDibSection& dib) {
    std::vector<std::vector<uint8_t>> images;
    std::string ignored;
    const CSize size(dib.GetWidth(), dib.GetHeight());
    if (!ReadClipboardLayerImages(clipboard, size, images, nullptr, nullptr, ignored)) return {};
    // A 16 x 8 bitmap expects 128 bytes an image with a colour table and 384 without one.
    const size_t expected = size_t(size.cx) * size_t(size.cy) * (dib.GetBits() == 8 ? 1 : 3);
    for (const std::vector<uint8_t>& image : images)
        if (image.size() != expected) return {};
    return images;
}

std::vector<uint8_t> ReadMatchingMask(CClipboard& clipboard, CSize size) {
    std::vector<uint8_t> mask;
    CRect rect;
    if (!ReadSelectionMaskFromClipboard(clipboard, mask, rect)) return {};
    // The byte count is checked besides the rectangle because callers index the mask as y * width
    // + x without further tests.
    if (rect.Width() != size.cx || rect.Height() != size.cy || mask.size() != size_t(size.cx) * size_t(size.cy))
        return {};
    return mask;
}

bool MakeDibFromLayerImage(CDibSection& out, const std::vector<uint8_t>& image, const CDibSection& clipboardDib) {
    const int w = clipboardDib.GetWidth(), h = clipboardDib.GetHeight();
    const bool indexed = clipboardDib.GetBits() == 8;
    const int bpp = indexed ? 1 : 3;
    if (image.size() != size_t(w) * size_t(h) * size_t(bpp)) return false;
    if (!out.CreateEx(w, h, indexed ? 8 : 24)) return false;
    // The layer image holds only indices, so the section takes its colours from the clipboard
    // bitmap; without them a later conversion to the document's colours would have nothing to go
    // by.
    if (indexed) {
        std::vector<RGBQUAD> table(256);
        const int count = clipboardDib.GetColorTable(0, 256, table.data());
        out.SetColorTable(0, count, table.data());
    }
    return PixelsToSection(out, ConstPixelView::Packed(image.data(), w, h, bpp));
}

// Runs after the nearest-colour conversion and overwrites its result. That matters when a palette
// holds the same colour twice: the conversion may pick either entry, while this puts the source's
// own index back.
void ApplyIndexPriority(uint8_t* dst, int dstRow, int w, int h, const CDibSection& source, int colorCount,
                        const CRuvo2Palette& palette) {
    if (!GetPasteSettings().indexPriority || source.GetBits() != 8 || !palette.HasTables()) return;
    std::vector<RGBQUAD> table(256);
    // The smallest of the three counts keeps the loop inside both tables and the document's
    // colours. With 16 document colours and a 256-entry table only 0 to 15 are compared, so an
    // index of 16 or more is never written.
    const int count = std::min({colorCount, source.GetColorTable(0, 256, table.data()), palette.GetColorCount()});
    bool matches[256] = {};
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const uint8_t* c = palette.GetColor(i);
        // The reserved byte is compared with itself, so only the three colour bytes decide.
        matches[i] = table[size_t(i)] == RGBQUAD{c[0], c[1], c[2], table[size_t(i)].rgbReserved};
        any = any || matches[i];
    }
    if (!any) return;
    for (int y = 0; y < std::min(h, source.GetHeight()); ++y) {
        const uint8_t* row = source.GetRow(y);
        for (int x = 0; x < std::min(w, source.GetWidth()); ++x)
            if (matches[row[x]]) dst[size_t(y) * size_t(dstRow) + size_t(x)] = row[x];
    }
}

// The size check comes first because the floating buffer has exactly the selection's cells. The
// point at reaches StoreDib so that dithering follows the position on the canvas; the index rule
// applies only to one byte a pixel.
bool StoreDibInFloating(CImageEditor& engine, CImageSelection& selection, const CDibSection& source, CPoint at,
                        int colorCount) {
    const int w = selection.GetRect().Width(), h = selection.GetRect().Height();
    const int bpp = engine.GetBytesPerPixel();
    uint8_t* floating = selection.GetFloatingPixels();
    if (!floating || source.GetWidth() != w || source.GetHeight() != h) return false;
    CDibSection stored;
    engine.StoreDib(stored, source, at, nullptr);
    if (stored.GetWidth() != w || stored.GetHeight() != h ||
        !SectionToPixels(stored, PixelView::Packed(floating, w, h, bpp)))
        return false;
    if (bpp == 1 && engine.GetPalette())
        ApplyIndexPriority(floating, w, w, h, source, colorCount, *engine.GetPalette());
    return true;
}

CUndoRedoImagePaste::CUndoRedoImagePaste(int mode, const PastePlacement& placement, IUndoRedoView* view)
    : CUndoRedoImageSelection(view), m_mode(uint8_t(mode)), m_placement(placement) {}

std::string CUndoRedoImagePaste::GetName() const {
    return m_mode == kColorNumbers ? "画像（色番号）の貼り付け" : "画像の貼り付け";
}

// Later rules override earlier ones: visible corner, then cursor, then edit unit, then the
// existing selection's corner, which is taken without snapping and even in the at-cursor mode.
CPoint CUndoRedoImagePaste::GetPastePosition(int w, int h) const {
    CPoint at(std::max(0, m_placement.visibleOrigin.x), std::max(0, m_placement.visibleOrigin.y));
    // Centres the paste on the cursor. With the cursor at (2, 2) and a 10 x 10 bitmap the corner
    // is (-3, -3); a negative corner is allowed here, and later steps clip to the image.
    if (m_mode == kAtCursor || m_placement.atCursor) at = m_placement.cursor - CPoint(w / 2, h / 2);
    if (m_placement.editUnit.cx > 0 && m_placement.editUnit.cy > 0) SnapPointDown(&at, m_placement.editUnit);
    if (GetPasteSettings().posSelection && !EditSelectionRect().IsRectEmpty()) at = EditSelectionRect().TopLeft();
    return at;
}

// The source step is signed so that rows lying bottom-up in memory can be read top first:
// FillFloating passes the address of row 0 and a negative stride.
void CUndoRedoImagePaste::CopyColorNumbers(uint8_t* dst, int dstRow, int w, int h, const uint8_t* srcTop,
                                           ptrdiff_t srcStep, int colorCount) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = srcTop + y * srcStep;
        uint8_t* out = dst + size_t(y) * size_t(dstRow);
        for (int x = 0; x < w; ++x) out[x] = src[x] < colorCount ? src[x] : 0;
    }
}

// Colour numbers are copied as they are, without any colour conversion; the other modes go through
// StoreDibInFloating. The size test guards both paths, since each writes a full selection's worth
// of cells.
bool CUndoRedoImagePaste::FillFloating(CImageSelection& selection, const CDibSection& source, CPoint at) {
    const int w = selection.GetRect().Width(), h = selection.GetRect().Height();
    uint8_t* floating = selection.GetFloatingPixels();
    if (source.GetWidth() != w || source.GetHeight() != h) return false;
    if (m_mode == kColorNumbers) {
        CopyColorNumbers(floating, w, w, h, source.GetRow(0), -ptrdiff_t(source.GetStride()),
                         GetData().GetColorCount());
        return true;
    }
    return StoreDibInFloating(Engine(), selection, source, at, GetData().GetColorCount());
}

// The checks run from cheap to costly, and each one that fails leaves the layers as they were.
// Snapshots are taken only once nothing can refuse any more.
bool CUndoRedoImagePaste::Execute() {
    m_changed.SetRectEmpty();
    if (!GetEditLayer() || !CheckEditLayerUnlocked()) return false;
    CImageEditor& engine = Engine();
    CClipboard clipboard;
    if (!clipboard.Open()) {
        LastError() = "クリップボードのオープンに失敗しました。";
        return false;
    }
    CDibSection source;
    if (!ReadClipboardDibSection(clipboard, source, LastError(), GetCanvasLimits().Size())) return false;
    if (m_mode == kColorNumbers && GetData().GetBitDepth() > 8) {
        LastError() = "編集画像が256色以下ではないため、色番号の貼り付けは出来ません。";
        return false;
    }
    if (m_mode == kColorNumbers && source.GetBits() != 8) {
        LastError() = "クリップボード内の画像が256色以下ではないため、色番号の貼り付けは出来ません。";
        return false;
    }
    const int w = source.GetWidth(), h = source.GetHeight();
    const std::vector<std::vector<uint8_t>> images = ReadMatchingLayerImages(clipboard, source);
    std::vector<uint8_t> mask = ReadMatchingMask(clipboard, CSize(w, h));
    clipboard.Close();
    const std::vector<CLayer*> layers = TargetLayers();
    // A clipboard without layer images counts as one image. Two target layers with three images
    // are refused, while a single target layer accepts any number and receives the first.
    const size_t n = std::max<size_t>(1, images.size());
    if (layers.size() >= 2 && layers.size() != n) {
        LastError() = kPasteLayerCountError;
        return false;
    }
    // The error text is cleared because the status line has already told the user.
    if (m_placement.refuseHidden && layers.size() == 1 && !layers.front()->IsVisible()) {
        Host().SetStatusText("【警告】 不可視レイヤは編集する事が事が出来ません。");
        LastError().clear();
        return false;
    }
    // Without a copied mask the whole rectangle becomes selected.
    if (mask.empty()) mask.assign(size_t(w) * size_t(h), 1);

    const CPoint at = GetPastePosition(w, h);
    const CRect pasted(at, CSize(w, h));
    // Taken before Create replaces the selection, since the old selection's area must be redrawn
    // as well.
    CRect redraw;
    redraw.UnionRect(pasted, EditSelectionRect());
    CEngineSnapshotView snapshotView(engine);
    const int bpp = GetEditLayer()->GetBytesPerPixel();
    for (CLayer* layer : layers) {
        // The snapshot has to precede Create, which overwrites the selection that undo gives back.
        m_snapshots.AddTail(std::make_unique<CImageSelectionCompData>())->Store(*layer, true, &snapshotView);
        layer->GetSelection().Create(pasted, mask.data(), bpp);
    }
    // Must come before StampFloating: it keeps the pixels the paste is about to cover, and Undo
    // restores them.
    engine.SaveUnderFloating();
    // The bare bitmap goes to the edit layer alone; the count check above has already refused
    // several target layers in this case.
    if (images.empty()) {
        FillFloating(GetEditLayer()->GetSelection(), source, at);
    } else {
        for (size_t i = 0; i < layers.size() && i < images.size(); ++i) {
            CDibSection image;
            if (MakeDibFromLayerImage(image, images[i], source)) FillFloating(layers[i]->GetSelection(), image, at);
        }
    }
    engine.StampFloating(false);
    CRect inside = pasted;
    // The pasted rectangle may reach past the image's edge, so the backup takes only the part
    // inside, and nothing when they do not meet.
    if (engine.ClipRectToImage(inside)) engine.SaveToBackup(inside.left, inside.top, inside.Width(), inside.Height());
    if (CImageSelection* edit = engine.GetEditSelection(); edit && edit->HasMask()) edit->BuildOutline(true);
    Redraw(redraw);
    engine.StartOutlineTimer();
    return true;
}

// Exchanges each layer's selection with its snapshot. The current state is stored before the old
// one is restored and then takes its place in the list, so the same entry serves the next undo or
// redo.
void CUndoRedoImagePaste::Swap(bool prepare) {
    CEngineSnapshotView snapshotView(Engine());
    auto it = m_snapshots.begin();
    for (CLayer* layer : TargetLayers()) {
        if (it == m_snapshots.end()) break;
        auto current = std::make_unique<CImageSelectionCompData>();
        current->Store(*layer, prepare, &snapshotView);
        (*it)->Restore(*layer);
        *it = std::move(current);
        ++it;
    }
}

// The pixels under the paste go back and into the backup while the pasted selection still exists,
// because Swap then replaces it together with its under pixels.
void CUndoRedoImagePaste::Undo() {
    m_changed.SetRectEmpty();
    CImageEditor& engine = Engine();
    // Read before Swap, which changes the selection; the union further down adds the area of the
    // restored one.
    CRect area = EditSelectionRect();
    engine.PickUpFloatingPixels();
    engine.RestoreUnderFloating();
    CRect inside = area;
    if (engine.ClipRectToImage(inside)) engine.SaveToBackup(inside.left, inside.top, inside.Width(), inside.Height());
    Swap(false);
    if (CImageSelection* edit = engine.GetEditSelection(); edit && edit->HasMask()) edit->BuildOutline(true);
    area.UnionRect(area, EditSelectionRect());
    Redraw(area);
    engine.StartOutlineTimer();
}

// Mirrors Undo: Swap brings the pasted selection back first, and only then can its floating pixels
// be stamped. The rectangle for the backup is therefore read after Swap.
void CUndoRedoImagePaste::Redo() {
    m_changed.SetRectEmpty();
    CImageEditor& engine = Engine();
    CRect area = EditSelectionRect();
    Swap(true);
    engine.StampFloating(false);
    CRect inside = EditSelectionRect();
    if (engine.ClipRectToImage(inside)) engine.SaveToBackup(inside.left, inside.top, inside.Width(), inside.Height());
    if (CImageSelection* edit = engine.GetEditSelection(); edit && edit->HasMask()) edit->BuildOutline(true);
    area.UnionRect(area, EditSelectionRect());
    Redraw(area);
    engine.StartOutlineTimer();
}

// Without recompute the last figure is returned, which is 0 until a first recomputation.
int64_t CUndoRedoImagePaste::GetSize(bool recompute) {
    if (recompute) m_size = kObjectSize + int64_t(m_snapshots.GetMemorySize());
    return m_size;
}

// ---- Paste into the selection ----

CRect CUndoRedoImagePasteToSelection::PastedPart(CImageSelection& selection) const {
    if (!selection.HasMask() || selection.GetRect() != m_selection) return {};
    return CRect(CPoint(0, 0), m_pasted);
}

// Swapping instead of copying makes undo and redo the same operation. With a selection 10 wide, 4
// cells pasted and 3 bytes a pixel, a row is 12 bytes and the next one starts 30 bytes on. An
// empty block, left by a skipped layer, fails the size test and changes nothing.
void CUndoRedoImagePasteToSelection::ExchangeBlock(CImageSelection& selection, std::vector<uint8_t>& block) const {
    const CRect part = PastedPart(selection);
    const int bpp = Engine().GetBytesPerPixel();
    const size_t row = size_t(part.Width()) * size_t(bpp);
    if (part.IsRectEmpty() || block.size() != row * size_t(part.Height())) return;
    uint8_t* floating = selection.GetFloatingPixels();
    const size_t stride = size_t(m_selection.Width()) * size_t(bpp);
    for (int y = 0; y < part.Height(); ++y)
        std::swap_ranges(block.begin() + ptrdiff_t(y * row), block.begin() + ptrdiff_t((y + 1) * row),
                         floating + y * stride);
}

bool CUndoRedoImagePasteToSelection::Execute() {
    m_changed.SetRectEmpty();
    if (!GetEditLayer() || !CheckEditLayerUnlocked() || !CheckSelectionExists()) return false;
    CImageEditor& engine = Engine();
    CClipboard clipboard;
    if (!clipboard.Open()) {
        LastError() = "クリップボードのオープンに失敗しました。";
        return false;
    }
    CDibSection source;
    if (!ReadClipboardDibSection(clipboard, source, LastError(), GetCanvasLimits().Size())) return false;
    const int w = source.GetWidth(), h = source.GetHeight();
    const std::vector<std::vector<uint8_t>> images = ReadMatchingLayerImages(clipboard, source);
    std::vector<uint8_t> mask = ReadMatchingMask(clipboard, CSize(w, h));
    clipboard.Close();
    const std::vector<CLayer*> layers = TargetLayers();
    if (layers.size() >= 2 && layers.size() != std::max<size_t>(1, images.size())) {
        LastError() = kPasteLayerCountError;
        return false;
    }
    if (mask.empty()) mask.assign(size_t(w) * size_t(h), 1);
    // Both rectangles share the corner, so the pasted size is the smaller width and height: 20 x
    // 20 into a selection of 8 x 30 gives 8 x 20.
    m_selection = EditSelectionRect();
    CRect pasted;
    pasted.IntersectRect(CRect(m_selection.TopLeft(), CSize(w, h)), m_selection);
    m_pasted = pasted.Size();
    engine.PickUpFloatingPixels();

    const int bpp = engine.GetBytesPerPixel();
    const size_t row = size_t(m_pasted.cx) * size_t(bpp);
    const size_t stride = size_t(m_selection.Width()) * size_t(bpp);
    for (size_t i = 0; i < layers.size(); ++i) {
        CImageSelection& selection = layers[i]->GetSelection();
        // Added before the skip below, so that block i belongs to target layer i even when a layer
        // is left out.
        std::vector<uint8_t>& block = m_blocks.emplace_back();
        if (PastedPart(selection).IsRectEmpty()) continue;
        uint8_t* floating = selection.GetFloatingPixels();
        // The whole rectangle is kept, with the cells the mask leaves out; those stay unchanged,
        // so exchanging them later has no effect.
        for (int y = 0; y < m_pasted.cy; ++y)
            block.insert(block.end(), floating + y * stride, floating + y * stride + row);
        CDibSection image;
        const CDibSection* from = nullptr;
        if (images.empty() && layers[i] == GetEditLayer())
            from = &source;
        else if (i < images.size() && MakeDibFromLayerImage(image, images[i], source))
            from = &image;
        CDibSection stored;
        if (from) engine.StoreDib(stored, *from, pasted.TopLeft(), nullptr);
        if (!stored.IsCreated() || stored.GetBytesPerPixel() != bpp) continue;
        for (int y = 0; y < m_pasted.cy; ++y)
            for (int x = 0; x < m_pasted.cx; ++x)
                if (mask[size_t(y) * size_t(w) + size_t(x)])
                    std::memcpy(floating + y * stride + size_t(x) * bpp, stored.GetRow(y) + size_t(x) * bpp,
                                size_t(bpp));
    }
    engine.StampFloating(false);
    CRect inside = pasted;
    if (engine.ClipRectToImage(inside)) engine.SaveToBackup(inside.left, inside.top, inside.Width(), inside.Height());
    Redraw(pasted);
    return true;
}

// Picks the floating pixels up, exchanges the blocks and stamps the result, in the same order as
// Execute.
void CUndoRedoImagePasteToSelection::Swap() {
    m_changed.SetRectEmpty();
    CImageEditor& engine = Engine();
    engine.PickUpFloatingPixels();
    const std::vector<CLayer*> layers = TargetLayers();
    for (size_t i = 0; i < layers.size() && i < m_blocks.size(); ++i)
        ExchangeBlock(layers[i]->GetSelection(), m_blocks[i]);
    engine.StampFloating(false);
    CRect pasted(m_selection.TopLeft(), m_pasted);
    // Redraw comes first because ClipRectToImage then shrinks this same rectangle.
    Redraw(pasted);
    if (engine.ClipRectToImage(pasted)) engine.SaveToBackup(pasted.left, pasted.top, pasted.Width(), pasted.Height());
}

int64_t CUndoRedoImagePasteToSelection::GetSize(bool recompute) {
    if (recompute) {
        m_size = kObjectSize;
        for (const std::vector<uint8_t>& block : m_blocks) m_size += int64_t(block.size()) + 24;
    }
    return m_size;
}
