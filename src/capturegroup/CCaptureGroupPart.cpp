/*
 * Holds one part's cut and placement and resolves them on demand. The part stores only indexes and
 * a rectangle; the image comes from the group data passed into each call, so GetSourcePage,
 * GetSourcePixels and GetSourcePalette give nothing while no view is bound. Page and palette
 * indexes are checked against the image at use, not when stored, because a file can carry values
 * the open image does not have. WriteChunks and ReadChunks are the two halves of the stored form
 * and share the tags.
 */
#include "capturegroup/CCaptureGroupPart.h"

#include <limits>

#include "capture/CCapturePart.h"
#include "capture/CaptureLimits.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CFileOperatorChunk.h"
#include "core/CFrameCoordinateSystem.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "engine/CPaletteEditor.h"
#include "view/CRuvo2View.h"

namespace {

// These numbers are stored in files, so each must keep its meaning.
enum : uint16_t {
    kTagDest = 1000,
    kTagUse = 1001,
    kTagLock = 1002,
    kTagGrouped = 1003,
    kTagExpanded = 1004,
    kTagTransparent = 1005,
    kTagInvert = 1006,
    kTagRotate = 1007,
    kTagBondMode = 1008,
    kTagAlpha = 1009,
    kTagPage = 1010,
    kTagPalette = 1011,
    kTagSrcRect = 1012,
};

// One value for the whole program run, shared by all parts; only SetTransparent with remember set
// changes it.
uint8_t& RememberedTransparent() {
    static uint8_t transparent = 1;
    return transparent;
}

constexpr int kIntMax = std::numeric_limits<int32_t>::max();

}  // namespace

CCaptureGroupPart::CCaptureGroupPart() : m_transparent(RememberedTransparent()) {}

// m_transparent has no default in the header and gets its value from CopyAttributes. The thumbnail
// cache is not copied; the new part starts with its own.
CCaptureGroupPart::CCaptureGroupPart(const CCaptureGroupPart& other) : CBaseData(other) { CopyAttributes(other); }

// A new field has to be added here, in IsSameAttributes and in both chunk methods, or copies,
// comparisons or files lose it.
void CCaptureGroupPart::CopyAttributes(const CCaptureGroupPart& o) {
    m_use = o.m_use;
    m_lock = o.m_lock;
    m_dest = o.m_dest;
    m_transparent = o.m_transparent;
    m_invert = o.m_invert;
    m_rotate = o.m_rotate;
    m_bondMode = o.m_bondMode;
    m_alpha = o.m_alpha;
    m_pageIndex = o.m_pageIndex;
    m_paletteIndex = o.m_paletteIndex;
    m_srcRect = o.m_srcRect;
    m_thumbnail.MarkDirty();
}

bool CCaptureGroupPart::IsSameAttributes(const CCaptureGroupPart& o) const {
    return m_use == o.m_use && m_lock == o.m_lock && m_dest == o.m_dest && m_transparent == o.m_transparent &&
           m_invert == o.m_invert && m_rotate == o.m_rotate && m_bondMode == o.m_bondMode && m_alpha == o.m_alpha &&
           m_pageIndex == o.m_pageIndex && m_paletteIndex == o.m_paletteIndex && m_srcRect == o.m_srcRect;
}

void CCaptureGroupPart::CopyFrom(const CCaptureGroupPart& other) {
    CopyAttributes(other);
    SetSelected(other.IsSelected());
    SetGrouped(other.IsGrouped());
    SetGroupOpen(other.IsGroupOpen());
}

int64_t CCaptureGroupPart::GetSize(bool withSelf) const { return withSelf ? int64_t(sizeof(CCaptureGroupPart)) : 0; }

void CCaptureGroupPart::SetTransparent(uint8_t value, bool remember) {
    m_transparent = ToFlag(value);
    if (remember) RememberedTransparent() = m_transparent;
}

