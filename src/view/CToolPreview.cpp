#include "view/CToolPreview.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/CLayer.h"
#include "engine/CImageEditor.h"
#include "view/CImageTool.h"

namespace {

size_t RowBytes(const CLayer& layer, const CRect& rect) { return size_t(rect.Width()) * size_t(layer.GetBytesPerPixel()); }

size_t Offset(const CLayer& layer, int x, int y) {
    return (size_t(y) * size_t(layer.GetWidth()) + size_t(x)) * size_t(layer.GetBytesPerPixel());
}

bool ClipToLayer(const CLayer& layer, CRect& rect) {
    return rect.IntersectRect(rect, CRect(0, 0, layer.GetWidth(), layer.GetHeight()));
}

const CToolPreview::Patch* FindPatch(const CToolPreview& preview, const CToolPreview::Patch& like) {
    for (const CToolPreview::Patch& patch : preview.GetPatches())
        if (patch.layer == like.layer && patch.rect == like.rect) return &patch;
    return nullptr;
}

// The preview's own pixels (those it changed) go back over what the layer holds now.
void PutOver(CLayer& layer, const CRect& rect, const std::vector<uint8_t>& shown, const std::vector<uint8_t>& beneath) {
    const size_t bpp = size_t(layer.GetBytesPerPixel());
    const size_t row = RowBytes(layer, rect);
    for (int y = rect.top; y < rect.bottom; ++y) {
        uint8_t* pixels = layer.GetPixels() + Offset(layer, rect.left, y);
        const size_t at = size_t(y - rect.top) * row;
        for (size_t x = 0; x < row; x += bpp)
            if (std::memcmp(&shown[at + x], &beneath[at + x], bpp) != 0) std::memcpy(pixels + x, &shown[at + x], bpp);
    }
}

void Redraw(CImageEditor& engine, const CRect& area, bool present) {
    engine.RedrawImageRect(area.left, area.top, area.Width(), area.Height(), present, true, true, true, true);
}

}  // namespace

std::vector<uint8_t> CToolPreview::ReadRect(const CLayer& layer, const CRect& rect) {
    const size_t row = RowBytes(layer, rect);
    std::vector<uint8_t> pixels(row * size_t(rect.Height()));
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(&pixels[size_t(y - rect.top) * row], layer.GetPixels() + Offset(layer, rect.left, y), row);
    return pixels;
}

void CToolPreview::WriteRect(CLayer& layer, const CRect& rect, const std::vector<uint8_t>& pixels) {
    const size_t row = RowBytes(layer, rect);
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(layer.GetPixels() + Offset(layer, rect.left, y), &pixels[size_t(y - rect.top) * row], row);
}

void CToolPreview::AddFromBackup(CImageEditor& engine, CRect rect) {
    CLayer* layer = engine.GetEditLayer();
    if (!layer || !layer->GetPixels() || !(CSize(layer->GetWidth(), layer->GetHeight()) == engine.GetImageSize()) ||
        layer->GetBytesPerPixel() != engine.GetBytesPerPixel() || !ClipToLayer(*layer, rect))
        return;
    const uint8_t* backup = engine.GetBackupBuffer();
    if (!backup || !(engine.GetBackupSize() == engine.GetImageSize())) return;
    Patch patch{layer, rect, {}};
    const size_t row = RowBytes(*layer, rect);
    patch.beneath.resize(row * size_t(rect.Height()));
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(&patch.beneath[size_t(y - rect.top) * row], backup + Offset(*layer, rect.left, y), row);
    m_patches.push_back(std::move(patch));
}

void CToolPreview::AddSaved(CLayer& layer, CRect rect, const std::vector<uint8_t>& saved, const CRect& savedRect) {
    const size_t bpp = size_t(layer.GetBytesPerPixel());
    if (!layer.GetPixels() || !ClipToLayer(layer, rect) || !rect.IntersectRect(rect, savedRect) ||
        saved.size() < size_t(savedRect.Width()) * size_t(savedRect.Height()) * bpp)
        return;
    Patch patch{&layer, rect, {}};
    const size_t row = RowBytes(layer, rect);
    patch.beneath.resize(row * size_t(rect.Height()));
    for (int y = rect.top; y < rect.bottom; ++y) {
        const size_t from = (size_t(y - savedRect.top) * size_t(savedRect.Width()) + size_t(rect.left - savedRect.left)) * bpp;
        std::memcpy(&patch.beneath[size_t(y - rect.top) * row], &saved[from], row);
    }
    m_patches.push_back(std::move(patch));
}

