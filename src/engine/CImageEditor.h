#pragma once
// The raster engine of one editing view. It is bound to the view's document
// and always works on the current page, its edit layer and the current
// palette; it keeps the view's zoom and scroll state and screen bitmap, a
// backup of the edit layer as last committed, and composites of the layers
// above and below the edit layer. Every pixel operation is a virtual
// operation with an indexed (CImageEditor8Bit) and a true-colour
// (CImageEditor24Bit) implementation.
//
// Pixel buffers are page-sized byte arrays, rows from the top without
// padding, one byte (an index) or three bytes (blue, green, red) a pixel.
// A pixel value is an index, or a colour with blue in the low byte.
//
// Invariants: the image size is the current page's after every binding;
// every page-sized buffer has the edit layer's bytes per pixel; the edit
// layer is a target layer; the redraw and outline stacks are never empty.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/CDrawBackColorInfo.h"
#include "core/CImageSelector.h"
#include "core/CInitBGColorInfo.h"
#include "core/CLayer.h"
#include "core/ScrollBarState.h"
#include "engine/CDibSection.h"
#include "engine/PixelCopy.h"
#include "engine/ZoomScrollBars.h"
#include "platform/Geometry.h"

class CFrameCoordinateSystem;
class CGridInfo;
class CImageLine;
class COnionskin;
class CPage;
class CPaletteEditor;
class CShape;
class CShapePen;
class CRuvo2Data;
class CRuvo2Palette;
class CSelectionFrameList;
class CWaitProgressBar;
class IColorPairLists;
class IColorTileList;
class IImageEditorHost;
class IImageWindow;
class IViewRefresher;

// The outline of the capture rectangles lying on the edit page, drawn with
// the shape selector's style.
struct CCaptureOutline {
    explicit CCaptureOutline(ISelectorView* view) : selector(view) {}
    CImageSelector selector;
    const CPage* page = nullptr;
    CSize size;
};

// Enabled and checked state of a command, as a menu or tool bar shows it.
struct CommandState {
    bool enabled = false;
    bool checked = false;
};

class CImageEditor {
public:
    // View timers.
    enum : unsigned {
        kTimerOutline = 103,
        kTimerAutoScroll = 104,
        kTimerBackup = 105,
        kTimerScrollWithoutCapture = 108
    };
    // Transfer flags of PutPixels.
    enum : uint16_t {
        kPutRedraw = 0x0001,
        kPutTone = 0x0002,
        kPutColorMask = 0x0004,
        kPutPenEffect = 0x0008,
        kPutRangeEffect = 0x0010,
        kPutSelectionMask = 0x0020,
        kPutSelectionMaskBySetting = 0x0040,
        kPutFilterBackground = 0x0080,
        kPutSwapColors = 0x0100,
    };

    explicit CImageEditor(IImageEditorHost* view);
    virtual ~CImageEditor();
    CImageEditor(const CImageEditor&) = delete;
    CImageEditor& operator=(const CImageEditor&) = delete;

    // The engine for the document's bit depth and "View32Bit"; none for an
    // unsupported depth (the view reports "イメージエディタの作成に失敗しました。").
    static std::unique_ptr<CImageEditor> CreateImageEditor(CRuvo2Data& data, IImageEditorHost* view);

