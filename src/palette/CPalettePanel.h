#pragma once
// What the colour palette panel "カラーパレット" does, without its window: it
// follows the active view, is the palette panel the palette editor draws into
// and keeps its colour editors in step with (IPalettePanel), answers the
// palette commands' refreshes (replacing the default of IPaletteListNotify
// while it lives), runs commands through the attached view's undo manager and
// turns the colour editors' drags, typed values and comments into colour
// commands. The window (IPalettePanelWindow) shows the grid, the tabs, the
// colour box and the editors.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CColor.h"
#include "core/CDrawBackColorInfo.h"
#include "core/CommandRoad.h"
#include "engine/IPalettePanel.h"
#include "palette/IPaletteListNotify.h"
#include "undo/CUndoRedoList.h"

class CCmdUI;
class CColorMode;
class CRuvo2Data;
class CRuvo2Palette;
class CUndoRedoCommand;
class IUndoRedoView;

// "FloatWnd\Palette\Palette.ini", section "General".
struct PalettePanelSettings {
    static constexpr int kToolBarCount = 7;
    bool fullMenu = true;
    bool visiblePaletteSelectTab = false;
    bool visibleColorSpaceTab = false;
    bool visibleColorInfo = true;
    bool visibleColorSample = false;  // stored only
    bool fixedToolBar = true;
    bool visibleColorComment = false;
    bool visibleColorToolTip = false;
    bool rgbiHex = false;
    std::array<bool, kToolBarCount> visibleToolBar{false, true, false, false, false, false, false};
    int colorMode = 0;
    std::string reBar;
    CRgb drawFrameColor{0, 0, 255};
    CRgb backFrameColor{255, 32, 32};

    // Load clamps "ColorMode" to 0..5 (RGB for anything else).
    void Exchange(bool save);
};

// The band ids of the panel's rebar in their first order.
constexpr std::array<int, 9> kPaletteBandOrder{100, 101, 102, 106, 107, 103, 105, 108, 104};
// "ReBar": ids split at commas; eight or fewer ending in 104 gain 108 before it.
std::vector<int> ParseBandOrder(const std::string& text);
std::string FormatBandOrder(const std::vector<int>& ids);
// Moves each stored id to its position (unknown ids are skipped).
void ApplyBandOrder(std::vector<int>& bands, const std::vector<int>& stored);

// The colour modes of the editors as the palette editor reads them: a core
// colour mode bound to the attached document's precision.
class CPanelColorModel : public IColorModel {
public:
    explicit CPanelColorModel(int mode);
    ~CPanelColorModel() override;
    const CColorMode& GetMode() const { return *m_mode; }
    void BindPrecision(const class CColorPrecision* precision);
    int GetModeId() const override;
    bool UsesPrecision() const override;
    void RgbToChannels(const uint8_t* bgr, uint16_t* channels) const override;
    void ChannelsToRgb(const uint16_t* channels, uint8_t* bgr) const override;
    uint16_t GetChannelMax(int channel) const override;

private:
    std::unique_ptr<CColorMode> m_mode;
};

// Layout numbers of the panel (pixels at the screen's DPI).
struct PalettePanelMetrics {
    int boxWidth = 46, boxHeight = 55, unit1 = 1, unit2 = 2;
    int labelWidth = 12, rowHeight = 18, rowGap = 1, valueWidth = 28;
    int borderX = 2, borderY = 2;
    static PalettePanelMetrics ForDpi(int dpi);
};

// Where the colour-information band puts its children.
struct ColorInfoLayout {
    CRect modeTabs;  // empty without colour-mode tabs
    CRect box;
    std::array<CRect, 4> captions{}, fields{}, bars{};  // row 3: alpha (empty without it)
    CRect commentCaption, comment;                      // empty without the comment row
    int bandHeight = 0;
};
ColorInfoLayout LayoutColorInfo(const PalettePanelMetrics& m, int bandWidth, bool modeTabs, int tabHeight, bool alpha,
                                bool comment);

