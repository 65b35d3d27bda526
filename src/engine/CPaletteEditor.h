#pragma once
// The current drawing and background colours of a view's document, and the
// one way palette entries are written (in the document's colour precision).
// The colours live in the document data, so every view of it shares them;
// the background colour is also the transparent colour of the layer
// composites, so changing it rebuilds them. The palette editor also paints
// the cells of the palette panel's colour grid and keeps the panel's colour
// controls in step, while the panel is attached to this editor.
//
// Indexed documents use a colour's palette index (its RGB is the current
// palette's entry there), true-colour documents its stored RGB. Colours are
// three bytes blue, green, red.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "core/CColorPrecision.h"
#include "core/CDrawBackColorInfo.h"
#include "platform/Bitmap.h"

class CImageLine;
class CPage;
class CRuvo2Data;
class CRuvo2Palette;
class CSelectionFrameList;
class IImageEditorHost;
class IPalettePanel;

// "PaletteEditor.ini", read at start-up and changed by the configuration dialog.
struct PaletteEditorSettings {
    bool useBackColorOnDelete = false;
};
PaletteEditorSettings& GetPaletteEditorSettings();
void LoadPaletteEditorSettings();

class CPaletteEditor {
public:
    explicit CPaletteEditor(IImageEditorHost* view);
    virtual ~CPaletteEditor() = default;
    CPaletteEditor(const CPaletteEditor&) = delete;
    CPaletteEditor& operator=(const CPaletteEditor&) = delete;

    // None when it cannot be made (the view reports "パレットエディタの作成に失敗しました。").
    static std::unique_ptr<CPaletteEditor> CreatePaletteEditor(IImageEditorHost* view);

    // ---- Colours ----
    uint8_t GetDrawIndex() const;
    uint8_t GetBackIndex() const;
    void GetDrawColor(uint8_t* bgr) const;
    void GetBackColor(uint8_t* bgr) const;
    void GetEditedColor(uint8_t* bgr) const;
    // The index for 8 bits or less, else the colour with blue in the low byte.
    uint32_t GetDrawPixel() const;
    uint32_t GetBackPixel() const;
    CDrawBackColorInfo& GetEditedColorRecord();
    void GetEditedChannels(uint16_t* channels) const;
    const CColorPrecision& GetColorPrecision() const;
    // The background colour with "UseBackColorOnDelete", else black.
    void GetEraseColor(uint8_t* bgr) const;
    // Indexed documents; false when the index is the current one.
    bool SetDrawIndex(uint8_t index);
    bool SetBackIndex(uint8_t index);
    // True-colour documents: stores the colour quantised; false when it is
    // the current one.
    bool SetDrawRGB(const uint8_t* bgr, bool notify);
    bool SetBackRGB(const uint8_t* bgr, bool notify);
    bool SetEditedIsDraw(bool draw);
    bool IsEditingDrawColor() const { return m_editingDraw; }
    // Makes an entry the draw or background colour and the edited one;
    // nothing for an index past the colour count.
    void SetColorIndex(bool draw, int index);
    // The same, leaving the edited colour as it is; true when the colour
    // changed.
    bool SetEntryColor(bool draw, int index);
    // A colour picked from the image.
    void SetColor(bool draw, const CDrawBackColorInfo& record, bool refreshControls);
    void SwapColors();
    // Another view's indices where they fit this document's colour count.
    void AdoptIndicesFrom(IImageEditorHost& other);
    // Rebuilds the page composites, the onion skin and the layer composites,
    // which the background colour keys.
    void OnBackColorChanged();
    // Smallest sum of squared differences; the lowest index wins ties.
    int FindNearestColor(const uint8_t* bgr) const;
    // First entry of exactly that colour, or -1.
    int FindExactColor(const uint8_t* bgr) const;
    // The palette a page is drawn with (-1 or none: the current page, which
    // shows the current palette); none when there is no such palette.
    CRuvo2Palette* GetPaletteByPageIndex(int pageIndex) const;
    CRuvo2Palette* GetPaletteOfPage(const CPage* page) const;
    // palette none = the current one; entries past its end are left alone.
    void SetEntries(int first, int count, const uint8_t* bgr, CRuvo2Palette* palette = nullptr);
    void GetEntries(int first, int count, uint8_t* bgr, const CRuvo2Palette* palette = nullptr) const;
    void RebuildColorTables();
    bool ApplyPaletteFile(const std::string& path);
    bool ApplyRegisteredPalette(int number);
    // "RGBModePal" of "PaletteEditor.ini", or the first built-in palette when
    // it is empty.
    bool ApplyRGBModePalette();
    static constexpr const char* kDefaultRgbModePalette = "ruvo2:Ruvo2.pal";

    // ---- Palette grid and colour controls ----
    void InitGridDib(bool resize);
    // count -1 = every entry from 0.
    void DrawEntries(int first, int count);
    void DrawCellBorder(int index);
    void ClearColorMarker(bool draw);
    void DrawColorMarkers();
    void RedrawMarkersAndFrames();
    void RedrawEntries(int first, int count);
    void NotifyEntriesChanged(int first, int count);
    void DrawSelectionFrames();
    void EraseSelectionFrames();
    void DrawFrames(const CSelectionFrameList& frames, const CImageLine* style, bool copyToScreen);
    void StartSelectionTimer();
    void StopSelectionTimer();
    void OnSelectionTimer(unsigned id);
    void UpdateColorControls();
    // bar: the bar the user moved (0 to 2).
    void ApplyColorControls(int bar);
    // bar: the bar left alone, -1 = rebuild all.
    void UpdateColorBarGradients(int bar);
    void UpdateColorSwatches();
    static void SetColorControlRanges(IPalettePanel& panel);
    static void ReadColorBarChannels(IPalettePanel& panel, uint16_t* channels);

    // The panel while it is attached to this editor, else none.
    IPalettePanel* GetPanel() const;
    IImageEditorHost* GetView() const { return m_view; }
    CRuvo2Data& GetData() const { return *m_data; }

    // The draw colour set aside while it is the back colour, so it can come
    // back; its index moves with its entry.
    std::optional<CDrawBackColorInfo>& RememberedDraw() { return m_rememberedDraw; }
    uint8_t GetFramePhase() const { return m_framePhase; }

private:
    bool IsIndexed() const;
    int GetColorCount() const;
    const CDrawBackColorInfo& Record(bool draw) const;
    CDrawBackColorInfo& Record(bool draw);
    void GetRecordColor(const CDrawBackColorInfo& record, uint8_t* bgr) const;
    bool SetIndex(bool draw, uint8_t index);
    bool SetRgb(bool draw, const uint8_t* bgr, bool notify);
    // The grid copies the cells of these indices to the screen.
    void CopyCellsToScreen(std::initializer_list<int> indices);
    void NotifyDrawColorChanged();
    void DrawMark(int index, bool rising);

    CRuvo2Data* m_data;
    bool m_editingDraw = true;
    IImageEditorHost* m_view;
    uint8_t m_framePhase = 0;
    std::optional<CDrawBackColorInfo> m_rememberedDraw;
};