// Clamped before narrowing: 256 becomes 3, where a bare uint8_t cast would make it 0.
void CCaptureGroupPart::SetInvert(int value) { m_invert = uint8_t(ClampRange(value, 0, 3)); }

void CCaptureGroupPart::SetBondMode(int value) { m_bondMode = uint8_t(ClampRange(value, 0, 2)); }

void CCaptureGroupPart::SetAlpha(int value) { m_alpha = uint8_t(ClampRange(value, 0, 100)); }

bool CCaptureGroupPart::IsQuarterTurn() const {
    return m_rotate == CCapturePart::kLeft90 || m_rotate == CCapturePart::kLeft270 ||
           m_rotate == CCapturePart::kRight90 || m_rotate == CCapturePart::kRight270;
}

CRect CCaptureGroupPart::GetRect(const CFrameCoordinateSystem& system) const {
    if (!m_use) return CRect();
    // Placed with the size of the source cut; a quarter turn then swaps the sides, so a 32 by 16
    // cut takes up 16 by 32.
    const CRect rect = system.GetRect(m_dest, m_srcRect.Size());
    return IsQuarterTurn() ? system.TransposeRect(rect) : rect;
}

CPage* CCaptureGroupPart::GetSourcePage(const CCaptureGroupGroupData& data) const {
    const CRuvo2View* view = data.GetSourceView();
    if (!view) return nullptr;
    const CRuvo2Data& image = view->GetDocument().GetData();
    return m_pageIndex >= 0 && m_pageIndex < image.GetPageCount() ? image.GetPage(m_pageIndex) : nullptr;
}

const uint8_t* CCaptureGroupPart::GetSourcePixels(const CCaptureGroupGroupData& data, int* rowLength) const {
    const CPage* page = GetSourcePage(data);
    if (!page) return nullptr;
    const uint8_t* pixels = page->GetComposite();
    // With one visible layer the engine keeps no composite: the page shows that layer.
    if (!pixels) pixels = page->GetDisplayImage();
    if (!pixels) return nullptr;
    const CRect& r = m_srcRect;
    // right and bottom are exclusive, so a cut reaching exactly to the page's width passes. An
    // empty cut passes too, but has no pixel to read.
    if (r.left < 0 || r.top < 0 || r.right > page->GetWidth() || r.bottom > page->GetHeight() || r.left > r.right ||
        r.top > r.bottom)
        return nullptr;
    // Counted in pixels, not bytes, and left unset when nothing is returned.
    if (rowLength) *rowLength = page->GetWidth();
    // Left 10, top 5 on a page 100 wide at 4 bytes per pixel gives (5 * 100 + 10) * 4 = 2040. The
    // casts come before the products, so a large page does not overflow int.
    return pixels + (size_t(r.top) * size_t(page->GetWidth()) + size_t(r.left)) * size_t(page->GetBytesPerPixel());
}

// The part's own index wins. Failing that, strict callers get none; others get the page's palette
// if the image keeps one per page and the view has an editor, else the current palette. The
// default index -1 takes this second way.
CRuvo2Palette* CCaptureGroupPart::GetSourcePalette(const CCaptureGroupGroupData& data, bool strict) const {
    CRuvo2View* view = data.GetSourceView();
    if (!view) return nullptr;
    const CRuvo2Data& image = view->GetDocument().GetData();
    if (m_paletteIndex >= 0 && m_paletteIndex < image.GetPaletteCount()) return image.GetPalette(m_paletteIndex);
    if (strict) return nullptr;
    if (image.GetPerPagePalettes() && m_pageIndex >= 0 && m_pageIndex < image.GetPageCount())
        if (CPaletteEditor* editor = view->GetPaletteEditor()) return editor->GetPaletteByPageIndex(m_pageIndex);
    return image.GetCurrentPalette();
}