    // ---- Virtual operations, in table order ----
    virtual void FreeEffectTable() {}
    // Rebuilds the pen and range effect table when it is marked dirty.
    virtual void BuildEffectTable() {}
    // Whether the kind works through this engine's table (twoD: indexed by
    // pen value and existing value) and a table exists or waits to be built;
    // true-colour kind 6 answers true and leaves twoD alone.
    virtual bool HasEffectTable(int /*kind*/, bool& /*twoD*/) { return false; }
    virtual int GetScreenBitsPerPixel() const { return 24; }
    virtual int GetImageBitsPerPixel() const { return 8; }
    virtual bool IsCoveredByUpperLayers(CPoint /*point*/) { return false; }
    // The pixel value a keyed copy leaves out: the given one, or without one
    // the background colour; in indexed chip mode also every index whose low
    // four bits are 0.
    virtual PixelKey GetPixelKey(const uint32_t* /*key*/) const { return {}; }
    virtual void RemapIndices(uint8_t* /*buffer*/, const uint8_t* /*map*/, int /*rowLength*/, int /*w*/, int /*h*/,
                              CWaitProgressBar* /*progress*/) {}
    // A pick reads the colour at an image point (of the edit layer or the
    // shown picture; none outside the image), then makes it the drawing or
    // background colour: a reader may set a tool's preview aside around the
    // read alone.
    virtual std::optional<CDrawBackColorInfo> ReadColor(CPoint /*point*/, bool /*fromEditLayer*/) { return {}; }
    virtual void TakeColor(bool /*drawColor*/, const CDrawBackColorInfo& /*color*/) {}
    void PickColor(CPoint point, bool drawColor, bool fromEditLayer);
    // The rectangle copies of raw buffers, over the free functions of
    // engine/PixelCopy.h in the engine's bytes per pixel (the engine itself
    // calls those on views). A negative width walks the rows upward (a
    // bottom-up DIB from its top row). key: a pixel value, or none for the
    // background colour.
    void FillRectMasked(uint8_t* buffer, int width, int x, int y, int w, int h, uint32_t value, const uint8_t* mask,
                        bool invert);
    void CopyRectMasked(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src, int srcWidth,
                        int srcX, int srcY, const uint8_t* mask, int maskWidth, int maskX, int maskY, bool invert);
    void CopyRectKeyedReplace(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src, int srcWidth,
                              int srcX, int srcY, const uint32_t* key);
    void CopyRectKeyed(uint8_t* dst, int dstWidth, int x, int y, int w, int h, const uint8_t* src, int srcWidth,
                       int srcX, int srcY, const uint8_t* mask, int maskWidth, int maskX, int maskY);
    virtual void SaveToBackup(int x, int y, int w, int h);
    virtual void RestoreFromBackup(int x, int y, int w, int h);
    // Corners inclusive, in any order; extra is the high byte of the flags.
    virtual void PutFillRect(int x1, int y1, int x2, int y2, uint8_t extra);
    virtual void PutBuffer(const uint8_t* mask, const CRect& maskRect, uint8_t flags, const CRect* destination,
                           uint8_t extra);
    // The universal pixel transfer into a layer of the current page (or of
    // page): rect is clipped in place to the page; source (its width and the
    // position matching rect's top-left as passed) or, without one, the draw
    // colour; mask covers maskRect.
    virtual void PutPixels(uint8_t* /*dst*/, CRect& /*rect*/, const uint8_t* /*source*/, int /*sourceWidth*/,
                           CPoint /*sourceOrigin*/, const uint8_t* /*mask*/, const CRect& /*maskRect*/,
                           uint16_t /*flags*/, const CPage* /*page*/) {}
    virtual void RestoreCoveredPixels(const CRect& /*rect*/) {}
    // ---- Buffer transforms, effects, colour substitution (CImageEditorTransform.cpp,
    // CImageEditorEffects.cpp, CImageEditorEdgeEffects.cpp, CImageEditorSubstitute.cpp) ----
    // A buffer is a piece (rows from the top, no padding) with a mask of one
    // byte a pixel, non-zero = the pixel belongs. New buffers and masks go to
    // the out vectors. Colour arguments: bytes 0 to 2 blue, green, red, byte 3
    // the palette index. phase: the buffer's top-left in the image; page none =
    // the current palette.
    virtual void FlipHorizontal(uint8_t* /*buffer*/, CSize /*size*/, uint8_t* /*mask*/) {}
    virtual void FlipVertical(uint8_t* /*buffer*/, CSize /*size*/, uint8_t* /*mask*/) {}
    // Nearest neighbour about the centres; the new mask is 0 where no source pixel lands.
    virtual void Rotate(double /*angle*/, const uint8_t* /*source*/, CSize /*sourceSize*/,
                        const uint8_t* /*sourceMask*/, std::vector<uint8_t>& /*buffer*/, CSize /*size*/,
                        std::vector<uint8_t>& /*mask*/, CWaitProgressBar* /*progress*/) {}
    // Back-colour pixels white, all others black.
    virtual void MakeMaskImage(uint8_t* /*buffer*/, CSize /*size*/) {}
    virtual void ResampleNearest(const uint8_t* /*source*/, CSize /*sourceSize*/, const uint8_t* /*sourceMask*/,
                                 std::vector<uint8_t>& /*buffer*/, CSize /*size*/, std::vector<uint8_t>& /*mask*/,
                                 CWaitProgressBar* /*progress*/) {}
    // The masked pixels of each row and column rotate among themselves.
    virtual void DotRotate(uint8_t* /*buffer*/, CSize /*size*/, const uint8_t* /*mask*/, CPoint /*offset*/) {}
    // Masked pixels take the pixel at +offset, or the back colour.
    virtual void DotShift(uint8_t* /*buffer*/, CSize /*size*/, const uint8_t* /*mask*/, CPoint /*offset*/) {}
    virtual void SubstituteColors(uint8_t* /*buffer*/, CSize /*size*/, const uint8_t* /*mask*/,
                                  const uint32_t* /*before*/, const uint32_t* /*after*/, int /*count*/,
                                  CWaitProgressBar* /*progress*/) {}
    virtual void Mosaic(uint8_t* buffer, CSize size, const uint8_t* mask, int cellWidth, int cellHeight,
                        CWaitProgressBar* progress, CPoint phase, const CPage* page);
    // Lightness percentages of the bevel's sides; the mask plays no part.
    virtual void RectButton(uint8_t* buffer, CSize size, int bevelWidth, int top, int bottom, int left, int right,
                            CPoint phase, const CPage* page);
    virtual void DotEdge(uint8_t* /*buffer*/, CSize /*size*/, const uint8_t* /*mask*/, uint32_t /*target*/,
                         uint32_t /*edge*/, int /*width*/, int /*shape*/, int /*opacity*/,
                         CWaitProgressBar* /*progress*/, CPoint /*phase*/, const CPage* /*page*/) {}
    // The selection edge effects read the layer's selection and write its pixels.
    virtual void EdgeOutside(CLayer& layer, uint32_t color, int width, int shape, int opacity,
                             CWaitProgressBar* progress);
    virtual void EdgeInside(CLayer& layer, uint32_t color, int width, int shape, int opacity,
                            CWaitProgressBar* progress);
    // map (or none) covers mapRect, one coverage byte a pixel.
    virtual void Shadow(CLayer& layer, uint32_t color, int blur, int opacity, int offsetX, int offsetY,
                        const uint8_t* map, const CRect& mapRect, CWaitProgressBar* progress);
    virtual void Cutout(CLayer& layer, uint32_t shadowColor, uint32_t fillColor, bool fill, int blur, int opacity,
                        int offsetX, int offsetY, const uint8_t* map, const CRect& mapRect, CWaitProgressBar* progress);
    virtual void Antialias(uint8_t* /*buffer*/, CSize /*size*/, const uint8_t* /*mask*/, uint32_t /*line*/,
                           int /*strength*/, CWaitProgressBar* /*progress*/, CPoint /*phase*/, const CPage* /*page*/) {}
    virtual void SubstituteColorToImage(uint8_t* /*buffer*/, CSize /*size*/, const uint8_t* /*mask*/,
                                        const IColorTileList& /*list*/, CWaitProgressBar* /*progress*/,
                                        CPoint /*phase*/, const CPage* /*page*/) {}
    virtual void SubstituteTwoToTwo(uint8_t* /*buffer*/, CSize /*size*/, const uint8_t* /*mask*/,
                                    const IColorPairLists& /*pairs*/, CWaitProgressBar* /*progress*/) {}
    // Any engine: a kernel of odd width and height up to 7 (weights row by
    // row). False, changing nothing, for a divisor of 0 or another size.
    static bool ApplyConvolutionFilter(CImageEditor& engine, uint8_t* buffer, CSize size, const uint8_t* mask,
                                       const int32_t* weights, CSize kernelSize, int divisor, int addend,
                                       CWaitProgressBar* progress, CPoint phase, const CPage* page);
    // Draws an outline as a dashed line into the screen bitmap; the segments
    // are relative to origin.
    // The outlines, grids and margin write into the screen bitmap in its own
    // format (24 or 32 bits) and never outside the image rectangle given.
    virtual void DrawDashedOutline(int x, int y, int w, int h, bool mainGridShown, const CSelectionFrameList& outline,
                                   const CImageLine& style, CPoint origin);
    virtual void DrawSelectorOutline(int x, int y, int w, int h, bool mainGridShown, const CImageSelector& selector);
    virtual void DrawSelectorOutlines(int x, int y, int w, int h, bool mainGridShown);
    virtual void DrawQuarterGrid(int x, int y, int w, int h);
    virtual void DrawGrid(int x, int y, int w, int h, const CGridInfo& grid);
    virtual void DrawMainGrid(int x, int y, int w, int h);
    // Client pixels.
    virtual void FillMargin(int left, int top, int right, int bottom);
    virtual void RenderRect(int /*x*/, int /*y*/, int /*w*/, int /*h*/, bool /*mainGridShown*/) {}
    virtual void RenderRectComposited(int /*x*/, int /*y*/, int /*w*/, int /*h*/, bool /*mainGridShown*/) {}
    virtual void RenderRectOverlays(int /*x*/, int /*y*/, int /*w*/, int /*h*/, bool /*mainGridShown*/) {}
    // A page (-1: the current one) or one of its layers (-1: its edit layer)
    // into a secondary window's back buffer at that window's zoom and scroll.
    virtual void RenderPageToDib(IImageWindow& /*window*/, int /*x*/, int /*y*/, int /*w*/, int /*h*/,
                                 int /*pageIndex*/, int /*layerIndex*/, bool /*useDisplayImage*/,
                                 bool /*mainGridShown*/) {}
    // The palette index of the pixel such a window shows at an image point:
    // it names an entry of that page's own palette, which may repeat colours
    // or differ from the current one. -1 for a true-colour page or a point
    // off the page.
    int GetWindowPixelIndex(int pageIndex, int layerIndex, bool useDisplayImage, CPoint point) const;
    // The part (the rectangle, or the whole buffer) into dib, recreated at
    // the page's depth with the page's palette (the current palette when
    // page is none) as colour table.
    virtual void BufferToDib(CDibSection& dib, const uint8_t* buffer, CSize bufferSize, const CRect* rect,
                             const CPage* page);
    // Image-sized masks, 1 = selected: pixels of the edit layer not of the
    // back colour; pixels where two layers of the page differ (by index with
    // compareIndices, else by colour); line ends and lone dots of the draw
    // colour in the display image. Empty for a layer index out of range.
    virtual std::vector<uint8_t> MaskNonBackColor() { return {}; }
    virtual std::vector<uint8_t> MaskLayerDifference(bool /*compareIndices*/, int /*layer1*/, int /*layer2*/) {
        return {};
    }
    virtual std::vector<uint8_t> MaskHoles() { return {}; }
    virtual void ResizeCanvas(const CPage& page);
    virtual void StampFloating(bool applyMasks);
    virtual bool NeedsMaskPass();
    // A part into a true-colour buffer (CImageEditorCompositePart.cpp): mirror
    // (bit 0 left-right, bit 1 top-bottom), then quarter turns counter-clockwise
    // (codes 10/22 one, 11/21 two, 12/20 three); blend 0 none, 1 add,
    // 2 subtract; position (in and out) follows the turns in centre mode;
    // written (or none) is marked where the transparent flag lets a pixel through.
    virtual void CompositePart(uint8_t* /*dst*/, CSize /*dstSize*/, uint8_t* /*written*/, CPoint& /*position*/,
                               const uint8_t* /*src*/, int /*srcStride*/, int /*srcWidth*/, int /*srcHeight*/,
                               int /*mirror*/, int /*turn*/, int /*blend*/, int /*opacity*/, bool /*transparent*/,
                               const CRuvo2Palette* /*palette*/, const CFrameCoordinateSystem& /*coordinates*/) {}
    virtual void DrawBufferScaled(CDibSection& /*dib*/, const CRect& /*rect*/, const uint8_t* /*buffer*/, int /*width*/,
                                  int /*pitch*/, int /*height*/, const CRuvo2Palette* /*palette*/) {}
    virtual void DrawPageScaled(CDibSection& dib, const CRect& rect, const uint8_t* buffer, int pageIndex);
    // A buffer of that page (a layer or its shown image), read with the page's
    // own size and palette, which may differ from the edited page's.
    void DrawPageScaled(CDibSection& dib, const CRect& rect, const uint8_t* buffer, const CPage& page);
    // backupNow false leaves the backup to the first stroke (a document just
    // opened), for code that draws through the engine only.
    virtual void ResetAll(bool placeWindow, bool backupNow = true);
    virtual void InitBackColor(CInitBGColorInfo /*initial*/) {}
    virtual void TakeOverFrom(CImageEditor& other);