// The grid the palette editor draws into: the grid half of IPalettePanel.
class IPaletteGridTarget {
public:
    virtual ~IPaletteGridTarget() = default;
    virtual CDibSection& GetGridDib() = 0;
    virtual CSize GetCellSize() = 0;
    virtual RGBTRIPLE GetGridColor() = 0;
    virtual bool ReservesAlphaStrips() = 0;
    virtual bool IsAlternateSelectionState() = 0;
    virtual CRect GetCellArea(int count) = 0;
    virtual void CopyToScreen() = 0;
    virtual void CopyCellToScreen(int index) = 0;
    virtual void CopyCellsToScreen(int first, int count) = 0;
    virtual void CopyCellBlockToScreen(const CRect& cells) = 0;
    virtual void DrawSelectionFrame(const CSelectionFrameList& frames, const CImageLine* style, bool copyToScreen,
                                    uint8_t phase) = 0;
    virtual const CImageLine& GetSelectionFrameStyle(bool second) = 0;
    virtual void SetGridTimer(bool on) = 0;
};

class IPalettePanelWindow {
public:
    virtual ~IPalettePanelWindow() = default;
    virtual IPaletteGridTarget& GetGridTarget() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void FillPaletteTabs(const std::vector<std::string>& names, int selected) = 0;
    virtual void FillPaletteCombos() = 0;
    virtual void AttachGrid(IUndoRedoView* view) = 0;
    virtual void RefreshGrid() = 0;
    // Colour count or alpha mode changed: the panel sizes itself again.
    virtual void Relayout() = 0;
    virtual void EnableColorControls(bool enable) = 0;
    virtual void SetColorModeControls(int mode, const std::string& channelNames) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void StartCommentTimer() = 0;
    virtual void StopCommentTimer() = 0;
    // The state of the undo and redo buttons, or (-1) every button.
    virtual void UpdateToolBars(int commandId) = 0;
    // The colour editors' controls.
    virtual void SetChannelControls(const uint16_t* channels) = 0;
    virtual void ReadColorBarChannels(uint16_t* channels) = 0;
    virtual void SetAlphaControl(uint8_t alpha) = 0;
    virtual void SetCommentField(const std::string& comment) = 0;
    virtual int GetColorBarSteps(int bar) = 0;
    virtual void SetColorBarGradient(int bar, const std::vector<RGBTRIPLE>& colors) = 0;
    virtual void SetColorControlRanges(const uint16_t* maxima, bool hexadecimal) = 0;
    virtual void SetSwatchEditedIsDraw(bool draw) = 0;
    virtual void SetSwatchColors(const RGBTRIPLE& draw, const RGBTRIPLE& back) = 0;
    // Sets one bar (and its value field) without a change notification.
    virtual void SetBarValue(int bar, int value) = 0;
    virtual int GetBarValue(int bar) = 0;
    virtual int GetBarMaximum(int bar) = 0;
    // The value the row's field showed.
    virtual int GetFieldValue(int bar) = 0;
    // The attached view's current tool: the palette or the draw colour changed.
    virtual void NotifyToolColorsChanged(bool /*live*/, bool /*refreshControls*/, bool /*redrawImage*/) {}
    virtual void RebuildToolPreview() {}
    // The palette-frame list follows the edit palette, scrolling it into view when asked.
    virtual void UpdatePaletteFrameList(bool /*scroll*/) {}
};

class CPalettePanel : public IPalettePanel, public IPaletteListNotify {
public:
    static constexpr int kCommentTimer = 104;
    static constexpr int kCommentDelayMs = 200;

    explicit CPalettePanel(IPalettePanelWindow& window);
    ~CPalettePanel() override;
    // The panel made last that still lives; none without one.
    static CPalettePanel* GetInstance();

    PalettePanelSettings& Settings() { return m_settings; }
    void ExchangeSettings(bool save);

