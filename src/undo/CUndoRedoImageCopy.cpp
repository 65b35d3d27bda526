/*
 * Copies the selected area, or the whole page, to the clipboard in several formats. Execute turns
 * exceptions into LastError texts around Copy, which does the work in order: open and empty the
 * clipboard, fix the area, list the layers, then write the bitmap, the layer data and the mask.
 * Copy sets m_editLayer, m_masked and m_rect before anything else is built, because the image
 * builders read them instead of taking parameters. Each image is a packed buffer of the area's
 * size, whose top left corner corresponds to that of m_rect.
 */
#include "undo/CUndoRedoImageCopy.h"

#include <algorithm>
#include <new>

#include "core/CClipboard.h"
#include "core/CFileOperatorChunk.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/ClipboardFormats.h"
#include "engine/CDib.h"
#include "engine/CImageEditor.h"
#include "engine/PixelCopy.h"
#include "platform/CFileException.h"
#include "undo/ClipboardImage.h"

namespace {

const char kNothingToCopy[] = "コピー対象のイメージが有りません。";

}  // namespace

// Clamping comes before the narrowing: 7 becomes 2 and -1 becomes 0, whereas a bare cast would
// wrap 256 to 0.
CUndoRedoImageCopy::CUndoRedoImageCopy(int mode, IUndoRedoView* view)
    : CUndoRedoImage(view), m_mode(uint8_t(std::clamp(mode, 0, 2))) {}

bool CUndoRedoImageCopy::Execute() {
    // The bad_alloc handler has to stay ahead of the one for std::exception, its base class, or
    // running out of memory would get the general message.
    try {
        return Copy();
    } catch (const CFileException& e) {
        LastError() = e.what();
    } catch (const std::bad_alloc&) {
        LastError() = "メモリの確保に失敗しました。";
    } catch (const std::exception&) {
        LastError() = "例外が発生しました。";
    }
    return false;
}

bool CUndoRedoImageCopy::Copy() {
    CClipboard clipboard;
    if (!clipboard.Open()) {
        LastError() = "クリップボードのオープンに失敗しました。";
        return false;
    }
    clipboard.Empty();
    const CPage* page = GetEditPage();
    m_editLayer = GetEditLayer();
    if (!page || !m_editLayer) {
        LastError() = kNothingToCopy;
        return false;
    }
    const CImageSelection& selection = m_editLayer->GetSelection();
    m_masked = selection.HasMask();
    m_rect = m_masked ? selection.GetRect() : CRect(0, 0, page->GetWidth(), page->GetHeight());
    const std::vector<int> layers = ListLayers(*page);
    if (layers.empty()) {
        LastError() = kNothingToCopy;
        return false;
    }
    // Must run before the images are built, since MergedImage and LayerImage read the floating
    // pixels in this mode. The merged modes read the layers' own pixels and skip it.
    if (m_masked && m_mode == kTargetLayers) GetImageEditor()->PickUpFloatingPixels();

    if (!PutDib(clipboard, MergedImage(*page, layers))) {
        LastError() = "クリップボードへDIBデータを保存出来ませんでした。";
        return false;
    }
    if (m_mode == kTargetLayers) {
        // The own formats hold the layers in increasing index.
        std::vector<std::vector<uint8_t>> images;
        for (auto it = layers.rbegin(); it != layers.rend(); ++it)
            images.push_back(LayerImage(*page->GetLayer(*it), true));
        const int bits = GetData().GetBitDepth();
        std::string error;
        if (!WriteClipboardLayerImages(clipboard, images, GetData().GetDrawColor().GetColor(bits),
                                       GetData().GetBackColor().GetColor(bits), error)) {
            LastError() = error;
            return false;
        }
        if (!m_masked && !PutLayerInfo(clipboard, *page, layers)) {
            LastError() = "メモリの確保に失敗しました。";
            return false;
        }
    }
    // Reached in all three modes, and also with a selection that has no mask.
    if (!WriteSelectionMaskToClipboard(clipboard, selection)) {
        LastError() = "範囲マスク情報の転送に失敗しました。";
        return false;
    }
    return true;
}

std::vector<int> CUndoRedoImageCopy::ListLayers(const CPage& page) const {
    std::vector<int> layers;
    if (m_mode == kTargetLayers) {
        std::vector<unsigned> selected;
        page.GetLayers().GetSelectedIndices(selected);
        layers.assign(selected.begin(), selected.end());
    } else if (m_mode == kVisibleMerged) {
        page.GetVisibleLayers(layers);
    } else {
        for (int i = 0; i < page.GetLayerCount(); ++i) layers.push_back(i);
    }
    // Descending order lets MergedImage start at the bottom and lay each further layer on top.
    // Layers 0, 2 and 4 are listed as 4, 2, 0, and the layer formats walk the list backwards.
    std::sort(layers.begin(), layers.end(), std::greater<int>());
    return layers;
}