    // ---- Pens, fills, picking and colour selection ----
    // One dot of a stroke at an image position, on the pen square centred
    // there; swap draws with the back colour.
    virtual void PenDot(int /*x*/, int /*y*/, bool /*swap*/) {}
    virtual void SetPixel(int /*x*/, int /*y*/) {}
    virtual void SprayDot(int /*x*/, int /*y*/, bool /*swap*/) {}
    // The blur and smudge pens compute in the work DIBs, which the blur tool
    // makes at pen size; a dot does nothing while they do not fit the pen.
    virtual void BlurDot(int /*x*/, int /*y*/) {}
    virtual void BeginScrape(int /*x*/, int /*y*/) {}
    virtual void ScrapeDot(int /*x*/, int /*y*/) {}
    // A blur or smudge stroke: indexed engines give the work DIBs the colour
    // lookup of the palette for it and free the lookup at its end.
    virtual void BeginBlurStroke() {}
    virtual void EndBlurStroke() {}
    // The blur tool's work DIBs at size x size: 24 bits (work DIB 1) and,
    // indexed, 8 bits (work DIB 0), with "EnableDithering" a further pair
    // (2 and 3). Freeing all four leaves the pens drawing nothing.
    void PrepareWorkDibs(int size);
    void FreeWorkDibs();
    // Fills the region of the point by "FillStyle", "FillClipping" and
    // "JudgeLayer"; flags is the low byte of the PutPixels flags; changed
    // grows by the rectangle written.
    virtual void FloodFill(CPoint point, uint8_t flags, CRect& changed, bool swap);
    // Sets to 1 the cells of mask (which covers clip) of the 4-connected
    // region of the point's colour in judge (an image-sized buffer), within
    // the selection mask when honoured; bounds: the region's bounding box.
    virtual void ScanFillRegion(CPoint /*point*/, uint8_t* /*mask*/, const CRect& /*clip*/, const uint8_t* /*judge*/,
                                CRect& /*bounds*/, bool /*honourSelection*/) {}
    // Makes the topmost shown layer with a non-background pixel under the
    // cursor the edit layer, through the view; read and taken apart as a
    // colour pick is.
    virtual int FindLayerAtCursor() { return -1; }
    void TakeLayer(int index);
    void PickEditLayerAtCursor() { TakeLayer(FindLayerAtCursor()); }
    // The pixels of buffer (image-sized) whose colours the edit layer has
    // under the shape selector's points, as a mask cut to rect; empty (and
    // rect empty) when none.
    virtual std::vector<uint8_t> SelectByColor(const uint8_t* /*buffer*/, CRect& /*rect*/) { return {}; }
    // Clears the cells of mask (over the shape selector's bounds, rows of
    // width) that "SelectFilter" leaves out.
    virtual void FilterSelection(uint8_t* /*mask*/, int /*width*/, int /*height*/, const CImageSelector& /*selector*/) {
    }
    // A true-colour DIB into destination in the engine's format, made at the
    // source's size when it has no bitmap: colours quantised, or the nearest
    // palette indices, dithered with phase = the source's top-left in the
    // image; page none = the current page's palette.
    virtual void StoreDib(CDibSection& /*destination*/, const CDibSection& /*source*/, CPoint /*phase*/,
                          const CPage* /*page*/) {}

