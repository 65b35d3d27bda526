/*
 * Ties a part to the pixels of an open image view and stores that tie as tagged chunks. Reading
 * leaves a path and link numbers; binding swaps the path for a view pointer, and Relink turns the
 * numbers into indexes, the page before the layer, because layers are looked up in the linked
 * page. The getters then go from the view to page, layer, palette and pixels, checking each index
 * against the present lists. ReleaseView turns the pointer back into a path. The remaining
 * functions convert option codes and find or open views.
 */
#include "capture/CCapturePart.h"

#include <filesystem>

#include "capture/CaptureLimits.h"
#include "capture/ICaptureHost.h"
#include "core/CFileOperatorChunk.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/PathFunctions.h"
#include "engine/CPaletteEditor.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {

// These numbers are stored with the data and shared by WriteChunks and ReadChunks; after a change,
// values stored under the old number would be ignored.
enum : uint16_t {
    kTagDest = 1000,
    kTagVisibleLayer = 1001,
    kTagTransparent = 1002,
    kTagInvert = 1003,
    kTagRotate = 1004,
    kTagBondMode = 1005,
    kTagAlpha = 1006,
    kTagPath = 2000,
    kTagPage = 2001,
    kTagLayer = 2002,
    kTagPalette = 2003,
    kTagSrcRect = 2004,
};

struct Defaults {
    uint8_t visibleLayer = 1;
    uint8_t transparent = 1;
};
// One copy for the whole run: a setter called with remember changes what parts made by the default
// constructor start with.
Defaults& Remembered() {
    static Defaults defaults;
    return defaults;
}

// Links resolve against the numbered elements of a document array.
class CArrayLinkTarget : public ILinkTarget {
public:
    explicit CArrayLinkTarget(const CBaseDataPtrArray& array) : m_array(array) {}
    int GetLinkCount() const override { return m_array.GetSize(); }
    int GetLinkNumber(int index) const override { return m_array.GetAt(index)->GetNumber(); }
    int FindLinkIndex(int number) override { return m_array.FindIndexByNumber(number); }

private:
    const CBaseDataPtrArray& m_array;
};

// A link that cannot be resolved gets index -1, which the getters reject, so an old index cannot
// pick some other element.
void ResolveLink(CLinkToData& link, const CBaseDataPtrArray& array) {
    CArrayLinkTarget target(array);
    if (!link.Resolve(target)) link.SetIndex(-1);
}

const uint8_t kFlipValues[] = {0, 1, 2, 3};
const uint8_t kRotateValues[] = {0, 10, 11, 12, 20, 21, 22};
const uint8_t kBlendValues[] = {0, 1, 2};

bool IsAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

CRuvo2View* FindOpenView(const std::string& path) {
    CRuvo2ViewManager* manager = GetViewManager();
    if (!manager) return nullptr;
    return IsAbsolute(path) ? manager->FindViewByPath(path) : manager->FindViewByFileName(path);
}

}  // namespace

CCapturePart::CCapturePart() : m_visibleLayer(Remembered().visibleLayer), m_transparent(Remembered().transparent) {}

// m_visibleLayer and m_transparent have no initialiser in the class, so CopyAttributes has to set
// them here.
CCapturePart::CCapturePart(const CCapturePart& other) : CBaseData(other) { CopyAttributes(other); }

void CCapturePart::CopyFrom(const CCapturePart& other) {
    CopyAttributes(other);
    SetSelected(other.IsSelected());
    SetGrouped(other.IsGrouped());
    SetGroupOpen(other.IsGroupOpen());
}

void CCapturePart::CopyAttributes(const CCapturePart& o) {
    m_dest = o.m_dest;
    m_visibleLayer = o.m_visibleLayer;
    m_transparent = o.m_transparent;
    m_invert = o.m_invert;
    m_rotate = o.m_rotate;
    m_bondMode = o.m_bondMode;
    m_alpha = o.m_alpha;
    m_view = o.m_view;
    m_path = o.m_path;
    m_pageLink = o.m_pageLink;
    m_layerLink = o.m_layerLink;
    m_paletteLink = o.m_paletteLink;
    m_srcRect = o.m_srcRect;
}

