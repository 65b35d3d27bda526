/*
 * Holds the patterns of a capture document and moves them to and from the chunked file body. A
 * load picks a reader by the detected format, then binds the parts to source images, completes the
 * links of the older forms, relinks and recomputes the bounds. That order matters, since links can
 * be completed only for parts that already have a view. The binding and link passes share one walk
 * over the parts, and a failed read goes back to the empty state through ClearContent.
 */
#include "capture/CCaptureData.h"

#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureDataExportOption.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureArrays.h"
#include "capture/CaptureLimits.h"
#include "core/CFileOperatorChunk.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/DelayUnit.h"
#include "core/TextFunctions.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"

namespace {

enum : uint16_t {
    kTagDelayUnit = 1000,
    kTagCoordinates = 1001,
    kTagExportOption = 1002,
    kTagCount = 2000,
    kTagPatternCounter = 2001,
    kTagPattern = 2002,
};

// Keeps the trailing slash, so "a/b.anm" gives "a/" and a file name can be appended directly; a
// path without a slash gives an empty string.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

CCaptureData::CCaptureData() : m_delayUnit(uint8_t(GetDefaultDelayUnit())) {}

CCaptureData::~CCaptureData() = default;

CCapturePattern* CCaptureData::GetPattern(int index) const {
    return static_cast<CCapturePattern*>(m_patterns.GetAt(index));
}

int CCaptureData::AddPattern() {
    auto* pattern = new CCapturePattern;
    // The number comes from the counter and not from the pattern count, so deleting a pattern does
    // not free its name: after Pattern01 to Pattern03, the next is Pattern04 whichever was
    // removed.
    pattern->m_name = FormatString("Pattern%02d", ++m_patternNameCounter);
    AppendPattern(pattern);
    return m_patterns.GetSize() - 1;
}

void CCaptureData::AppendPattern(CCapturePattern* pattern) {
    m_patterns.InsertElement(m_patterns.GetSize(), pattern, true, true);
}

void CCaptureData::SelectPattern(int index, bool onlyIfChanged) { SelectOnly(m_patterns, index, onlyIfChanged); }

// Null when the current index lies outside the array, as in a document without patterns, so
// callers have to test the result.
CCapturePattern* CCaptureData::GetCurrentPattern() const {
    const int index = m_patterns.GetCurrentIndex();
    return index >= 0 && index < m_patterns.GetSize() ? GetPattern(index) : nullptr;
}

// Clamped before it is narrowed to a byte: 300 becomes the last unit, where the bare cast would
// make it 44.
void CCaptureData::SetDelayUnit(int unit) { m_delayUnit = uint8_t(ClampRange(unit, 0, kDelayUnitCount - 1)); }

bool CCaptureData::ChangeDelayUnit(int unit) {
    if (unit == m_delayUnit) return false;
    SetDelayUnit(unit);
    MarkUnsavedChange();
    return true;
}

// Visits patterns, frames and parts in index order. The method is const but hands out modifiable
// parts, which the binding and link passes below rely on.
void CCaptureData::ForEachPart(const std::function<void(CCapturePart&)>& fn) const {
    for (int p = 0; p < m_patterns.GetSize(); ++p) {
        const CCapturePattern& pattern = *GetPattern(p);
        for (int f = 0; f < pattern.GetFrameCount(); ++f) {
            const CCaptureFrame& frame = *pattern.GetFrame(f);
            for (int i = 0; i < frame.GetPartCount(); ++i) fn(*frame.GetPart(i));
        }
    }
}

// One cache serves all parts of this pass and is dropped at its end; the document's folder goes
// along for finding the images.
void CCaptureData::BindSourceImages(const std::string& filePath) {
    CaptureViewCache cache;
    const std::string folder = FolderOf(filePath);
    ForEachPart([&](CCapturePart& part) { part.BindSource(cache, folder); });
}

void CCaptureData::BindOpenSources(CaptureViewCache& cache) {
    ForEachPart([&](CCapturePart& part) { part.BindOpenSource(cache); });
}

void CCaptureData::BindOpenSourcesAndRelink(CaptureViewCache& cache) {
    ForEachPart([&](CCapturePart& part) { part.BindOpenSourceAndRelink(cache); });
}

void CCaptureData::RelinkSources(CRuvo2View* view) {
    ForEachPart([&](CCapturePart& part) { part.Relink(view); });
}

void CCaptureData::ReleaseView(CRuvo2View* view) {
    ForEachPart([&](CCapturePart& part) { part.ReleaseView(view); });
    GetCommandList().Clear();
}

// The result depends on m_coordinates, so it has to run again after the coordinate rule or the
// patterns change.
void CCaptureData::UpdateAllBounds() {
    for (int p = 0; p < m_patterns.GetSize(); ++p) GetPattern(p)->UpdateBounds(m_coordinates);
}

// Links parts that have a view but no linked page to the current page of the view's document. A
// part whose page is already linked is left alone entirely, its layer link included.
void CCaptureData::ResolveLegacyLinks() {
    ForEachPart([](CCapturePart& part) {
        if (!part.m_view || part.m_pageLink.IsLinked()) return;
        const CRuvo2Data& data = part.m_view->GetDocument().GetData();
        const CPage* page = data.GetCurrentPage();
        if (!page) return;
        part.m_pageLink.Set(page->GetNumber(), data.GetCurrentPageIndex());
        if (part.m_layerLink.IsLinked()) return;
        // The unlinked layer link still carries an index: on a page of three layers, 2 picks the
        // third, while 5 or -1 falls back to the edit layer.
        const int index = part.m_layerLink.GetIndex();
        const CLayer* layer =
            index >= 0 && index < page->GetLayerCount() ? page->GetLayer(index) : page->GetEditLayer();
        // The position is looked up again because the edit layer may have been taken instead of
        // the index.
        if (layer) part.m_layerLink.Set(layer->GetNumber(), page->GetLayers().IndexOf(layer));
    });
}

// Differs from the legacy pass in honouring the index held in the page link, and in resolving the
// palette as well.
void CCaptureData::ResolveXmlLinks() {
    ForEachPart([](CCapturePart& part) {
        if (!part.m_view || part.m_pageLink.IsLinked()) return;
        const CRuvo2Data& data = part.m_view->GetDocument().GetData();
        int pageIndex = part.m_pageLink.GetIndex();
        if (pageIndex < 0 || pageIndex >= data.GetPageCount()) pageIndex = data.GetCurrentPageIndex();
        // The range is tested a second time because the current page index that may have replaced
        // the stored one can itself be out of range.
        const CPage* page = pageIndex >= 0 && pageIndex < data.GetPageCount() ? data.GetPage(pageIndex) : nullptr;
        if (!page) return;
        part.m_pageLink.Set(page->GetNumber(), pageIndex);
        if (!part.m_layerLink.IsLinked()) {
            const int index = part.m_layerLink.GetIndex();
            const CLayer* layer =
                index >= 0 && index < page->GetLayerCount() ? page->GetLayer(index) : page->GetEditLayer();
            if (layer) part.m_layerLink.Set(layer->GetNumber(), page->GetLayers().IndexOf(layer));
        }
        const int paletteIndex = part.m_paletteLink.GetIndex();
        // The palette has no fallback: an index out of range leaves the link unlinked.
        if (!part.m_paletteLink.IsLinked() && paletteIndex >= 0 && paletteIndex < data.GetPaletteCount())
            part.m_paletteLink.SetNumber(data.GetPalette(paletteIndex)->GetNumber());
    });
}

std::string CCaptureData::GetWrongFormatMessage() const {
    return "このファイルはRUVO2キャプチャデータ形式ではありません。";
}

void CCaptureData::ClearContent() {
    CCaptureBaseData::ClearContent();
    m_patterns.DeleteAll();
    // Names start again at Pattern01.
    m_patternNameCounter = 0;
    m_delayUnit = uint8_t(GetDefaultDelayUnit());
    m_coordinates.SetMode(CFrameCoordinateSystem::kTopLeft);
    SetCompressionMode(kZlib);
}

void CCaptureData::WriteBody(CFileOperatorChunk& writer) {
    writer.WriteChunkByte(kTagDelayUnit, m_delayUnit);
    writer.BeginChunk(kTagCoordinates);
    m_coordinates.WriteChunks(writer);
    writer.EndChunk();
    if (const CCaptureDataExportOption* option = FindExportOption()) {
        writer.BeginChunk(kTagExportOption);
        option->WriteChunks(writer);
        writer.EndChunk();
    }
    // ReadBody does not need this count; it appends one pattern for each kTagPattern chunk it
    // meets.
    writer.WriteChunkWord(kTagCount, uint16_t(m_patterns.GetSize()));
    writer.WriteChunkDword(kTagPatternCounter, uint32_t(m_patternNameCounter));
    for (int i = 0; i < m_patterns.GetSize(); ++i) {
        writer.BeginChunk(kTagPattern);
        GetPattern(i)->WriteChunks(writer);
        writer.EndChunk();
    }
}

void CCaptureData::ReadBody(CFileOperator& reader, uint32_t bodySize) {
    reader.ReadChunks(bodySize, [this](CFileOperator& op, uint16_t tag, uint32_t size) {
        switch (tag) {
        case kTagDelayUnit: SetDelayUnit(op.ReadByte()); break;
        case kTagCoordinates: m_coordinates.ReadChunks(op, size); break;
        case kTagExportOption: ReadExportOption(op, size); break;
        case kTagPatternCounter: m_patternNameCounter = int32_t(op.ReadDword()); break;
        case kTagPattern: {
            auto* pattern = new CCapturePattern;
            // The pattern joins the array before its chunks are read, so if reading breaks off it
            // is still where ClearContent deletes it.
            AppendPattern(pattern);
            pattern->ReadChunks(op, size);
            break;
        }
        default: break;
        }
    });
}

bool CCaptureData::LoadFile(const std::string& path) {
    if (m_patterns.GetSize() > 0) return false;
    const int form = DetectAnmFormat(path);
    bool read = false;
    switch (form) {
    case kAnmOldBinary: read = LoadOldBinaryAnm(*this, path); break;
    case kAnmOldText:
        LoadOldTextAnm(*this, path);
        read = true;
        break;
    case kAnmCurrent: read = CCaptureBaseData::LoadFile(path); break;
    default: AfxMessageBox("このファイル形式には対応していません。\n\n" + path, MB_OK | MB_ICONERROR); return false;
    }
    if (!read) {
        // Drops the patterns and settings that a reader stored before it failed.
        ClearContent();
        return false;
    }
    // Has to precede ResolveLegacyLinks, which skips parts without a view.
    BindSourceImages(path);
    if (form != kAnmCurrent) ResolveLegacyLinks();
    RelinkSources(nullptr);
    UpdateAllBounds();
    return true;
}