    // Builds the spray's table of chances once for the program.
    static void InitSprayTable();
    // The image whose colours decide a fill's region by "JudgeLayer"; a
    // composed copy goes to copy. False when there is none.
    bool GetJudgeImage(const uint8_t*& image, std::vector<uint8_t>& copy);
    // The shape plots itself through the pen; the rectangle it touched,
    // clipped to the draw area, joins changed and is redrawn with redraw.
    void DrawShapeWithPen(CShape& shape, CShapePen& pen, int x1, int y1, int x2, int y2, bool redraw, CRect* changed);
    // An anti-aliased line one pixel wide in the draw colour (back colour
    // with swap), blended with the edit layer or, with
    // "可視レイヤと合成", with the display image.
    void DrawAntialiasedLine(int x1, int y1, int x2, int y2, bool swap);
    // One pixel of that line: dib covers rect; lineMask (rect-sized) marks it.
    void BlendLinePixel(CDibSection& dib, double coverage, int x, int y, const CRect& rect, uint8_t* lineMask,
                        bool swap);

    // ---- Engine frame ----
    void BindCurrentLayer();
    // The backup holds the edit layer as it was before the stroke under way.
    // A deferred copy is taken by the first reader of the backup or the
    // engine's first write to the edit layer, before that pixel changes.
    void PrepareBackup(bool copy);
    void DeferBackup();
    void TakeBackup() const;
    void FillBackup(bool copy) const;
    bool IsMainGridShown() const;
    // A full redraw lets the render paint the main grid's lines into the
    // whole cells it fills, so that the grid pass draws only past them.
    bool WantsGridInCells() const { return m_gridInCells.wanted; }
    void NoteGridInCells(const CRect& cells) {
        m_gridInCells.painted = true;
        m_gridInCells.cells = cells;
    }
    bool UsesPaleLayers() const;
    int GetShownLayerCount() const;
    void FillRectWithBackColor(uint8_t* buffer, int width, int x, int y, int w, int h);
    // The buffer covers rect (row length its width); the DIB, of the
    // engine's depth, is laid as tiles from the image origin.
    void TileDibIntoBuffer(uint8_t* buffer, const CRect& rect, const CDibSection& dib);
    // Zeroes what the selection's buffers carry for nothing before they are
    // compressed: under pixels outside the layer and, with clearInside, the
    // floating pixels inside it.
    void ClearSelectionSlack(CImageSelection& selection, const CLayer& layer, bool clearInside);
    static void FillRoundRect(CImageEditor& engine, int x1, int y1, int x2, int y2, uint8_t extra, CRect* changed);
    static void FillEllipse(CImageEditor& engine, int x1, int y1, int x2, int y2, uint8_t extra, CRect* changed);
    // BufferToDib, then a 24-bit copy of the result into dib.
    void BufferToDib24(CDibSection& dib, const uint8_t* buffer, CSize bufferSize, const CRect* rect, const CPage* page);

