/*
 * Shows the draw and back colours as two overlapping squares with a swap and a status glyph in the
 * free corners, and lets a colour be dragged onto a palette cell. The picture is an indexed
 * bitmap, so new colours need only a new table, while a change of the active square needs the
 * boxes redrawn. A drag is armed by a press, starts once the pointer has moved far enough, and
 * previews by writing into the palette itself. One saved entry undoes the preview whenever the
 * pointer leaves the cell. Releasing the button turns the preview into an undoable command, and
 * the right button takes it back.
 */
#include "palette/CPaletteDBColorWnd.h"

#include <cmath>
#include <cstring>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CPaletteEditor.h"
#include "palette/CPalettePanel.h"
#include "palette/CUndoRedoColorEdit.h"
#include "palette/FormatColorIndex.h"
#include "undo/IUndoRedoView.h"

namespace {

// The interface colours until the window gives the design's: background and its darker edge.
constexpr RGBQUAD kFace{0xF0, 0xF0, 0xF0, 0};
constexpr RGBQUAD kShadow{0xA0, 0xA0, 0xA0, 0};

RGBQUAD Quad(const RGBTRIPLE& c) { return RGBQUAD{c.rgbtBlue, c.rgbtGreen, c.rgbtRed, 0}; }

}  // namespace

CPaletteDBColorWnd::CPaletteDBColorWnd(CPalettePanel& panel, IColorBoxWindow& window)
    : m_panel(panel), m_window(window) {
    // Table entries used for drawing: 0 is the background, 2 and 3 the frames of the draw and back
    // squares, 4 and 5 their fills, 8 the glyphs. Entries 6 and 7 hold the contrast colours of the
    // two fills.
    m_table[0] = kFace;
    m_table[1] = kShadow;
    m_table[2] = Quad(panel.GetDrawMarkerColor());
    m_table[3] = Quad(panel.GetBackMarkerColor());
    m_table[6] = m_table[7] = RGBQUAD{128, 128, 128, 0};
    m_table[9] = RGBQUAD{255, 255, 255, 0};
}

CPaletteDBColorWnd::~CPaletteDBColorWnd() = default;

void CPaletteDBColorWnd::Create(int width, int height) {
    m_width = width;
    m_height = height;
    // Each square takes 0.7 of both sides. At 50 by 50, draw covers 0 to 35 and back 15 to 50,
    // which leaves the swap area at the lower left (0, 35, 14, 50) and the status area at the
    // upper right (35, 0, 50, 14).
    const int w = int(0.7 * width), h = int(0.7 * height);
    m_draw = CRect(0, 0, w, h);
    m_back = CRect(width - w, height - h, width, height);
    m_swap = CRect(0, m_draw.bottom, m_back.left - 1, m_back.bottom);
    m_status = CRect(m_draw.right, 0, m_back.right, m_back.top - 1);
    // This fills the whole bitmap with the background, so the glyphs and boxes must be drawn after
    // it.
    RebuildBitmap();
    DrawSwapGlyph();
    DrawStatusGlyph();
    DrawBoxes();
}

void CPaletteDBColorWnd::RebuildBitmap() {
    if (m_width <= 0 || m_height <= 0) return;
    m_bitmap.CreateEx(m_width, m_height, 8, 10);
    m_bitmap.FillRectIndex(0, 0, m_width, m_height, 0);
    LoadTable();
}

void CPaletteDBColorWnd::LoadTable() {
    if (m_bitmap.IsCreated()) m_bitmap.SetColorTable(0, 10, m_table);
}

int CPaletteDBColorWnd::HitTest(CPoint p) const {
    if (m_swap.PtInRect(p)) return kSwap;
    if (m_status.PtInRect(p)) return kStatus;
    // The draw square is asked before the back square because it is painted on top where the two
    // overlap.
    if (m_draw.PtInRect(p)) return kDraw;
    if (m_back.PtInRect(p)) return kBack;
    return kNone;
}

