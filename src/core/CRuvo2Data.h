#pragma once
// The whole content of one image document: its pages (each a stack of
// layers), its palettes, its colour settings, frame settings and the options
// remembered with it; it reads and writes the native document file.
//
// Invariants of a valid document: at least one page and one palette; every
// page has the document's bit depth, every palette its colour count; page,
// palette and range numbers come from counters that only grow.
#include <cstdint>
#include <memory>
#include <string>

#include "core/CBaseDataPtrArray.h"
#include "core/CColorPrecision.h"
#include "core/CDrawBackColorInfo.h"
#include "core/CFrameCoordinateSystem.h"
#include "core/CRuvo2DataSaveOption.h"
#include "core/ScrollBarState.h"
#include "platform/Geometry.h"

class CColorIndexRange;
class CColorSearchUseColorTarget;
class CFile;
class CFileOperator;
class CFileOperatorChunk;
class CPage;
class CRuvo2DataExportOption;
class CRuvo2DataPaletteSaveOption;
class CRuvo2Palette;

class CRuvo2Data {
public:
    CRuvo2Data();
    virtual ~CRuvo2Data();
    CRuvo2Data(const CRuvo2Data&) = delete;
    CRuvo2Data& operator=(const CRuvo2Data&) = delete;

    // 16 bits force the 5:6:5 precision, 15 bits 5:5:5. An unsupported depth
    // is reported (into errorOutput when given, else in a message box).
    bool Create(int width, int height, int bitDepth, int colorCount, int precisionMode, bool withFirstPageAndPalette,
                std::string* errorOutput = nullptr);
    bool InsertNewPage(int index, int width, int height);
    bool InsertNewPalette(int index);
    // Deletes pages, palettes and the lazily made members; colours, counters,
    // flags and colour index ranges stay.
    void Clear();
    // Deep copy, except the colour index ranges (this data keeps its own) and
    // the used-colour search target.
    CRuvo2Data& CopyFrom(const CRuvo2Data& other);
    // Every colour of every palette, and of each palette's floating colour
    // selection, brought to the document's colour precision.
    void RequantizePalettes();

    // The last page or palette is never removed (a message box says so, and
    // the result is null).
    CPage* RemovePage(int index, bool deletePage);
    CRuvo2Palette* RemovePalette(int index, bool deletePalette);
    void AddColorIndexRange();
    CColorIndexRange* RemoveCurrentColorIndexRange();

    // Created with their defaults on first use.
    CColorSearchUseColorTarget& GetUsedColorSearchSettings();
    CRuvo2DataExportOption& GetExportOption();
    CRuvo2DataPaletteSaveOption& GetPaletteSaveOption();
    // Null until first use.
    CColorSearchUseColorTarget* FindUsedColorSearchSettings() const { return m_usedColorSearch.get(); }
    CRuvo2DataExportOption* FindExportOption() const { return m_exportOption.get(); }
    CRuvo2DataPaletteSaveOption* FindPaletteSaveOption() const { return m_paletteSaveOption.get(); }

    // 1, 4 or 8 by the colour count for indexed documents.
    int GetEffectiveBitDepth() const;
    // The palette a page is shown with; neither updates the page's link.
    CRuvo2Palette* GetPagePalette(int pageIndex) const;
    int GetPagePaletteIndex(int pageIndex) const;
    void ResolvePagePalettes();
    void ComputeFrameBounds();
    int CountUsedFramePages() const;
    // Pixel buffers of a new byte size start empty; converting the pixels is
    // the caller's work.
    void ChangeBitDepth(int bitDepth);

    // The native stream (magic, version, compression, length, zlib body) at
    // the file's position. On false the error text says why; a failed read
    // leaves this data empty and invalid.
    bool WriteNativeStream(CFile& output);
    bool ReadNativeStream(CFile& input, bool warnNewerVersion);
    static void ReadNativeChunk(CFileOperator& op, uint16_t tag, uint32_t size, void* data);

    bool IsValid() const { return m_valid != 0; }
    const std::string& GetErrorText() const { return m_errorText; }
    void SetErrorText(const std::string& text) { m_errorText = text; }

    CColorPrecision& GetColorPrecision() { return m_precision; }
    const CColorPrecision& GetColorPrecision() const { return m_precision; }
    int GetBitDepth() const { return m_bitDepth; }
    uint8_t GetAlphaMode() const { return m_alphaMode; }
    void SetAlphaMode(uint8_t mode) { m_alphaMode = mode; }
    int GetColorCount() const { return m_colorCount; }
    void SetColorCount(int count) { m_colorCount = count; }
    CDrawBackColorInfo& GetDrawColor() { return m_drawColor; }
    const CDrawBackColorInfo& GetDrawColor() const { return m_drawColor; }
    CDrawBackColorInfo& GetBackColor() { return m_backColor; }
    // Indexed images keep the colours' indices within the colour count.
    void ClampColorIndices();
    const CDrawBackColorInfo& GetBackColor() const { return m_backColor; }
    ScrollBarState& GetPaletteListScroll() { return m_paletteListScroll; }
    ScrollBarState& GetPageListScroll() { return m_pageListScroll; }
    bool GetLoadDefaultPalette() const { return m_loadDefaultPalette != 0; }
    void SetLoadDefaultPalette(bool load) { m_loadDefaultPalette = load ? 1 : 0; }
    uint8_t GetDelayUnit() const { return m_delayUnit; }
    void SetDelayUnit(uint8_t unit) { m_delayUnit = unit; }