void CToolPreview::Rebase(uint8_t* buffer, const CRect& bufferRect, const Patch& before) {
    CRect rect;
    if (!buffer || !before.layer || !rect.IntersectRect(before.rect, bufferRect)) return;
    const CLayer& layer = *before.layer;
    const size_t bpp = size_t(layer.GetBytesPerPixel());
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            uint8_t* kept = buffer + (size_t(y - bufferRect.top) * size_t(bufferRect.Width()) + size_t(x - bufferRect.left)) * bpp;
            const uint8_t* beneath =
                &before.beneath[(size_t(y - before.rect.top) * size_t(before.rect.Width()) + size_t(x - before.rect.left)) * bpp];
            if (std::memcmp(kept, beneath, bpp) == 0) std::memcpy(kept, layer.GetPixels() + Offset(layer, x, y), bpp);
        }
}

void CPreviewAside::SetAside(CImageEditor* engine, CImageTool* tool) {
    if (m_depth++ == 0) {
        m_engine = engine;
        m_tool = tool;
        m_stashes.clear();
    }
    // A nested call takes out what was drawn again since the outer one.
    if (engine && tool && engine == m_engine && tool == m_tool) TakeOut(*engine, *tool);
}

void CPreviewAside::TakeOut(CImageEditor& engine, CImageTool& tool) {
    CToolPreview preview;
    tool.CollectPreview(preview);
    CRect area;
    for (CToolPreview::Patch& patch : preview.GetPatches()) {
        std::vector<uint8_t> shown = CToolPreview::ReadRect(*patch.layer, patch.rect);
        if (shown == patch.beneath) continue;
        CToolPreview::WriteRect(*patch.layer, patch.rect, patch.beneath);
        area.UnionRect(area, patch.rect);
        const auto same = std::find_if(m_stashes.begin(), m_stashes.end(), [&](const Stash& stash) {
            return stash.patch.layer == patch.layer && stash.patch.rect == patch.rect;
        });
        if (same != m_stashes.end())
            same->shown = std::move(shown);
        else
            m_stashes.push_back({std::move(patch), std::move(shown)});
    }
    // The composites follow the layers, so a reader of the page sees it too.
    if (!area.IsRectEmpty()) Redraw(engine, area, false);
}

void CPreviewAside::PutBack(CImageEditor* engine, CImageTool* tool) {
    if (m_depth == 0 || --m_depth > 0) return;
    std::vector<Stash> stashes = std::move(m_stashes);
    m_stashes.clear();
    if (stashes.empty() || !engine || engine != m_engine || !tool || tool != m_tool) return;
    Restore(*engine, *tool, std::move(stashes));
}

void CPreviewAside::Restore(CImageEditor& engine, CImageTool& tool, std::vector<Stash> stashes) {
    CToolPreview now;
    tool.CollectPreview(now);
    if (now.GetPatches().empty()) return;  // the tool let go of its preview meanwhile
    bool same = true;
    CToolPreview before;
    CRect area;
    for (Stash& stash : stashes) {
        // Only a patch the tool still holds is read: a layer it let go of may be gone.
        if (!FindPatch(now, stash.patch)) {
            same = false;
            continue;
        }
        const std::vector<uint8_t> pixels = CToolPreview::ReadRect(*stash.patch.layer, stash.patch.rect);
        const bool shownAgain = pixels == stash.shown;
        same = same && (shownAgain || pixels == stash.patch.beneath);
        if (shownAgain) stash.shown = stash.patch.beneath;  // it stays as it is
        before.GetPatches().push_back(stash.patch);
        area.UnionRect(area, stash.patch.rect);
    }
    if (same) {
        for (const Stash& stash : stashes)
            if (stash.shown != stash.patch.beneath) CToolPreview::WriteRect(*stash.patch.layer, stash.patch.rect, stash.shown);
    } else if (!tool.RenewPreview(before)) {
        // The tool keeps no copy of its own: its pixels go over what lies there now.
        for (const Stash& stash : stashes)
            if (const CToolPreview::Patch* current = FindPatch(now, stash.patch))
                PutOver(*current->layer, current->rect, stash.shown, stash.patch.beneath);
    }
    if (!area.IsRectEmpty()) Redraw(engine, area, true);
}

bool CPreviewAside::HoldTimer(unsigned id) { return Hold(m_heldTimers, id); }

std::vector<unsigned> CPreviewAside::TakeHeldTimers() { return Take(m_heldTimers); }

bool CPreviewAside::Hold(std::vector<unsigned>& held, unsigned id) const {
    if (!IsAside()) return false;
    if (std::find(held.begin(), held.end(), id) == held.end()) held.push_back(id);
    return true;
}

std::vector<unsigned> CPreviewAside::Take(std::vector<unsigned>& held) const {
    if (IsAside()) return {};
    return std::exchange(held, {});
}