std::vector<uint8_t> CUndoRedoImageCopy::LayerImage(const CLayer& layer, bool floating) const {
    CImageEditor& engine = *GetImageEditor();
    const int w = m_rect.Width(), h = m_rect.Height(), bpp = layer.GetBytesPerPixel();
    std::vector<uint8_t> image(size_t(w) * size_t(h) * size_t(bpp));
    const PixelView target = PixelView::Packed(image.data(), w, h, bpp);
    const CImageSelection& own = layer.GetSelection();
    const ConstPixelView mask = ConstPixelView::Packed(m_editLayer->GetSelection().GetMask(), w, h, 1);
    // Pixels the mask leaves out keep this background colour, as the masked copies below do not
    // write them.
    if (m_masked) engine.FillRectWithBackColor(image.data(), w, 0, 0, w, h);
    // A layer selected after the selection was made has no floating pixels
    // of the area: its own pixels are taken through the edit layer's mask.
    if (m_masked && floating && own.HasMask() && own.GetRect() == m_rect) {
        // Equal rectangles mean that the floating pixels and the layer's own mask are w by h, as
        // these packed views assume, so both are read from their origin without clipping.
        CopyPixelsMasked(target, ConstPixelView::Packed(own.GetFloatingPixels(), w, h, bpp),
                         ConstPixelView::Packed(own.GetMask(), w, h, 1), {target.Bounds(), {}, {}}, false);
        return image;
    }
    PixelClip clip{target.Bounds(), m_rect.TopLeft(), {}};
    // A layer may be smaller than the area. With an area 64 wide starting at x = 100 and a layer
    // 120 wide, 20 columns remain. When nothing overlaps, the result is plain background; a masked
    // image was already filled above.
    if (!clip.ClipTo(target.size, CSize(layer.GetWidth(), layer.GetHeight()))) {
        if (!m_masked) engine.FillRectWithBackColor(image.data(), w, 0, 0, w, h);
        return image;
    }
    // The mask has the area's coordinates, like the target. Clipping can move the target's corner,
    // so the mask offset is taken afterwards.
    clip.mask = clip.target.TopLeft();
    if (m_masked)
        CopyPixelsMasked(target, LayerPixels(layer), mask, clip, false);
    else
        CopyPixels(target, LayerPixels(layer), clip);
    return image;
}

std::vector<uint8_t> CUndoRedoImageCopy::MergedImage(const CPage& page, const std::vector<int>& layers) const {
    CImageEditor& engine = *GetImageEditor();
    const int w = m_rect.Width(), h = m_rect.Height(), bpp = page.GetBytesPerPixel();
    const bool floating = m_masked && m_mode == kTargetLayers;
    std::vector<uint8_t> merged(size_t(w) * size_t(h) * size_t(bpp));
    const PixelView target = PixelView::Packed(merged.data(), w, h, bpp);
    if (m_masked) engine.FillRectWithBackColor(merged.data(), w, 0, 0, w, h);
    const ConstPixelView mask = ConstPixelView::Packed(m_editLayer->GetSelection().GetMask(), w, h, 1);
    const PixelKey key = engine.GetPixelKey(nullptr);
    // Stays true until a layer has really been copied, so one that misses the area does not use it
    // up. The first copy is made without the key, and later layers go over it through the key.
    bool first = true;
    for (int index : layers) {
        const CLayer& layer = *page.GetLayer(index);
        const CImageSelection& own = layer.GetSelection();
        ConstPixelView source = LayerPixels(layer);
        PixelClip clip{target.Bounds(), m_rect.TopLeft(), {}};
        if (floating && own.HasMask() && own.GetRect() == m_rect) {
            source = ConstPixelView::Packed(own.GetFloatingPixels(), w, h, bpp);
            // The floating buffer starts at the area's corner, not the page's, so the source
            // offset returns to zero.
            clip.source = CPoint(0, 0);
        } else if (!clip.ClipTo(target.size, source.size)) {
            continue;
        }
        clip.mask = clip.target.TopLeft();
        if (!m_masked && first)
            CopyPixels(target, source, clip);
        else if (first)
            CopyPixelsMasked(target, source, mask, clip, false);
        else
            CopyPixelsKeyed(target, source, m_masked ? mask : ConstPixelView(), clip, key);
        first = false;
    }
    return merged;
}

bool CUndoRedoImageCopy::PutDib(CClipboard& clipboard, const std::vector<uint8_t>& merged) const {
    const int bits = GetData().GetBitDepth();
    const CRuvo2Palette* palette = GetImageEditor()->GetPalette();
    const int colors = palette ? palette->GetColorCount() : 0;
    CDib dib;
    if (!dib.Create(m_rect.Width(), m_rect.Height(), bits, colors)) return false;
    if (bits <= 8) {
        // Sized by the bitmap and filled up to the smaller of the two counts: with 256 entries and
        // 16 palette colours, entries 16 to 255 stay zero.
        std::vector<RGBQUAD> table(size_t(dib.GetColorCount()));
        for (int i = 0; i < dib.GetColorCount() && i < colors; ++i) {
            // RGBQUAD begins with blue, so the palette's bytes are taken as blue, green, red.
            const uint8_t* c = palette->GetColor(i);
            table[size_t(i)] = RGBQUAD{c[0], c[1], c[2], 0};
        }
        dib.SetColorTable(table.data());
    }
    // The merged rows are packed, while DIB rows are padded to a multiple of 4 bytes: 3 pixels at
    // 24 bits grow from 9 to 12 bytes.
    dib.PackRows(merged.data(), m_rect.Width());
    CClipboardDib target(clipboard);
    return dib.CopyToClipboard(target);
}

bool CUndoRedoImageCopy::PutLayerInfo(CClipboard& clipboard, const CPage& page, const std::vector<int>& layers) const {
    return WriteChunkStreamToClipboard(clipboard, GetClipboardFormat(kCfLayerInfo), [&](CFileOperatorChunk& writer) {
        // One chunk per layer, in the same increasing order as the layer images, so the entries of
        // both formats correspond by position.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            writer.BeginChunk(0);
            page.GetLayer(*it)->WriteInfoChunks(writer);
            writer.EndChunk();
        }
    });
}
