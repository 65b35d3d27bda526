/*
 * Ties the palette grid to the attached view: its palette editor draws into the grid's back
 * buffer, and the grid supplies the timer, the screen copies and the tool. AttachEditor sets the
 * view and editor pointers that the refresh, timer and tooltip paths depend on, and DetachEditor
 * clears them and parks the tool. Timer ticks are split between the used-place tool and the
 * editor. The panel part at the end answers from the grid and redraws the image of an indexed
 * document after a palette change.
 */
#include "palette/CPaletteIndexColorWnd.h"

#include "core/CColorSelection.h"
#include "core/CIniFile.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSelectionFrameList.h"
#include "core/TextFunctions.h"
#include "engine/CDibSection.h"
#include "engine/CImageEditor.h"
#include "engine/CPaletteEditor.h"
#include "palette/CPaletteTool.h"
#include "palette/CPaletteToolMarks.h"
#include "palette/CPaletteToolSelect.h"
#include "palette/FormatColorIndex.h"
#include "undo/IUndoRedoView.h"

namespace {

// Returned by reference, so the constructor and destructor can write the one shared slot through
// it.
CPaletteIndexColorWnd*& Registered() {
    static CPaletteIndexColorWnd* grid = nullptr;
    return grid;
}

// The metrics hold the colour as blue, green, red, the field order of RGBTRIPLE.
RGBTRIPLE GridColor() {
    const uint8_t* c = GetIndexColorCellMetrics().gridColor;
    return RGBTRIPLE{c[0], c[1], c[2]};
}

// Colour controls are the panel's; the stand-in only converts.
class RgbModel : public IColorModel {
public:
    int GetModeId() const override { return 0; }
    bool UsesPrecision() const override { return true; }
    // The order is reversed: the bytes 10, 20, 30 (blue, green, red) become the channels 30, 20,
    // 10 (red first).
    void RgbToChannels(const uint8_t* bgr, uint16_t* channels) const override {
        for (int i = 0; i < 3; ++i) channels[i] = bgr[2 - i];
    }
    // The cast keeps only the low byte, so channels have to stay within GetChannelMax.
    void ChannelsToRgb(const uint16_t* channels, uint8_t* bgr) const override {
        for (int i = 0; i < 3; ++i) bgr[2 - i] = uint8_t(channels[i]);
    }
    uint16_t GetChannelMax(int) const override { return 255; }
};

// Kind 2 has no case of its own: it and any unknown kind give the normal tool.
std::unique_ptr<CIndexColorTool> MakeTool(int kind) {
    switch (kind) {
    case 1: return std::make_unique<CPaletteToolNone>();
    case 3: return std::make_unique<CPaletteToolMask>();
    case 4: return std::make_unique<CPaletteToolNormalMask>();
    case 5: return std::make_unique<CPaletteToolSelectLine>();
    case 6: return std::make_unique<CPaletteToolSelectSquare>();
    case 7: return std::make_unique<CPaletteToolIndexRangeNormal>();
    case 8: return std::make_unique<CPaletteToolIndexRangeLine>();
    case 9: return std::make_unique<CPaletteToolEraser>();
    case 10: return std::make_unique<CPaletteToolCheckUsedPlace>();
    default: return std::make_unique<CPaletteToolNormal>();
    }
}

}  // namespace

// A grid made while another is registered does not take the slot, and does not move into it later
// when the first one is destroyed.
CPaletteIndexColorWnd::CPaletteIndexColorWnd() {
    if (!Registered()) Registered() = this;
    SetTool(std::make_unique<CPaletteToolNormal>());
    RebuildBackBuffer();
}

CPaletteIndexColorWnd::~CPaletteIndexColorWnd() {
    // Without the test, destroying a second grid would unregister the first.
    if (Registered() == this) Registered() = nullptr;
}

CPaletteIndexColorWnd* CPaletteIndexColorWnd::GetPaletteGrid() { return Registered(); }

CUndoRedoList* CPaletteIndexColorWnd::GetUndoList() const { return m_view ? &m_view->GetUndoRedoList() : nullptr; }

int CPaletteIndexColorWnd::GetColorCount() const { return m_view ? m_view->GetData().GetColorCount() : 256; }

CPaletteTool* CPaletteIndexColorWnd::GetPaletteTool() const { return dynamic_cast<CPaletteTool*>(GetTool()); }

int CPaletteIndexColorWnd::GetToolKind() const { return GetTool() ? GetTool()->GetToolKind() : -1; }

void CPaletteIndexColorWnd::RebuildBackBuffer() {
    const IndexColorCellMetrics& m = GetIndexColorCellMetrics();
    CDibSection& dib = GetBackBuffer();
    // Sixteen cells need seventeen lines, hence the extra pixel: cells 12 wide would give a width
    // of 193, with the closing line at x = 192.
    const int width = m.cellWidth * 16 + 1, height = m.cellHeight * 16 + 1;
    if (!dib.Create(width, height)) return;
    dib.FillRect(0, 0, width, height, RGBTRIPLE{});
    for (int i = 0; i <= 16; ++i) {
        dib.FillRect(0, i * m.cellHeight, width, 1, GridColor());
        dib.FillRect(i * m.cellWidth, 0, 1, height, GridColor());
    }
}