    // ---- Shared state ----
    // -1 keeps the current value; the mask is rebuilt when either changed.
    static void SetPenShape(int size, int shape);
    static std::vector<uint8_t> BuildPenMask(int size, int shape);
    static void BuildMarginPattern(bool rebuild);
    // The margin tile as 64 values 0x00RRGGBB, made from the tile on first use.
    static const uint32_t* GetMarginPattern32();
    static void FreeSharedTables();
    static void SetGridMaster(bool on, IViewRefresher* views);
    CommandState UpdateGridCmdUI(int grid) const;
    static void ToggleGridVisible(int grid, IViewRefresher* views);

    // ---- View geometry ----
    void ImageToScreenSize(int& a, int& b) const;
    CRect ImageRectToClient(int x, int y, int w, int h) const;
    void ImageRectToClientRect(CRect& rect) const;
    CPoint ClientToImage(CPoint point, int zoom, bool addScroll) const;
    bool ClipXYWHToImage(int& x, int& y, int& w, int& h) const;
    bool ClipPenRect(int& x, int& y, int& w, int& h, int& offsetX, int& offsetY) const;
    static bool ClipXYWHToPage(int& x, int& y, int& w, int& h, const CPage& page);
    bool ClipRectToImage(CRect& rect) const;
    bool ClipRectToPage(CRect& rect, const CPage* page) const;
    bool ClipRectToDrawArea(CRect& rect) const;
    bool ClipToVisibleArea(int& x, int& y, int& w, int& h) const;
    bool ClipRectToVisibleArea(CRect& rect) const;
    CRect GetFillClipRect(CPoint point) const;
    void UpdateClientSize();
    void UpdateVisibleImageSize();
    void UpdateScrollBars();
    void CreateScreenDib();
    void UpdateViewLayout();
    void OnHScroll(int code, int thumbPosition);
    void OnVScroll(int code, int thumbPosition);
    bool ScrollTo(int x, int y, bool redraw, bool relative);
    // ScrollTo for a place kept with the zoom (a work group, the 1:1 toggle):
    // when a bar has just come or gone, it waits for the ranges of the new size.
    void ScrollToOnceLaidOut(int x, int y, bool redraw);
    void SetZoom(int zoom, const CPoint* anchor, bool centre, bool skipIfUnchanged, bool redraw, bool followCursor);
    int StepZoom(int steps, const CPoint* anchor, bool centre, bool followCursor);
    void ZoomToRect(const CRect& rect);
    void FitWindowToImage(bool forced, bool redraw, const CRect* anchor);
    // After the page size changed: the window follows it where "AutoWindowSize"
    // says, then the visible extent and the scroll bars.
    void FitWindowToPageSize();
    // Lowers the frame rectangle's right side to the left side of a floating
    // panel it would grow over (when clipToPanels) and its right and bottom
    // to the work area's.
    static void ClipFrameRectToWorkArea(const CRect& workArea, const std::vector<CRect>& panels, bool clipToPanels,
                                        CRect& rect, const CRect& oldRect);
    void UpdateCursorPosition(CPoint clientPoint, bool force);
    void UpdateZoomCombo();
    void RedrawImageRect(int x, int y, int w, int h, bool present, bool compose, bool grids, bool recomposeLayers,
                         bool forceRecompose);
    // The redraw for a rectangle whose pixels changed on any target layer:
    // the layer composites and the picture shown are composed again first
    // (on a page of several shown layers the screen is drawn from them).
    void RedrawChangedRect(const CRect& rect);
    void RedrawImage();
    // RedrawImage, and the navigator told of the whole image at once.
    void RedrawImageAndNavigator();
    void PresentImageRect(const CRect& rect);
    void BlitClientRect(const CRect& rect);
    void BlitScreen();
    void DrawEditLayerOutline(int x, int y, int w, int h, bool mainGridShown);

