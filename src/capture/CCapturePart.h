#pragma once
// One part of a capture frame: a rectangle cut from a page of an open image
// (its merged image or one layer), placed inside the frame with its own
// mirror, quarter turn, transparency, blend mode and opacity. The part names
// its image by path and the page, layer and palette by number; at run time it
// is bound to the open view of that image (then the path is empty and comes
// from the view) or unbound (it keeps the path).
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/CBaseData.h"
#include "core/CLinkToData.h"
#include "platform/Geometry.h"

class CFileOperator;
class CFileOperatorChunk;
class CLayer;
class CPage;
class CRuvo2Palette;
class CRuvo2View;

// Views found for source paths while binding, misses included, so that one
// document looks for each missing file once.
using CaptureViewCache = std::unordered_map<std::string, CRuvo2View*>;

class CCapturePart : public CBaseData {
public:
    enum : uint8_t {
        kRotateNone = 0,
        kLeft90 = 10,
        kLeft180 = 11,
        kLeft270 = 12,
        kRight90 = 20,
        kRight180 = 21,
        kRight270 = 22
    };

    CCapturePart();
    CCapturePart(const CCapturePart& other);
    CBaseData* Clone() const override { return new CCapturePart(*this); }

    void CopyFrom(const CCapturePart& other);
    // Every field but the list flags.
    void CopyAttributes(const CCapturePart& other);
    bool IsSameAttributes(const CCapturePart& other) const;
    int64_t GetSize(bool withSelf) const;
    // Codes 10, 12, 20 and 22 exchange width and height.
    bool IsQuarterTurn() const;

    void SetVisibleLayer(uint8_t value, bool remember);
    void SetTransparent(uint8_t value, bool remember);

    // Binding (see CCaptureData for when each runs).
    void BindSource(CaptureViewCache& cache, const std::string& baseFolder);
    void BindOpenSource(CaptureViewCache& cache);
    void BindOpenSourceAndRelink(CaptureViewCache& cache);
    void Relink(CRuvo2View* view);
    void ReleaseView(CRuvo2View* view);
    void ResolvePageLink();
    void ResolveLayerLink();
    void ResolvePaletteLink();

    CPage* GetSourcePage() const;
    CLayer* GetSourceLayer(const CPage* page = nullptr) const;
    CRuvo2Palette* GetSourcePalette(bool strict) const;
    // The top-left pixel of the source rectangle; none unless it lies wholly
    // inside the page. rowLength receives the page width.
    const uint8_t* GetSourcePixels(int* rowLength) const;
    // The view's path, or the stored path.
    std::string GetSourcePath() const;

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    CPoint m_dest;
    uint8_t m_visibleLayer;
    uint8_t m_transparent;
    uint8_t m_invert = 0;    // 0..3
    uint8_t m_rotate = 0;    // rotate code
    uint8_t m_bondMode = 0;  // 0..2
    uint8_t m_alpha = 100;   // percent
    CRuvo2View* m_view = nullptr;
    std::string m_path;
    CLinkToData m_pageLink;
    CLinkToData m_layerLink;
    CLinkToData m_paletteLink;
    CRect m_srcRect;
};

// Texts of the option values; empty for an unknown value.
const char* GetCapturePartFlipName(int value);
const char* GetCapturePartRotateName(int value);
const char* GetCapturePartBlendName(int value);
// The values in their shown order.
const uint8_t* GetCapturePartFlipValues(int* count);
const uint8_t* GetCapturePartRotateValues(int* count);
const uint8_t* GetCapturePartBlendValues(int* count);
// Degrees as the XML form writes them; any other value gives 0.
int CapturePartRotateFromDegrees(int degrees);
int CapturePartRotateToDegrees(int code);
// A known rotate code, else 0.
uint8_t ClampCapturePartRotate(int code);

// The view's document path, or the document's name when it has none.
std::string GetViewDocumentPath(const CRuvo2View& view);
// The open view of the file, else the file opened through the capture host
// when it is a regular file, else none.
CRuvo2View* FindOrOpenImageView(const std::string& path);
