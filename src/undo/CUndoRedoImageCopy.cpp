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
#include "platform/CFileException.h"
#include "undo/ClipboardImage.h"

namespace {

const char kNothingToCopy[] = "コピー対象のイメージが有りません。";

// Where a layer's pixels for the area come from: part is the covered part of
// the area (area coordinates), origin its top-left in the source.
struct Source {
    const uint8_t* bits = nullptr;
    int width = 0;
    CRect part;
    CPoint origin;
};

}  // namespace

CUndoRedoImageCopy::CUndoRedoImageCopy(int mode, IUndoRedoView* view)
    : CUndoRedoImage(view), m_mode(uint8_t(std::clamp(mode, 0, 2))) {}

bool CUndoRedoImageCopy::Execute() {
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
    std::sort(layers.begin(), layers.end(), std::greater<int>());
    return layers;
}

std::vector<uint8_t> CUndoRedoImageCopy::LayerImage(const CLayer& layer, bool floating) const {
    CImageEditor& engine = *GetImageEditor();
    const int w = m_rect.Width(), h = m_rect.Height();
    std::vector<uint8_t> image(size_t(w) * size_t(h) * size_t(layer.GetBytesPerPixel()));
    const CImageSelection& own = layer.GetSelection();
    const CImageSelection& edit = m_editLayer->GetSelection();
    // A layer selected after the selection was made has no floating pixels
    // of the area: its own pixels are taken through the edit layer's mask.
    if (m_masked && floating && own.HasMask() && own.GetRect() == m_rect) {
        engine.FillRectWithBackColor(image.data(), w, 0, 0, w, h);
        engine.CopyRectMasked(image.data(), w, 0, 0, w, h, own.GetFloatingPixels(), w, 0, 0, own.GetMask(), w, 0, 0,
                              false);
        return image;
    }
    CRect inside;
    if (!inside.IntersectRect(m_rect, CRect(0, 0, layer.GetWidth(), layer.GetHeight()))) {
        engine.FillRectWithBackColor(image.data(), w, 0, 0, w, h);
        return image;
    }
    const int x = inside.left - m_rect.left, y = inside.top - m_rect.top;
    if (!m_masked) {
        engine.CopyRect(image.data(), w, x, y, inside.Width(), inside.Height(), layer.GetPixels(), layer.GetWidth(),
                        inside.left, inside.top);
        return image;
    }
    engine.FillRectWithBackColor(image.data(), w, 0, 0, w, h);
    engine.CopyRectMasked(image.data(), w, x, y, inside.Width(), inside.Height(), layer.GetPixels(), layer.GetWidth(),
                          inside.left, inside.top, edit.GetMask(), w, x, y, false);
    return image;
}

std::vector<uint8_t> CUndoRedoImageCopy::MergedImage(const CPage& page, const std::vector<int>& layers) const {
    CImageEditor& engine = *GetImageEditor();
    const int w = m_rect.Width(), h = m_rect.Height();
    const bool floating = m_masked && m_mode == kTargetLayers;
    auto sourceOf = [&](const CLayer& layer) {
        Source source;
        const CImageSelection& own = layer.GetSelection();
        if (floating && own.HasMask() && own.GetRect() == m_rect) {
            source = {own.GetFloatingPixels(), w, CRect(0, 0, w, h), CPoint(0, 0)};
        } else if (source.part.IntersectRect(m_rect, CRect(0, 0, layer.GetWidth(), layer.GetHeight()))) {
            source.bits = layer.GetPixels();
            source.width = layer.GetWidth();
            source.origin = source.part.TopLeft();
            source.part.OffsetRect(-m_rect.left, -m_rect.top);
        }
        return source;
    };
    std::vector<uint8_t> merged(size_t(w) * size_t(h) * size_t(page.GetBytesPerPixel()));
    if (m_masked) engine.FillRectWithBackColor(merged.data(), w, 0, 0, w, h);
    const uint8_t* mask = m_editLayer->GetSelection().GetMask();
    bool first = true;
    for (int index : layers) {
        const Source s = sourceOf(*page.GetLayer(index));
        if (!s.bits) continue;
        const CRect& p = s.part;
        if (!m_masked && first)
            engine.CopyRect(merged.data(), w, p.left, p.top, p.Width(), p.Height(), s.bits, s.width, s.origin.x,
                            s.origin.y);
        else if (!m_masked)
            engine.CopyRectKeyedReplace(merged.data(), w, p.left, p.top, p.Width(), p.Height(), s.bits, s.width,
                                        s.origin.x, s.origin.y, nullptr);
        else if (first)
            engine.CopyRectMasked(merged.data(), w, p.left, p.top, p.Width(), p.Height(), s.bits, s.width, s.origin.x,
                                  s.origin.y, mask, w, p.left, p.top, false);
        else
            engine.CopyRectKeyed(merged.data(), w, p.left, p.top, p.Width(), p.Height(), s.bits, s.width, s.origin.x,
                                 s.origin.y, mask, w, p.left, p.top);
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
        std::vector<RGBQUAD> table(size_t(dib.GetColorCount()));
        for (int i = 0; i < dib.GetColorCount() && i < colors; ++i) {
            const uint8_t* c = palette->GetColor(i);
            table[size_t(i)] = RGBQUAD{c[0], c[1], c[2], 0};
        }
        dib.SetColorTable(table.data());
    }
    dib.PackRows(merged.data(), m_rect.Width());
    CClipboardDib target(clipboard);
    return dib.CopyToClipboard(target);
}

bool CUndoRedoImageCopy::PutLayerInfo(CClipboard& clipboard, const CPage& page, const std::vector<int>& layers) const {
    return WriteChunkStreamToClipboard(clipboard, GetClipboardFormat(kCfLayerInfo), [&](CFileOperatorChunk& writer) {
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            writer.BeginChunk(0);
            page.GetLayer(*it)->WriteInfoChunks(writer);
            writer.EndChunk();
        }
    });
}