// Must cover the same fields as CopyAttributes. View and path are compared as they stand, so a
// bound and an unbound part of the same image count as different.
bool CCapturePart::IsSameAttributes(const CCapturePart& o) const {
    return m_dest == o.m_dest && m_visibleLayer == o.m_visibleLayer && m_transparent == o.m_transparent &&
           m_invert == o.m_invert && m_rotate == o.m_rotate && m_bondMode == o.m_bondMode && m_alpha == o.m_alpha &&
           m_view == o.m_view && m_path == o.m_path && m_pageLink == o.m_pageLink && m_layerLink == o.m_layerLink &&
           m_paletteLink == o.m_paletteLink && m_srcRect == o.m_srcRect;
}

int64_t CCapturePart::GetSize(bool withSelf) const { return withSelf ? int64_t(sizeof(CCapturePart)) : 0; }

bool CCapturePart::IsQuarterTurn() const {
    return m_rotate == kLeft90 || m_rotate == kLeft270 || m_rotate == kRight90 || m_rotate == kRight270;
}

void CCapturePart::SetVisibleLayer(uint8_t value, bool remember) {
    m_visibleLayer = ToFlag(value);
    if (remember) Remembered().visibleLayer = m_visibleLayer;
}

void CCapturePart::SetTransparent(uint8_t value, bool remember) {
    m_transparent = ToFlag(value);
    if (remember) Remembered().transparent = m_transparent;
}

// A relative path is matched against open views and opens no file. An absolute path may open its
// file, and failing that the same file name in baseFolder. The folder is joined as it is and must
// end in a separator: "/img/" with "/old/a.x" tries "/img/a.x". Links are not resolved here, so
// Relink has to follow.
void CCapturePart::BindSource(CaptureViewCache& cache, const std::string& baseFolder) {
    if (m_view || m_path.empty()) return;
    const std::string key = IsAbsolute(m_path) ? NormalizePath(m_path) : m_path;
    CRuvo2View* view = nullptr;
    // A null entry counts as found, so a miss is not searched again. The base folder is not part
    // of the key, so one cache should serve one folder.
    if (const auto it = cache.find(key); it != cache.end()) {
        view = it->second;
    } else {
        if (!IsAbsolute(m_path)) {
            view = FindOpenView(m_path);
        } else {
            view = FindOrOpenImageView(m_path);
            if (!view && !baseFolder.empty()) view = FindOrOpenImageView(baseFolder + GetFileNameFromPath(m_path));
        }
        cache[key] = view;
    }
    if (view) {
        m_view = view;
        m_path.clear();
    }
}

// Looks only among open views, even for an absolute path. With a shared cache, a miss recorded
// here would also keep BindSource from opening the file.
void CCapturePart::BindOpenSource(CaptureViewCache& cache) {
    if (m_view || m_path.empty()) return;
    const std::string key = IsAbsolute(m_path) ? NormalizePath(m_path) : m_path;
    CRuvo2View* view = nullptr;
    if (const auto it = cache.find(key); it != cache.end()) {
        view = it->second;
    } else {
        view = FindOpenView(m_path);
        cache[key] = view;
    }
    if (view) {
        m_view = view;
        m_path.clear();
    }
}

void CCapturePart::BindOpenSourceAndRelink(CaptureViewCache& cache) {
    // Noted before binding, so that the links are resolved again only when this very call made the
    // binding.
    const bool wasBound = m_view != nullptr;
    BindOpenSource(cache);
    if (!wasBound && m_view) Relink(m_view);
}

// A null view stands for whichever view is bound; a call for some other view leaves the part
// alone.
void CCapturePart::Relink(CRuvo2View* view) {
    if (!m_view || (view && view != m_view)) return;
    ResolvePageLink();
    ResolveLayerLink();
    ResolvePaletteLink();
}

void CCapturePart::ResolvePageLink() {
    if (m_view) ResolveLink(m_pageLink, m_view->GetDocument().GetData().GetPages());
}

// Without a source page the layer index is dropped, whereas the page and palette links of an
// unbound part keep theirs.
void CCapturePart::ResolveLayerLink() {
    if (const CPage* page = GetSourcePage())
        ResolveLink(m_layerLink, page->GetLayers());
    else
        m_layerLink.SetIndex(-1);
}

void CCapturePart::ResolvePaletteLink() {
    if (m_view) ResolveLink(m_paletteLink, m_view->GetDocument().GetData().GetPalettes());
}

void CCapturePart::ReleaseView(CRuvo2View* view) {
    if (!m_view || m_view != view) return;
    // Gives a later bind something to search for. The links keep their numbers, so Relink can look
    // for the same page, layer and palette again.
    m_path = view->GetDocument().GetPathName();
    m_view = nullptr;
}

