#pragma once
// The palette panel as the palette editor reaches it: its colour grid
// window (a back buffer of cells), the draw and background markers, its
// colour controls in the panel's colour model, the swatch of the two current
// colours and its notifications. The palette panel implements it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

class CDibSection;
class CImageLine;
class CPaletteEditor;
class CSelectionFrameList;

// A colour model of the colour controls (RGB 0, HSV 1, HLS 2, YMC 3, YUV 4,
// YCC 5) and its conversions; colours are blue, green, red.
class IColorModel {
public:
    virtual ~IColorModel() = default;
    virtual int GetModeId() const = 0;
    // RGB and YMC work in the document's colour precision levels.
    virtual bool UsesPrecision() const = 0;
    virtual void RgbToChannels(const uint8_t* bgr, uint16_t* channels) const = 0;
    virtual void ChannelsToRgb(const uint16_t* channels, uint8_t* bgr) const = 0;
    virtual uint16_t GetChannelMax(int channel) const = 0;
};

class IPalettePanel {
public:
    virtual ~IPalettePanel() = default;

    // The palette editor of the view the panel is attached to; none when
    // no view is.
    virtual CPaletteEditor* GetPaletteEditor() = 0;

    // The colour grid: its back buffer, cell size, the colour between cells,
    // whether rows keep 3 pixels for alpha strips and whether the palette is
    // in its alternate selection state.
    virtual CDibSection& GetGridDib() = 0;
    virtual CSize GetCellSize() = 0;
    virtual RGBTRIPLE GetGridColor() = 0;
    virtual bool ReservesAlphaStrips() = 0;
    virtual bool IsAlternateSelectionState() = 0;
    // The back-buffer rectangle that count cells need.
    virtual CRect GetCellArea(int count) = 0;
    virtual void CopyToScreen() = 0;
    virtual void CopyCellToScreen(int index) = 0;
    virtual void CopyCellsToScreen(int first, int count) = 0;
    virtual void CopyCellBlockToScreen(const CRect& cells) = 0;
    // Draws a colour selection's outline along the cell borders; no style
    // erases it.
    virtual void DrawSelectionFrame(const CSelectionFrameList& frames, const CImageLine* style, bool copyToScreen,
                                    uint8_t phase) = 0;
    // The two frame styles of colour selections (first, second).
    virtual const CImageLine& GetSelectionFrameStyle(bool second) = 0;
    // Timer 103 of the grid window.
    virtual void SetGridTimer(bool on) = 0;

    virtual RGBTRIPLE GetDrawMarkerColor() = 0;
    virtual RGBTRIPLE GetBackMarkerColor() = 0;

    // Colour controls: three bars with numeric fields, alpha, comment.
    virtual const IColorModel& GetColorModel() = 0;
    virtual bool ShowsColorControls() = 0;
    virtual bool ShowsCommentField() = 0;
    // "RgbiHex"
    virtual bool IsHexadecimal() = 0;
    virtual void SetChannelControls(const uint16_t* channels) = 0;
    virtual void ReadColorBarChannels(uint16_t* channels) = 0;
    virtual void SetAlphaControl(uint8_t alpha) = 0;
    virtual void SetCommentField(const std::string& comment) = 0;
    virtual int GetColorBarSteps(int bar) = 0;
    virtual void SetColorBarGradient(int bar, const std::vector<RGBTRIPLE>& colors) = 0;
    virtual void SetColorControlRanges(const uint16_t* maxima, bool hexadecimal) = 0;

    // The draw and background colour swatch.
    virtual void SetSwatchEditedIsDraw(bool draw) = 0;
    virtual void SetSwatchColors(const RGBTRIPLE& draw, const RGBTRIPLE& back) = 0;

    // A drawing colour changed / palette entries changed.
    virtual void NotifyDrawColorChanged() = 0;
    virtual void NotifyPaletteChanged() = 0;
    virtual void UpdateToolBars() = 0;
};