    void PushRedraw(bool enable) { m_redrawStack.push_back(enable); }
    void PopRedraw();
    bool IsRedrawEnabled() const { return m_redrawStack.back(); }
    void PushOutline(bool enable) { m_outlineStack.push_back(enable); }
    void PopOutline();
    bool IsOutlineEnabled() const { return m_outlineStack.back(); }

    // ---- Floating selection, composites, timers ----
    void PickUpFloatingPixels();
    void PickUpFloatingPixelsOfPage(CPage& page);
    void SaveUnderFloating();
    void RestoreUnderFloating();
    void RestoreUnderFloatingOfPage(CPage& page);
    void MoveFloatingSelection(CPoint topLeft);
    void ResizeSelection(CLayer& layer, const CRect& rect, bool grow);
    void RebuildLayerComposites();
    // A page's flattened image. The page's composite is always made afresh
    // (reallocate is kept for the callers): a page does not record the size
    // its composite was made for.
    void UpdatePageComposite(CPage& page, bool useEditComposite, bool reallocate);
    void ComposeEditImage(int x, int y, int w, int h);
    void UpdateLayerCompositesRect(int x, int y, int w, int h, bool force);
    void CollectTargetLayers();
    void HandOverEditComposite();
    void FreeComposites();
    void StartOutlineTimer();
    void StopOutlineTimer();
    void OnOutlineTimer();
    void StartAutoScrollTimer();
    void StopAutoScrollTimer();
    bool CanAutoScroll() const;
    void HandleTimer(unsigned id, uintptr_t argument);
    // Pages drawn with the current palette.
    void CollectPagesUsingPalette(std::vector<CPage*>& pages) const;
    // map: new index = map[old index].
    void RemapIndicesAllPages(const uint8_t* map);