    CBaseDataPtrArray& GetPages() { return m_pages; }
    const CBaseDataPtrArray& GetPages() const { return m_pages; }
    int GetPageCount() const { return m_pages.GetSize(); }
    CPage* GetPage(int index) const;
    int GetCurrentPageIndex() const { return m_pages.GetCurrentIndex(); }
    CPage* GetCurrentPage() const;
    int32_t GetPageCounter() const { return m_pageCounter; }
    void SetPageCounter(int32_t counter) { m_pageCounter = counter; }
    bool GetPerPagePalettes() const { return m_perPagePalettes != 0; }
    void SetPerPagePalettes(bool on) { m_perPagePalettes = on ? 1 : 0; }
    const CRect& GetFrameBounds() const { return m_frameBounds; }

    CBaseDataPtrArray& GetPalettes() { return m_palettes; }
    const CBaseDataPtrArray& GetPalettes() const { return m_palettes; }
    int GetPaletteCount() const { return m_palettes.GetSize(); }
    CRuvo2Palette* GetPalette(int index) const;
    int GetCurrentPaletteIndex() const { return m_palettes.GetCurrentIndex(); }
    // The current palette; null when there is none.
    CRuvo2Palette* GetCurrentPalette() const;
    int32_t GetPaletteCounter() const { return m_paletteCounter; }
    void SetPaletteCounter(int32_t counter) { m_paletteCounter = counter; }

    bool IsChipMode() const { return m_chipMode != 0; }
    void SetChipMode(bool on) { m_chipMode = on ? 1 : 0; }
    int GetChipWidth() const { return m_chipWidth; }
    int GetChipHeight() const { return m_chipHeight; }
    void SetChipSize(int width, int height) {
        m_chipWidth = width;
        m_chipHeight = height;
    }

    bool GetUseColorIndexRanges() const { return m_useColorIndexRanges != 0; }
    void SetUseColorIndexRanges(bool use) { m_useColorIndexRanges = use ? 1 : 0; }
    CBaseDataPtrArray& GetColorIndexRanges() { return m_ranges; }
    const CBaseDataPtrArray& GetColorIndexRanges() const { return m_ranges; }
    // Null when the current index is -1 or past the end.
    CColorIndexRange* GetCurrentColorIndexRange() const;
    int32_t GetRangeCounter() const { return m_rangeCounter; }

    CRuvo2DataSaveOption& GetSaveOption() { return m_saveOption; }
    const CRuvo2DataSaveOption& GetSaveOption() const { return m_saveOption; }
    CFrameCoordinateSystem& GetFrameCoordinateSystem() { return m_frameCoordinates; }
    const CFrameCoordinateSystem& GetFrameCoordinateSystem() const { return m_frameCoordinates; }

private:
    void WriteNativeChunks(CFileOperatorChunk& writer) const;
    void ReadChunk(CFileOperator& op, uint16_t tag, uint32_t size);
    // After a read: the invariants a valid document needs.
    bool IsConsistent() const;
    // Back to a newly constructed state.
    void Reset();

    uint8_t m_valid = 0;
    std::string m_errorText;
    CColorPrecision m_precision;
    uint8_t m_bitDepth = 0;
    uint8_t m_alphaMode = 0;  // 1: every palette colour carries alpha
    CBaseDataPtrArray m_palettes;
    int32_t m_colorCount = 0;
    int32_t m_paletteCounter = 0;
    CDrawBackColorInfo m_drawColor;
    CDrawBackColorInfo m_backColor;  // also the transparent colour
    ScrollBarState m_paletteListScroll;
    uint8_t m_loadDefaultPalette = 0;
    uint8_t m_delayUnit;
    CBaseDataPtrArray m_pages;
    int32_t m_pageCounter = 0;
    uint8_t m_perPagePalettes = 0;
    ScrollBarState m_pageListScroll;
    CRect m_frameBounds;
    uint8_t m_chipMode = 0;
    int32_t m_chipWidth = 8;
    int32_t m_chipHeight = 8;
    uint8_t m_useColorIndexRanges = 0;
    CBaseDataPtrArray m_ranges;
    int32_t m_rangeCounter = 0;
    std::unique_ptr<CColorSearchUseColorTarget> m_usedColorSearch;
    CRuvo2DataSaveOption m_saveOption;
    CFrameCoordinateSystem m_frameCoordinates;
    std::unique_ptr<CRuvo2DataExportOption> m_exportOption;
    std::unique_ptr<CRuvo2DataPaletteSaveOption> m_paletteSaveOption;
};

// The data an exporter writes: the document's own, or a copy it owns.
class CRuvo2DataRef {
public:
    CRuvo2DataRef() = default;
    CRuvo2DataRef(CRuvo2Data* data, bool owned) : m_data(data), m_owned(owned) {}
    virtual ~CRuvo2DataRef() { Release(); }
    CRuvo2DataRef(const CRuvo2DataRef&) = delete;
    CRuvo2DataRef& operator=(const CRuvo2DataRef&) = delete;

    void Set(CRuvo2Data* data, bool owned) {
        Release();
        m_data = data;
        m_owned = owned;
    }
    // Deletes an owned copy; forgets the data in any case.
    void Release() {
        if (m_owned) delete m_data;
        m_data = nullptr;
        m_owned = false;
    }
    CRuvo2Data* Get() const { return m_data; }
    CRuvo2Data* operator->() const { return m_data; }
    bool IsOwned() const { return m_owned; }

private:
    CRuvo2Data* m_data = nullptr;
    bool m_owned = false;
};