RGBTRIPLE CPaletteDBColorWnd::ContrastColor(const RGBTRIPLE& c) {
    // The subtraction wraps within a byte, so every channel ends up 128 away from its source: 200
    // becomes 72 and 30 becomes 158.
    return RGBTRIPLE{uint8_t(c.rgbtBlue - 128), uint8_t(c.rgbtGreen - 128), uint8_t(c.rgbtRed - 128)};
}

void CPaletteDBColorWnd::SetColors(const RGBTRIPLE& draw, const RGBTRIPLE& back) {
    m_table[4] = Quad(draw);
    m_table[5] = Quad(back);
    m_table[6] = Quad(ContrastColor(draw));
    m_table[7] = Quad(ContrastColor(back));
    LoadTable();
    DrawBoxes();
    m_window.Repaint();
}

void CPaletteDBColorWnd::SetActive(bool drawActive, bool force) {
    if (drawActive == m_drawActive && !force) return;
    m_drawActive = drawActive;
    DrawBoxes();
    m_window.Repaint();
}

void CPaletteDBColorWnd::SetAttached(bool attached) {
    m_attached = attached;
    // Without a document both squares turn black, and their contrast entries become the mid grey
    // set in the constructor.
    if (!attached) SetColors(RGBTRIPLE{}, RGBTRIPLE{});
    m_window.Repaint();
}

void CPaletteDBColorWnd::SetNumberMode(int mode) {
    m_numberMode = mode;
    DrawBoxes();
    m_window.Repaint();
}

void CPaletteDBColorWnd::SetFrameColors(const RGBTRIPLE& draw, const RGBTRIPLE& back) {
    m_table[2] = Quad(draw);
    m_table[3] = Quad(back);
    LoadTable();
    m_window.Repaint();
}

void CPaletteDBColorWnd::SetInterfaceColors(const RGBTRIPLE& face, const RGBTRIPLE& second) {
    m_table[0] = Quad(face);
    m_table[1] = Quad(second);
    LoadTable();
    m_window.Repaint();
}

void CPaletteDBColorWnd::DrawBoxes() {
    if (!m_bitmap.IsCreated()) return;
    auto square = [this](const CRect& r, uint8_t frame, uint8_t fill, bool active) {
        m_bitmap.FrameRectIndex(r.left, r.top, r.Width(), r.Height(), frame);
        m_bitmap.FillRectIndex(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, fill);
        // The active square gets a second frame inside the first, which makes its border two
        // pixels thick.
        if (active) m_bitmap.FrameRectIndex(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, frame);
    };
    // Back goes first so that the draw square covers the overlap.
    square(m_back, 3, 5, !m_drawActive);
    square(m_draw, 2, 4, m_drawActive);
}

std::string CPaletteDBColorWnd::GetNumberText(bool draw) const {
    CPaletteEditor* editor = m_panel.GetView() ? m_panel.GetPaletteEditor() : nullptr;
    if (m_numberMode == 0 || !m_attached || !editor || !m_panel.IsIndexedImage()) return {};
    const int index = draw ? editor->GetDrawIndex() : editor->GetBackIndex();
    return FormatColorIndex("%i", index, m_panel.IsHexadecimal());
}

void CPaletteDBColorWnd::DrawSwapGlyph() {
    const int w = m_swap.Width(), h = m_swap.Height();
    if (w <= 0 || h <= 0) return;
    const int x = m_swap.left + int(0.35 * w);
    const int y1 = m_swap.top + int(0.15 * h), y2 = m_swap.top + int(0.8 * h);
    const int right = m_swap.right - int(0.15 * h);
    // An upright and a base line meet in a corner, and each free end gets an arrow head.
    m_bitmap.DrawVLineIndex(x, y1, y2 - y1, 8);
    m_bitmap.DrawHLineIndex(x, y2 - 1, right - x, 8);
    // The head's size follows from the room left of the upright: 10 pixels give 7 rows, 3, 5, 7
    // and so on pixels wide. With too little room the lines stay without heads.
    const int rows = int(0.8 * (x - m_swap.left)) - 1;
    if (int(0.8 * (x - m_swap.left)) < 2) return;
    for (int i = 0; i < rows; ++i) {
        m_bitmap.DrawHLineIndex(x - 1 - i, y1 + 1 + i, 3 + 2 * i, 8);
        m_bitmap.DrawVLineIndex(right - 2 - i, y2 - 2 - i, 3 + 2 * i, 8);
    }
}