    // ---- State ----
    IImageEditorHost* GetView() const { return m_view; }
    CRuvo2Data& GetData() const { return *m_data; }
    CPage* GetPage() const { return m_page; }
    CLayer* GetEditLayer() const { return m_editLayer; }
    uint8_t* GetEditPixels() const { return m_editPixels; }
    CRuvo2Palette* GetPalette() const { return m_palette; }
    CPaletteEditor* GetPaletteEditor() const { return m_paletteEditor; }
    CImageSelection* GetEditSelection() const { return m_editSelection; }
    CSize GetImageSize() const { return m_imageSize; }
    int GetBytesPerPixel() const { return GetImageBitsPerPixel() / 8; }
    int GetZoom() const { return m_zoom; }
    CSize GetClientSize() const { return m_clientSize; }
    CSize GetVisibleSize() const { return m_visibleSize; }
    CSize GetVisibleSizeRoundedUp() const { return m_visibleSizeUp; }
    const ScrollBarState& GetHScroll() const { return m_hScroll; }
    const ScrollBarState& GetVScroll() const { return m_vScroll; }
    CPoint GetCursorImagePos() const { return m_cursorImagePos; }
    CPoint GetCursorClientPos() const { return m_cursorClientPos; }
    CDibSection& GetScreenDib() { return m_screenDib; }
    CDibSection& GetWorkDib(int index) { return m_workDibs[size_t(index)]; }
    COnionskin* GetOnionskin() const { return m_onionskin.get(); }
    const uint8_t* GetBackupBuffer() const {
        TakeBackup();
        return m_backup.get();
    }
    CSize GetBackupSize() const { return m_backupSize; }
    uint8_t* GetDisplayImage() const { return m_displayImage; }
    // What the view shows of the page, its visible layers composed: for the
    // page being edited the engine holds that image, other pages their own
    // (with one visible layer, that layer). Never another layer's pixels.
    const uint8_t* GetShownImage(const CPage& page) const;
    uint8_t* GetEditComposite() const { return m_editComposite.get(); }
    const uint8_t* GetAboveComposite() const { return m_aboveComposite; }
    const uint8_t* GetBelowComposite() const { return m_belowComposite; }
    bool HasAboveBuffer() const { return m_aboveBuffer != nullptr; }
    bool HasBelowBuffer() const { return m_belowBuffer != nullptr; }
    const std::vector<int>& GetAboveLayers() const { return m_aboveLayers; }
    const std::vector<int>& GetBelowLayers() const { return m_belowLayers; }
    const std::vector<unsigned>& GetTargetLayers() const { return m_targetLayers; }
    int GetLockedTargetCount() const { return m_lockedTargets; }
    int GetVisibleTargetCount() const { return m_visibleTargets; }
    int GetGroupedTargetCount() const { return m_groupedTargets; }
    bool IsOutlineTimerRunning() const { return m_outlineTimerRunning; }
    bool IsAutoScrollTimerRunning() const { return m_autoScrollTimerRunning; }
    uint8_t GetDashPhase() const { return m_dashPhase; }
    CImageSelector& GetShapeSelector() { return m_shapeSelector; }
    CCaptureOutline& GetCaptureOutline() { return m_captureOutline; }
    bool GetGridDisplay() const { return m_gridDisplay; }
    void SetGridDisplay(bool on) { m_gridDisplay = on; }
    bool GetPaleOtherLayers() const { return m_paleOtherLayers; }
    void SetPaleOtherLayers(bool on) { m_paleOtherLayers = on; }