    void AttachView(IUndoRedoView* view);
    void DetachView();
    IUndoRedoView* GetView() const { return m_view; }
    CRuvo2Data* GetData() const;
    bool IsIndexedImage() const;
    bool HasAlphaRow() const;
    // Executes and records through the attached view's undo manager.
    bool RunCommand(std::unique_ptr<CUndoRedoCommand> command, bool showErrors);
    void NotifyColorsChanged(bool live, bool refreshControls, bool redrawImage);
    // The attached engine builds its effect table again before it next draws.
    void MarkEffectTableDirty();
    void ShowMessage(const std::string& text) { m_window.ShowMessage(text); }
    std::string GetCaption() const;
    void FillPaletteTabs();
    void SelectPaletteTab(int index);
    std::string FormatColorIndex(const std::string& textTemplate, int index) const;

    // ---- Colour editors ----
    // False (with the message) for a mode outside 0..5; the mode stays.
    bool SetColorMode(int mode, bool refreshToolBars);
    int GetColorMode() const { return m_model->GetModeId(); }
    void OnBeginTrack(int channel);
    void OnChange(int channel, bool shift);
    void OnEndTrack(int channel, bool cancelled, bool changed);
    // A value typed into the field of a channel (3: alpha).
    void OnValueFieldChanged(int channel, int value);
    // Every user change of the comment (its whole text) restarts the timer;
    // its firing commits. The comment belongs to the colour and document it
    // was typed for: it is committed before the field shows another colour or
    // the panel another document, and dropped when the panel lets its view go.
    void OnCommentEdited(const std::string& text);
    void OnCommentTimer();
    // The fields of the focus cycle (0..2 channels, 3 alpha, 4 comment).
    std::vector<int> GetFocusCycle() const;
    // The field after `current` (-1: none of them); -1 means the panel itself.
    int NextFocus(int current) const;
    void OnDocumentEdited();

    // The palette list and draw-colour commands of the panel's menu and tool
    // bars; false for other ids.
    bool RunPanelCommand(int id);
    bool UpdatePanelCommand(CCmdUI& ui);
    // The draw index after a step command (34024 next, 34025 previous, 34036
    // up, 34037 down) among count colours.
    static int StepDrawIndex(int id, int index, int count);
    // The view closed: its remembered draw colour goes.
    void ForgetView(const IUndoRedoView* view);
    // Draw and back colours follow from the view attached before (33576).
    bool SharesDrawBackColors() const { return m_shareColors; }
    // Items of the palette list in the menu (33273 on): one a palette, at least one.
    int GetShownPaletteItems() const;

    // ---- IPaletteListNotify ----
    void OnPaletteListChanged(IUndoRedoView& view, bool scroll) override;
    void OnEditPaletteSelected(IUndoRedoView& view, bool scroll) override;
    void OnEditPaletteChanged(IUndoRedoView& view, bool scroll) override;
    void RedrawPaletteListRow(IUndoRedoView& view, int index) override;