void CPaletteDBColorWnd::DrawStatusGlyph() {
    const int w = m_status.Width(), h = m_status.Height();
    if (w <= 0 || h <= 0) return;
    const int c = int(0.4 * w);
    const int centre = m_status.left + w / 2;
    // Draws a triangle with its tip at the top, centred in the area: a width of 20 gives 8 rows, 1
    // to 15 pixels wide.
    for (int i = 0; i < c; ++i)
        m_bitmap.DrawHLineIndex(centre - i, m_status.top + int((h - c) * 0.5) + i, 2 * i + 1, 8);
}

// ---- Mouse ----

bool CPaletteDBColorWnd::WantsHandCursor(CPoint point) const {
    const int area = HitTest(point);
    return area == kStatus || (area == kSwap && m_panel.GetView());
}

void CPaletteDBColorWnd::OnLButtonDown(CPoint point) {
    const int area = HitTest(point);
    // Handled before the editor is fetched, so the colour info can be toggled without one.
    if (area == kStatus) {
        m_window.ToggleColorInfo();
        return;
    }
    CPaletteEditor* editor = m_panel.GetPaletteEditor();
    if (!editor) return;
    if (area == kSwap) {
        editor->SwapColors();
        return;
    }
    if (area != kDraw && area != kBack) return;
    m_dragDraw = area == kDraw;
    if (editor->SetEditedIsDraw(m_dragDraw)) editor->UpdateColorControls();
    // A null backup means that the button is down but the drag hasn't started; OnMouseMove relies
    // on this.
    m_backup.reset();
    m_press = point;
    // Only an image that is not indexed arms a drag; otherwise the press just selects which colour
    // is edited.
    if (m_panel.GetView() && !m_panel.IsIndexedImage()) {
        m_dragView = m_panel.GetView();
        m_dragPalette = m_dragView->GetData().GetCurrentPalette();
        m_captured = true;
        m_window.SetCapture(true);
    }
}

bool CPaletteDBColorWnd::ShowsDragPalette() const {
    // The panel's view is compared before the stored one is used, so a view that is no longer
    // shown is not dereferenced here.
    return m_dragView && m_dragPalette && m_panel.GetView() == m_dragView &&
           m_dragView->GetData().GetCurrentPalette() == m_dragPalette;
}

void CPaletteDBColorWnd::RedrawCells(int a, int b) {
    CPaletteEditor* editor = ShowsDragPalette() ? m_panel.GetPaletteEditor() : nullptr;
    if (!editor) return;
    if (a >= 0) editor->DrawEntries(a, 1);
    if (b >= 0) editor->DrawEntries(b, 1);
    // Comes after the cells, whose repainting can cover the markers and frames.
    editor->RedrawMarkersAndFrames();
}

void CPaletteDBColorWnd::RestoreTarget() {
    // Works on the current target, so callers must run it before they change m_target.
    if (m_target < 0 || !m_dragPalette || !m_backup) return;
    m_dragPalette->CopyColor(m_target, *m_backup, 0);
}