    // The kind the effect table is built for: the pen effect, else the range effect.
    uint8_t GetEffectiveEffect() const { return m_penEffect != 0 ? m_penEffect : m_rangeEffect; }

    uint8_t m_penEffect = 0;
    uint8_t m_rangeEffect = 0;
    uint8_t m_effectOpacity = 100;
    uint8_t m_effectAmount = 30;
    uint8_t m_indexStep = 1;
    unsigned m_effectTableSize = 0;
    bool m_effectTableDirty = false;

protected:
    // The pen value of a transfer: the draw colour, the back colour when swapped.
    uint32_t GetPenValue(bool swapped) const;
    // The colour (blue, green, red) the display image shows at an image point.
    virtual void GetDisplayColor(CPoint /*point*/, uint8_t* bgr) const { bgr[0] = bgr[1] = bgr[2] = 0; }
    // The page and pixels a secondary window shows; false for an index that
    // does not exist or a page without those pixels.
    bool GetWindowSource(int pageIndex, int layerIndex, bool useDisplayImage, const CPage*& page,
                         const uint8_t*& pixels) const;

private:
    struct ShownLayers;
    ShownLayers ListShownLayers() const;
    // Composes layers (ascending indices) into a page-sized buffer by the
    // composition rule, over the rectangle.
    void ComposeLayers(uint8_t* buffer, const CPage& page, const std::vector<int>& layers, const CRect& rect);
    uint8_t* ComposeList(CPixelBuffer& buffer, const std::vector<int>& layers);
    CPixelBuffer AllocatePageBuffer() const;
    // The edit selection's rectangle clipped to the image.
    bool GetFloatingRect(const CLayer& layer, int& x, int& y, int& w, int& h) const;
    std::vector<CLayer*> GetTargetLayerObjects() const;
    void AutoScroll(CPoint client);
    void RedrawVisible(const CRect& rect, bool mainGridShown);
    void DrawAllGrids(const CRect& rect, bool withMainGrid);
    void DrawMainGridPastCells(const CRect& rect, const CRect& cells);
    int InitialZoom() const;
    // The scroll steps of a zoom, run once the bars it brought have their ranges.
    void ScrollToZoomAnchor(const CPoint* anchor, bool centre, CPoint cursorClient);
    void RunScrollAfterLayout(bool redraw);

    CDibSection m_workDibs[4];
    CPixelBuffer m_editComposite;
    CPixelBuffer m_aboveBuffer;
    CPixelBuffer m_belowBuffer;
    uint8_t* m_displayImage = nullptr;
    uint8_t* m_aboveComposite = nullptr;
    uint8_t* m_belowComposite = nullptr;
    CSize m_compositeSize;
    std::vector<int> m_aboveLayers;
    std::vector<int> m_belowLayers;
    std::vector<unsigned> m_targetLayers;
    int m_lockedTargets = 0;
    int m_visibleTargets = 0;
    int m_groupedTargets = 0;
    bool m_autoScrollTimerRunning = false;
    bool m_outlineTimerRunning = false;
    uint8_t m_dashPhase = 0;
    CImageSelector m_shapeSelector;
    CCaptureOutline m_captureOutline;
    mutable CPixelBuffer m_backup;
    mutable CSize m_backupSize;
    mutable bool m_backupDeferred = false;
    CPoint m_cursorImagePos;
    CPoint m_cursorClientPos;
    int m_zoom = 1;
    IImageEditorHost* m_view;
    CDibSection m_screenDib;
    CSize m_imageSize;
    CSize m_clientSize;
    CSize m_visibleSizeUp;
    CSize m_visibleSize;
    ScrollBarState m_hScroll;
    ScrollBarState m_vScroll;
    CScrollAfterLayout m_scrollAfterLayout;
    std::unique_ptr<COnionskin> m_onionskin;
    bool m_gridDisplay = true;
    struct GridInCells {
        bool wanted = false;
        bool painted = false;
        CRect cells;
    } m_gridInCells;
    bool m_paleOtherLayers = false;
    std::vector<bool> m_redrawStack;
    std::vector<bool> m_outlineStack;
    CRuvo2Data* m_data;
    CLayer* m_editLayer = nullptr;
    CPage* m_page = nullptr;
    CRuvo2Palette* m_palette = nullptr;
    uint8_t* m_editPixels = nullptr;
    CPaletteEditor* m_paletteEditor = nullptr;
    CImageSelection* m_editSelection = nullptr;
};