CPage* CCapturePart::GetSourcePage() const {
    if (!m_view) return nullptr;
    const CRuvo2Data& data = m_view->GetDocument().GetData();
    const int index = m_pageLink.GetIndex();
    return index >= 0 && index < data.GetPageCount() ? data.GetPage(index) : nullptr;
}

CLayer* CCapturePart::GetSourceLayer(const CPage* page) const {
    if (!page) page = GetSourcePage();
    const int index = m_layerLink.GetIndex();
    return page && index >= 0 && index < page->GetLayerCount() ? page->GetLayer(index) : nullptr;
}

// With strict the result is the linked palette or none. Otherwise a missing link falls back to the
// page's own palette when the image keeps palettes per page and has an editor, and then to the
// current palette.
CRuvo2Palette* CCapturePart::GetSourcePalette(bool strict) const {
    if (!m_view) return nullptr;
    const CRuvo2Data& data = m_view->GetDocument().GetData();
    const int index = m_paletteLink.GetIndex();
    if (index >= 0 && index < data.GetPaletteCount()) return data.GetPalette(index);
    if (strict) return nullptr;
    const int pageIndex = m_pageLink.GetIndex();
    if (data.GetPerPagePalettes() && pageIndex >= 0 && pageIndex < data.GetPageCount())
        if (CPaletteEditor* editor = m_view->GetPaletteEditor()) return editor->GetPaletteByPageIndex(pageIndex);
    return data.GetCurrentPalette();
}

const uint8_t* CCapturePart::GetSourcePixels(int* rowLength) const {
    const CPage* page = GetSourcePage();
    if (!page) return nullptr;
    const uint8_t* pixels = nullptr;
    // Zero selects the linked layer, any other value the merged image. A missing layer falls
    // through to the merged image as well.
    if (m_visibleLayer == 0)
        if (const CLayer* layer = GetSourceLayer(page)) pixels = layer->GetPixels();
    if (!pixels) pixels = page->GetComposite();
    // A page with one visible layer shows that layer and keeps no composite.
    if (!pixels) pixels = page->GetDisplayImage();
    if (!pixels) return nullptr;
    const CRect& r = m_srcRect;
    // Right and bottom are exclusive and may equal the page size. An empty rectangle passes too,
    // so a caller must bound its reading by the rectangle's size.
    if (r.left < 0 || r.top < 0 || r.right > page->GetWidth() || r.bottom > page->GetHeight() || r.left > r.right ||
        r.top > r.bottom)
        return nullptr;
    if (rowLength) *rowLength = page->GetWidth();
    // Rows are one page width apart, and rowLength counts pixels, not bytes. On a page 10 wide
    // with one byte per pixel, left 3 and top 2 give 2 * 10 + 3 = 23.
    return pixels + (size_t(r.top) * size_t(page->GetWidth()) + size_t(r.left)) * size_t(page->GetBytesPerPixel());
}

std::string CCapturePart::GetSourcePath() const { return m_view ? GetViewDocumentPath(*m_view) : m_path; }

void CCapturePart::WriteChunks(CFileOperatorChunk& writer) const {
    const int32_t dest[2] = {m_dest.x, m_dest.y};
    writer.WriteChunk8Bytes(kTagDest, dest);
    writer.WriteChunkByte(kTagVisibleLayer, m_visibleLayer);
    writer.WriteChunkByte(kTagTransparent, m_transparent);
    writer.WriteChunkByte(kTagInvert, m_invert);
    writer.WriteChunkByte(kTagRotate, m_rotate);
    writer.WriteChunkByte(kTagBondMode, m_bondMode);
    writer.WriteChunkByte(kTagAlpha, m_alpha);
    const std::string path = GetSourcePath();
    if (!path.empty()) writer.WriteChunkString(kTagPath, path);
    // Numbers are stored rather than indexes, because an index is just a position in the list as
    // it is now.
    writer.WriteChunkDword(kTagPage, uint32_t(m_pageLink.GetNumber()));
    writer.WriteChunkDword(kTagLayer, uint32_t(m_layerLink.GetNumber()));
    writer.WriteChunkDword(kTagPalette, uint32_t(m_paletteLink.GetNumber()));
    writer.WriteChunkRect(kTagSrcRect, m_srcRect);
}