void CPaletteDBColorWnd::OnMouseMove(CPoint point) {
    if (!m_captured || !ShowsDragPalette()) return;
    CRuvo2Data* data = &m_dragView->GetData();
    CRuvo2Palette* palette = m_dragPalette;
    if (!m_backup) {
        const double dx = point.x - m_press.x, dy = point.y - m_press.y;
        // The straight distance counts: 3 pixels across and 4 down make 5.
        if (float(std::sqrt(dx * dx + dy * dy)) < float(kDragDistance)) return;
        m_backup = std::make_unique<CRuvo2Palette>();
        // One entry is enough, as the preview changes a single cell at a time. If it can't be
        // made, the drag stays armed and the next move tries again.
        if (!m_backup->InitLike(*palette, 1, false)) {
            m_backup.reset();
            return;
        }
        m_target = -1;
        m_window.SetDragCursor(kCursorNoCell);
        // Held from the start of the preview until EndDrag releases it.
        m_live.Hold(&m_dragView->GetUndoRedoList());
    }
    const int cell = m_window.HitTestGridCell(point);
    if (cell == m_target) return;
    const int previous = m_target;
    if (cell < 0 || cell >= palette->GetColorCount()) {
        m_window.SetDragCursor(kCursorNoCell);
        RestoreTarget();
        m_target = -1;
        RedrawCells(previous, -1);
        return;
    }
    if (previous < 0)
        m_window.SetDragCursor(kCursorOnCell);
    else
        RestoreTarget();
    // The old target must be restored before this line, which overwrites the only saved entry.
    m_backup->CopyColor(0, *palette, cell);
    const CDrawBackColorInfo& record = m_dragDraw ? data->GetDrawColor() : data->GetBackColor();
    uint8_t* entry = palette->GetColor(cell);
    entry[0] = record.m_color.rgbtBlue;
    entry[1] = record.m_color.rgbtGreen;
    entry[2] = record.m_color.rgbtRed;
    // The table entry must match the bytes just written, with blue lowest: blue 0x10, green 0x20
    // and red 0x30 give 0x302010.
    palette->GetColorTable()[cell] = uint32_t(entry[0]) | uint32_t(entry[1]) << 8 | uint32_t(entry[2]) << 16;
    palette->GetAlpha()[cell] = record.m_alpha;
    std::memcpy(palette->GetChannels() + size_t(cell) * 3, record.m_channels, sizeof record.m_channels);
    palette->GetModels()[cell] = record.m_colorModel;
    m_target = cell;
    RedrawCells(previous, cell);
}

// Clears the drag state but neither restores nor repaints a cell, so callers settle the preview
// first. The flag falls before the capture is released, so that an EndCapture call caused by the
// release finds nothing to do.
void CPaletteDBColorWnd::EndDrag() {
    m_captured = false;
    m_window.SetCapture(false);
    m_window.SetDragCursor(0);
    m_backup.reset();
    m_target = -1;
    m_dragView = nullptr;
    m_dragPalette = nullptr;
    m_live.Release();
}

void CPaletteDBColorWnd::OnLButtonUp(CPoint) {
    if (!m_captured) return;
    if (m_backup && m_target >= 0 && !ShowsDragPalette()) {
        // Its step would land on another palette: the preview goes instead.
        RestoreTarget();
    } else if (m_backup && m_target >= 0) {
        const int target = m_target;
        // The palette already shows the new colour, so the command is given the old one from the
        // backup. It must be built before EndDrag drops the backup and the view.
        auto command =
            std::make_unique<CUndoRedoColorChanged>(m_backup->GetColor(0), m_backup->GetChannels(), target, m_dragView);
        m_captured = false;
        m_window.SetCapture(false);
        m_panel.RunCommand(std::move(command), true);
    }
    EndDrag();
}

void CPaletteDBColorWnd::EndCapture() {
    // Losing the capture counts as releasing the button, so a preview on a cell is kept as a
    // command. The point passed is not used.
    if (m_captured) OnLButtonUp(m_press);
}

void CPaletteDBColorWnd::OnRButtonDown() {
    if (!m_captured) return;
    const int target = m_target;
    if (m_backup) {
        RestoreTarget();
        // Repainting has to precede EndDrag, which clears the view and palette that RedrawCells
        // checks.
        RedrawCells(target, -1);
    }
    EndDrag();
}