void CPaletteIndexColorWnd::AttachEditor(IUndoRedoView& view) {
    m_view = &view;
    m_editor = view.GetPaletteEditor();
    SetAlphaStrip(view.GetData().GetAlphaMode() == 1);
    // A view without a palette editor still counts as attached, but nothing is drawn and the
    // parked tool stays parked.
    if (!m_editor) return;
    m_editor->InitGridDib(true);
    // The parked tool comes back only while the empty tool (kind 1) is in place, so a tool chosen
    // during the detached time is not overwritten.
    if (GetToolKind() == 1 && m_parkedTool) SetTool(std::move(m_parkedTool));
    m_editor->DrawColorMarkers();
    StartSelectionFrames();
    CopyToScreen();
}

void CPaletteIndexColorWnd::DetachEditor() {
    m_view = nullptr;
    m_editor = nullptr;
    SetAlphaStrip(false);
    // On a second detach in a row the parked tool is already there; parking again would replace it
    // with CPaletteToolNone and lose the user's choice.
    if (!m_parkedTool) {
        m_parkedTool = TakeTool();
        SetTool(std::make_unique<CPaletteToolNone>());
    }
    RebuildBackBuffer();
    SetGridTimer(false);
    CopyToScreen();
}

void CPaletteIndexColorWnd::RefreshAfterPaletteChange() {
    if (!m_editor) return;
    m_editor->InitGridDib(false);
    m_editor->DrawColorMarkers();
    StartSelectionFrames();
    CopyToScreen();
}

// Neither m_view nor m_editor is tested here, so callers must have both set. Without selected
// colours no frames are drawn and the timer is not started.
void CPaletteIndexColorWnd::StartSelectionFrames() {
    const CRuvo2Palette* palette = m_view->GetData().GetCurrentPalette();
    const CColorSelection* selection = palette ? palette->GetColorSelection() : nullptr;
    if (!selection || !selection->HasFlags()) return;
    m_editor->DrawSelectionFrames();
    m_editor->StartSelectionTimer();
}

void CPaletteIndexColorWnd::CreateTool(int kind) {
    if (GetToolKind() == kind) return;
    SetTool(MakeTool(kind));
}

void CPaletteIndexColorWnd::ExchangeHeaderSetting(bool save) {
    bool visible = HasHeaders();
    CIniFile("FloatWnd\\Palette\\Palette.ini").ExchangeBool(save, "General", "VisibleHeader", visible);
    if (!save) SetHeaders(visible);
}

// A flash tick that arrives after the tool was changed fails the cast and is dropped; it never
// reaches the editor.
void CPaletteIndexColorWnd::OnTimer(unsigned id) {
    if (id == kFlashTimer) {
        if (auto* tool = dynamic_cast<CPaletteToolCheckUsedPlace*>(GetTool())) tool->OnFlashTimer();
        return;
    }
    if (m_editor) m_editor->OnSelectionTimer(id);
}

// The index is checked against the palette's own count: in a 16-colour palette cell 20 has no tip.
// Cell 5 with the comment "sky" gives "#5 sky".
std::string CPaletteIndexColorWnd::GetToolTipText(CPoint point) const {
    if (!m_view || !GetTool()) return {};
    const CIndexColorTool& tool = *GetTool();
    if (tool.HitTestZone(point) != CIndexColorTool::kZoneCells) return {};
    const int index = tool.HitTestCell(point, false);
    const CRuvo2Palette* palette = m_view->GetData().GetCurrentPalette();
    if (index < 0 || !palette || index >= palette->GetColorCount()) return {};
    std::string text = "#" + std::to_string(index);
    if (!palette->GetComment(index).empty()) text += " " + palette->GetComment(index);
    TruncateMbcs(text, 79);
    return text;
}

CSize CPaletteIndexColorWnd::GetCellSize() const {
    const IndexColorCellMetrics& m = GetIndexColorCellMetrics();
    return CSize(m.cellWidth, m.cellHeight);
}

RGBTRIPLE CPaletteIndexColorWnd::GetGridColor() const { return GridColor(); }

// Starts at 0, 0 and not at the corner of the first cell, so whatever lies left of and above the
// cells is included. A count of 0 is treated as 1.
CRect CPaletteIndexColorWnd::GetCellArea(int count) const {
    const CRect run = GetRangeRect(0, std::max(count, 1));
    return CRect(0, 0, run.right, run.bottom);
}

void CPaletteIndexColorWnd::CopyCellBlockToScreen(const CRect& cells) {
    if (GetScreen()) GetScreen()->CopyToScreen(GetCellBlockRect(cells));
}

// Ticks every half second under kSelectionTimer, which OnTimer passes on to the editor. Without a
// window the call does nothing.
void CPaletteIndexColorWnd::SetGridTimer(bool on) {
    if (!m_window) return;
    if (on)
        m_window->SetTimer(kSelectionTimer, 500);
    else
        m_window->KillTimer(kSelectionTimer);
}

// ---- CPaletteGridPanel ----

const IColorModel& CPaletteGridPanel::GetColorModel() {
    // One instance lives until the program ends, so the returned reference stays valid.
    static const RgbModel model;
    return model;
}

bool CPaletteGridPanel::IsHexadecimal() { return IsColorIndexHexadecimal(); }

bool CPaletteGridPanel::IsAlternateSelectionState() {
    // The result is null when the grid's tool is not a CPaletteTool; the state is then false.
    const CPaletteTool* tool = m_grid.GetPaletteTool();
    return tool && tool->IsMovingSelection();
}

void CPaletteGridPanel::NotifyPaletteChanged() {
    IUndoRedoView* view = m_grid.GetView();
    CImageEditor* engine = view ? view->GetImageEditor() : nullptr;
    // A missing view makes engine null as well, so the first test also guards the use of view in
    // the second.
    if (!engine || view->GetData().GetBitDepth() > 8) return;
    engine->RedrawImage();
}
