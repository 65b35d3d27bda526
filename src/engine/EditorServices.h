#pragma once
// The narrow services and the values a view passes to its engine and palette
// editor, besides its screen (IImageEditorHost). Each service is what one
// window or manager around the view offers; a null one is not there and the
// engine goes without it (no wait cursor, no palette files, no backups ...).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CImageLine.h"
#include "platform/Geometry.h"

struct CCaptureOutline;
class CImageEditor;
class CPage;
class CRuvo2Data;
class CRuvo2Palette;
class IGradationRenderer;
class IPalettePanel;
class IScreenTone;
class ISimpleImageLoader;

// The application's wait cursor around a long operation.
class IWaitCursor {
public:
    virtual ~IWaitCursor() = default;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};

// The status bar: pane 1 shows the cursor position; the other panes are
// refreshed when a view is activated.
class IStatusBar {
public:
    virtual ~IStatusBar() = default;
    virtual void SetCursorPositionText(const std::string& text) = 0;
    virtual void UpdateStatusPanes() = 0;
};

// The palette files the palette editor reads.
class IPaletteFiles {
public:
    virtual ~IPaletteFiles() = default;
    // The palettes of a palette file (a path beginning with "ruvo2:" names
    // one shipped with the program); the reader shows its own messages.
    // False when none was read.
    virtual bool LoadPaletteFile(const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes) = 0;
    // The file of a registered palette; empty for an unknown number.
    virtual std::string GetRegisteredPalettePath(int number) = 0;
};

// The document a view shows, as its engine reaches it.
class IEditorDocument {
public:
    virtual ~IEditorDocument() = default;
    // The title shows the zoom.
    virtual void UpdateDocumentTitle() = 0;
    // Timer 105: one automatic backup of the document.
    virtual void BackupDocument() = 0;
};

// The capture rectangles lying on the edit page of a document.
class ICaptureOutlines {
public:
    virtual ~ICaptureOutlines() = default;
    // Rebuilds the outline; without force only when the page or its size
    // changed, and never redraws.
    virtual void RefreshCaptureOutline(const CRuvo2Data& data, CCaptureOutline& outline, bool force) = 0;
};

// The chips' palettes of a page.
class IChipPalettes {
public:
    virtual ~IChipPalettes() = default;
    // Each pixel of the buffer rectangle (clipped to the page) gets the first
    // index of its chip's palette; noPalette for chips without one.
    virtual void FillChipBaseIndices(uint8_t* buffer, const CRect& rect, const CPage& page, const CRuvo2Data& data,
                                     uint8_t noPalette) = 0;
};

// The floating panels around the views.
class IFloatingPanels {
public:
    virtual ~IFloatingPanels() = default;
    virtual std::vector<CRect> GetShownFloatingPanelRects() = 0;
    // The panels' rule on every mouse move over a view.
    virtual void OnViewMouseMove() = 0;
};

// Picking the edit layer under the cursor, as the layer list offers it.
class ILayerPicker {
public:
    virtual ~ILayerPicker() = default;
    // Scrolls the layer list so that the layer's row shows.
    virtual void EnsureLayerVisible(int layerIndex) = 0;
    // Makes the layer of the current page the edit layer through the view's
    // undo manager (one undoable step; failures shown by the manager).
    virtual void ChangeEditLayer(int layerIndex) = 0;
};

// What the fill options choose besides a colour.
class IFillSources {
public:
    virtual ~IFillSources() = default;
    // The engine of the view chosen as the fill's texture ("テクスチャ"), or none.
    virtual CImageEditor* GetFillTexture() = 0;
    // The gradation renderer of the fill, or none.
    virtual IGradationRenderer* GetGradationRenderer() = 0;
};

// The services a view hands its engine; shared by the views of one
// application. Null members are not there.
struct EditorServices {
    IWaitCursor* waitCursor = nullptr;
    IStatusBar* statusBar = nullptr;
    IPaletteFiles* paletteFiles = nullptr;
    IPalettePanel* palettePanel = nullptr;
    ICaptureOutlines* captureOutlines = nullptr;
    IChipPalettes* chipPalettes = nullptr;
    IFloatingPanels* floatingPanels = nullptr;
    ILayerPicker* layerPicker = nullptr;
    IFillSources* fillSources = nullptr;
    // Reads the onion skin's picture files; none reads nothing.
    ISimpleImageLoader* imageLoader = nullptr;
};

// Settings of the view and its tools, as the engine reads them.
struct EditorValues {
    int initWindowRectMode = 0;         // "InitWindowRect"
    CRect savedWindowRect;              // "SaveWindowRect"
    CSize editUnit{16, 16};             // "EditUnitCX", "EditUnitCY"
    CSize editUnit2{8, 8};              // "EditUnit2CX", "EditUnit2CY"
    bool scrollWithoutCapture = false;  // "ScrollWOCap"
    // The selection outline at rest and while it moves; until the grid line
    // styles are configured black and white dashes, black and red.
    CImageLine normalLine{RGBTRIPLE{0, 0, 0}, RGBTRIPLE{255, 255, 255}, 3};
    CImageLine movingLine{RGBTRIPLE{0, 0, 0}, RGBTRIPLE{0, 0, 255}, 1};
    const IScreenTone* screenTone = nullptr;  // none: no screen tone
};