// Fields whose tag does not occur keep their present value. Option values are limited on the way
// in, so the rest of the code can count on their ranges: an opacity of 250 becomes 100. Link
// indexes stay at -1 until Relink.
void CCapturePart::ReadChunks(CFileOperator& reader, uint32_t blockSize) {
    reader.ReadChunks(blockSize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagDest: {
            // Read in two statements because C++ does not fix the order in which call arguments
            // are evaluated, and x is stored before y.
            const int32_t x = int32_t(op.ReadDword());
            const int32_t y = int32_t(op.ReadDword());
            m_dest = ClampCapturePoint(x, y);
            break;
        }
        case kTagVisibleLayer: m_visibleLayer = ToFlag(op.ReadByte()); break;
        case kTagTransparent: m_transparent = ToFlag(op.ReadByte()); break;
        case kTagInvert: m_invert = uint8_t(ClampRange(op.ReadByte(), 0, 3)); break;
        case kTagRotate: m_rotate = ClampCapturePartRotate(op.ReadByte()); break;
        case kTagBondMode: m_bondMode = uint8_t(ClampRange(op.ReadByte(), 0, 2)); break;
        case kTagAlpha: m_alpha = uint8_t(ClampRange(op.ReadByte(), 0, 100)); break;
        case kTagPath: op.ReadString(m_path, size); break;
        case kTagPage: m_pageLink.Set(int32_t(op.ReadDword()), -1); break;
        case kTagLayer: m_layerLink.Set(int32_t(op.ReadDword()), -1); break;
        case kTagPalette: m_paletteLink.Set(int32_t(op.ReadDword()), -1); break;
        case kTagSrcRect: m_srcRect = ClampCaptureRect(op.ReadRect()); break;
        default: break;
        }
    });
}

const char* GetCapturePartFlipName(int value) {
    static const char* const names[] = {"無し", "左右", "上下", "上下左右"};
    return value >= 0 && value < 4 ? names[value] : "";
}

const char* GetCapturePartRotateName(int value) {
    switch (value) {
    case 0: return "無し";
    case 10: return "左90°";
    case 11: return "左180°";
    case 12: return "左270°";
    case 20: return "右90°";
    case 21: return "右180°";
    case 22: return "右270°";
    default: return "";
    }
}

const char* GetCapturePartBlendName(int value) {
    static const char* const names[] = {"通常", "加算", "減算"};
    return value >= 0 && value < 3 ? names[value] : "";
}

const uint8_t* GetCapturePartFlipValues(int* count) {
    *count = int(std::size(kFlipValues));
    return kFlipValues;
}

const uint8_t* GetCapturePartRotateValues(int* count) {
    *count = int(std::size(kRotateValues));
    return kRotateValues;
}

const uint8_t* GetCapturePartBlendValues(int* count) {
    *count = int(std::size(kBlendValues));
    return kBlendValues;
}

// Left turns are positive and right turns negative. 180 and -180 have separate codes, 11 and 21,
// so a round trip keeps the direction. Angles are not wrapped: 450 gives 0.
int CapturePartRotateFromDegrees(int degrees) {
    switch (degrees) {
    case 90: return 10;
    case 180: return 11;
    case 270: return 12;
    case -90: return 20;
    case -180: return 21;
    case -270: return 22;
    default: return 0;
    }
}

int CapturePartRotateToDegrees(int code) {
    switch (code) {
    case 10: return 90;
    case 11: return 180;
    case 12: return 270;
    case 20: return -90;
    case 21: return -180;
    case 22: return -270;
    default: return 0;
    }
}

// A code counts as known when it has a name: 13 has none and gives 0. A new code therefore needs a
// name as well as entries in kRotateValues and both degree conversions.
uint8_t ClampCapturePartRotate(int code) { return GetCapturePartRotateName(code)[0] != '\0' ? uint8_t(code) : 0; }

std::string GetViewDocumentPath(const CRuvo2View& view) {
    const CRuvo2Doc& document = view.GetDocument();
    return document.GetPathName().empty() ? document.GetDisplayName() : document.GetPathName();
}

CRuvo2View* FindOrOpenImageView(const std::string& path) {
    if (path.empty()) return nullptr;
    if (CRuvo2ViewManager* manager = GetViewManager())
        if (CRuvo2View* view = manager->FindViewByPath(path)) return view;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    ICaptureHost* host = GetCaptureHost();
    return host ? host->OpenImageView(path) : nullptr;
}