    // ---- IPalettePanel ----
    CPaletteEditor* GetPaletteEditor() override;
    CDibSection& GetGridDib() override { return Grid().GetGridDib(); }
    CSize GetCellSize() override { return Grid().GetCellSize(); }
    RGBTRIPLE GetGridColor() override { return Grid().GetGridColor(); }
    bool ReservesAlphaStrips() override { return Grid().ReservesAlphaStrips(); }
    bool IsAlternateSelectionState() override { return Grid().IsAlternateSelectionState(); }
    CRect GetCellArea(int count) override { return Grid().GetCellArea(count); }
    void CopyToScreen() override { Grid().CopyToScreen(); }
    void CopyCellToScreen(int index) override { Grid().CopyCellToScreen(index); }
    void CopyCellsToScreen(int first, int count) override { Grid().CopyCellsToScreen(first, count); }
    void CopyCellBlockToScreen(const CRect& cells) override { Grid().CopyCellBlockToScreen(cells); }
    void DrawSelectionFrame(const CSelectionFrameList& frames, const CImageLine* style, bool copyToScreen,
                            uint8_t phase) override {
        Grid().DrawSelectionFrame(frames, style, copyToScreen, phase);
    }
    const CImageLine& GetSelectionFrameStyle(bool second) override { return Grid().GetSelectionFrameStyle(second); }
    void SetGridTimer(bool on) override { Grid().SetGridTimer(on); }
    RGBTRIPLE GetDrawMarkerColor() override;
    RGBTRIPLE GetBackMarkerColor() override;
    const IColorModel& GetColorModel() override { return *m_model; }
    bool ShowsColorControls() override { return m_view != nullptr; }
    bool ShowsCommentField() override { return m_view != nullptr; }
    bool IsHexadecimal() override { return m_settings.rgbiHex; }
    void SetChannelControls(const uint16_t* channels) override { m_window.SetChannelControls(channels); }
    void ReadColorBarChannels(uint16_t* channels) override { m_window.ReadColorBarChannels(channels); }
    void SetAlphaControl(uint8_t alpha) override { m_window.SetAlphaControl(alpha); }
    void SetCommentField(const std::string& comment) override;
    int GetColorBarSteps(int bar) override { return m_window.GetColorBarSteps(bar); }
    void SetColorBarGradient(int bar, const std::vector<RGBTRIPLE>& colors) override {
        m_window.SetColorBarGradient(bar, colors);
    }
    void SetColorControlRanges(const uint16_t* maxima, bool hexadecimal) override {
        m_window.SetColorControlRanges(maxima, hexadecimal);
    }
    void SetSwatchEditedIsDraw(bool draw) override { m_window.SetSwatchEditedIsDraw(draw); }
    void SetSwatchColors(const RGBTRIPLE& draw, const RGBTRIPLE& back) override {
        m_window.SetSwatchColors(draw, back);
    }
    void NotifyDrawColorChanged() override;
    void NotifyPaletteChanged() override { NotifyColorsChanged(false, false, true); }
    void UpdateToolBars() override { m_window.UpdateToolBars(-1); }

    // The alpha bar's grey ramp of n steps.
    static std::vector<RGBTRIPLE> BuildAlphaGradient(int steps);

private:
    IPaletteGridTarget& Grid() { return m_window.GetGridTarget(); }
    bool IsMine(IUndoRedoView& view) const { return &view == m_view; }
    void RefreshAfterEditPalette(bool redrawImage);
    void RecordColorChange();
    // The edited colour as the next colour step's "before"; false without
    // an editor or for a channel other than 0..2.
    bool KeepColorBeforeChange(int channel);
    // Into the edited entry's alpha, which no step records.
    void StoreAlpha(int value);
    void ToggleDrawIsBack(CPaletteEditor& editor);
    void AdoptColorsFrom(IUndoRedoView& previous);
    bool RunPaletteShowOrSort(int id);
    bool UpdatePaletteShowOrSort(CCmdUI& ui);

    IPalettePanelWindow& m_window;
    PalettePanelSettings m_settings;
    std::unique_ptr<CPanelColorModel> m_model;
    IUndoRedoView* m_view = nullptr;
    IPaletteListNotify* m_previous = nullptr;
    int m_cachedColorCount = 255;
    bool m_cachedAlpha = false;
    uint8_t m_trackRgb[3] = {};
    uint16_t m_trackChannels[3] = {};
    int m_trackIndex = -1;
    CUndoRedoList::HeldInterim m_trackLive;
    bool m_shareColors = false;
    // The view attached last, while it lives.
    IUndoRedoView* m_lastView = nullptr;
    // A typed comment the timer has not committed yet.
    // It belongs to the palette it was typed for, whatever is edited when it is committed.
    struct PendingComment {
        const CRuvo2Palette* palette;
        int index;
        std::string text;
    };
    std::optional<PendingComment> m_pendingComment;
    void CommitPendingComment();
    // The comment is recorded before any command runs or any undo list moves a step.
    COpenEditsSubscription m_commentEnd{[this] { CommitPendingComment(); }};
};