const CCaptureGroupThumbnail* CCaptureGroupPart::GetThumbnail(const CCaptureGroupGroupData& data, int ownIndex) {
    std::vector<const CCaptureGroupPart*> parts;
    if (m_use) parts.push_back(this);
    const CBaseDataPtrArray* owner = GetOwner();
    // Only a collapsed, ungrouped part heads a part group. The last test catches an index that no
    // longer fits the array.
    if (owner && !IsGroupOpen() && !IsGrouped() && ownIndex >= 0 && ownIndex < owner->GetSize() &&
        owner->GetAt(ownIndex) == this) {
        // Members follow their head directly, up to the first part that is not grouped: for A
        // collapsed, b and c grouped, then D, with c unused, the list is A, b. An unused head is
        // left out while its members still count.
        for (int i = ownIndex + 1; i < owner->GetSize() && owner->GetAt(i)->IsGrouped(); ++i) {
            const auto* part = static_cast<const CCaptureGroupPart*>(owner->GetAt(i));
            if (part->m_use) parts.push_back(part);
        }
    }
    return m_thumbnail.Get(data, parts);
}

void CCaptureGroupPart::WriteChunks(CFileOperatorChunk& writer) const {
    const int32_t dest[2] = {m_dest.x, m_dest.y};
    writer.WriteChunk8Bytes(kTagDest, dest);
    writer.WriteChunkByte(kTagUse, m_use);
    writer.WriteChunkByte(kTagLock, m_lock);
    writer.WriteChunkByte(kTagGrouped, IsGrouped() ? 1 : 0);
    writer.WriteChunkByte(kTagExpanded, IsGroupOpen() ? 1 : 0);
    writer.WriteChunkByte(kTagTransparent, m_transparent);
    writer.WriteChunkByte(kTagInvert, m_invert);
    writer.WriteChunkByte(kTagRotate, m_rotate);
    writer.WriteChunkByte(kTagBondMode, m_bondMode);
    writer.WriteChunkByte(kTagAlpha, m_alpha);
    writer.WriteChunkDword(kTagPage, uint32_t(m_pageIndex));
    // The default -1 goes out as 0xFFFFFFFF, and the cast in ReadChunks turns it back into -1.
    writer.WriteChunkDword(kTagPalette, uint32_t(m_paletteIndex));
    writer.WriteChunkRect(kTagSrcRect, m_srcRect);
}

void CCaptureGroupPart::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t) {
        switch (tag) {
        case kTagDest: {
            // Read in two statements because C++ does not fix the order in which call arguments
            // are evaluated, and x comes first in the file.
            const int32_t x = int32_t(op.ReadDword());
            const int32_t y = int32_t(op.ReadDword());
            m_dest = ClampCapturePoint(x, y);
            break;
        }
        case kTagUse: m_use = ToFlag(op.ReadByte()); break;
        case kTagLock: m_lock = ToFlag(op.ReadByte()); break;
        case kTagGrouped: SetGrouped(op.ReadByte() != 0); break;
        case kTagExpanded: SetGroupOpen(op.ReadByte() != 0); break;
        case kTagTransparent: m_transparent = ToFlag(op.ReadByte()); break;
        case kTagInvert: SetInvert(op.ReadByte()); break;
        case kTagRotate: m_rotate = ClampCapturePartRotate(op.ReadByte()); break;
        case kTagBondMode: SetBondMode(op.ReadByte()); break;
        case kTagAlpha: SetAlpha(op.ReadByte()); break;
        // A stored value above 0x7FFFFFFF turns negative in the cast and ends as 0; whether the
        // page exists is left to GetSourcePage.
        case kTagPage: m_pageIndex = ClampRange(int32_t(op.ReadDword()), 0, kIntMax); break;
        case kTagPalette: m_paletteIndex = ClampRange(int32_t(op.ReadDword()), -1, kIntMax); break;
        case kTagSrcRect: m_srcRect = ClampCaptureRect(op.ReadRect()); break;
        default: break;
        }
    });
}
