/*
 * Shows the colours of a view's palette as a grid of cells and lets the user pick one, or a run of
 * them. The view box fills the palette box, whose choice feeds the grid, and LayoutControls fits
 * the dialog around it. Hovering goes through ShowEntry and changes the text and swatch only; the
 * picked colour and index are stored by Pick or PickRange. The tool decides between the two: with
 * range picking off a press picks at once, with it on the release does, depending on whether the
 * pointer left the pressed cell.
 */
#include "app/CChooseColorFromPaletteDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <algorithm>

#include "app/PickedColorText.h"
#include "controls/CColorWnd.h"
#include "controls/CCommandImageList.h"
#include "controls/ProgramCursors.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSelectionFrameList.h"
#include "palette/FormatColorIndex.h"
#include "palette/ui/CPaletteComboBox.h"
#include "undo/ui/CIndexColorWidget.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CViewComboBox.h"

namespace {

// The template's margin (7 units) and the gap between grid and swatch, in pixels.
constexpr int kMargin = 10;
constexpr int kGap = 8;

}  // namespace

CChooseColorFromPaletteDlg::CChooseColorFromPaletteDlg(bool showFullValues, QWidget* parent)
    : QDialog(parent), m_showFullValues(showFullValues) {
    setWindowTitle("色の選択");
}

// The grid widget must go before the m_grid member it was built on; left to the base class it
// would be deleted after it.
CChooseColorFromPaletteDlg::~CChooseColorFromPaletteDlg() {
    // The widget unhooks itself from the grid first.
    delete m_gridWidget;
}

int CChooseColorFromPaletteDlg::DoModal() {
    InitDialog();
    return exec();
}

CRuvo2View* CChooseColorFromPaletteDlg::GetView() const { return m_views ? m_views->GetSelectedView() : nullptr; }

void CChooseColorFromPaletteDlg::InitDialog() {
    m_viewLabel = new QLabel("画像(&I) :", this);
    m_viewLabel->setObjectName(QString::number(kViewLabel));
    m_views = new CViewComboBox(this);
    m_views->setObjectName(QString::number(CViewComboBox::kControlId));
    m_views->SyncItemCount();
    if (CRuvo2ViewManager* manager = GetViewManager()) m_views->SelectView(manager->GetActiveView());
    m_views->setMinimumHeight(GetComboItemHeight());
    m_viewLabel->setBuddy(m_views);
    m_paletteLabel = new QLabel("パレット(&P) :", this);
    m_paletteLabel->setObjectName(QString::number(kPaletteLabel));
    m_palettes = new CPaletteComboBox(this);
    m_palettes->setObjectName("33310");
    m_paletteLabel->setBuddy(m_palettes);
    m_continuous = new QCheckBox("連続指定(&C)\n（Shift + 左クリックでも可）", this);
    m_continuous->setObjectName(QString::number(kContinuous));

    m_gridWidget = new CIndexColorWidget(m_grid, this);
    m_gridWidget->setMouseTracking(true);
    // Keys reach the focused child, so the filter sits on the application to see Shift wherever
    // the focus is.
    qApp->installEventFilter(this);
    m_swatch = new CColorWnd(this);
    m_channels = new QLabel(this);
    m_channels->setObjectName(QString::number(kChannels));
    m_number = new QLabel(this);
    m_number->setObjectName(QString::number(kNumber));

    OnViewChanged();
    m_grid.SetTool(std::make_unique<CChooseColorFromPaletteTool>(*this));
    connect(m_views, &QComboBox::activated, this, [this] { OnViewChanged(); });
    connect(m_palettes, &QComboBox::activated, this, [this] { OnPaletteChanged(); });
    ShowEntry(-1);
    LayoutControls();
}

void CChooseColorFromPaletteDlg::OnViewChanged() {
    CRuvo2View* view = GetView();
    m_palettes->SetData(view ? &view->GetData() : nullptr);
    if (view) m_palettes->setCurrentIndex(std::max(0, view->GetData().GetCurrentPaletteIndex()));
    OnPaletteChanged();
    LayoutControls();
}

void CChooseColorFromPaletteDlg::OnPaletteChanged() {
    CRuvo2View* view = GetView();
    m_grid.SetPalette(view ? view->GetData().GetPalette(m_palettes->currentIndex()) : nullptr);
    m_gridWidget->FitToCells();
    m_gridWidget->update();
}

bool CChooseColorFromPaletteDlg::IsContinuous() const {
    return m_callback && (m_continuous->isChecked() || (QApplication::keyboardModifiers() & Qt::ShiftModifier));
}

void CChooseColorFromPaletteDlg::ShowEntry(int index) {
    CRuvo2View* view = GetView();
    std::string channels, number;
    FormatPaletteEntry(index, view ? &view->GetData() : nullptr, m_palettes->currentIndex(), m_showFullValues,
                       IsColorIndexHexadecimal(), channels, number);
    m_channels->setText(QString::fromStdString(channels));
    m_number->setText(QString::fromStdString(number));
    const CRuvo2Palette* palette = m_grid.GetPalette();
    if (index >= 0 && palette && index < palette->GetColorCount()) {
        const uint8_t* bgr = palette->GetColor(index);
        // Entries are stored blue first while QColor takes red first: bytes 0, 128, 255 become
        // QColor(255, 128, 0).
        m_swatch->SetColor(QColor(bgr[2], bgr[1], bgr[0]));
    } else {
        m_swatch->SetColor(Qt::white);
    }
}

// Does no checking of its own: the grid must have a palette holding this index, which both callers
// test with IsValidIndex first.
void CChooseColorFromPaletteDlg::StoreIndex(int index) {
    const uint8_t* bgr = m_grid.GetPalette()->GetColor(index);
    m_color = CRgb{bgr[0], bgr[1], bgr[2]};
    m_index = index;
}

void CChooseColorFromPaletteDlg::Pick(int index) {
    if (!m_grid.IsValidIndex(index)) return;
    StoreIndex(index);
    if (IsContinuous())
        m_callback(*this);
    else
        accept();
}

void CChooseColorFromPaletteDlg::PickRange(int first, int last) {
    if (!m_callback || !m_grid.IsValidIndex(first) || !m_grid.IsValidIndex(last)) return;
    const int step = last >= first ? 1 : -1;
    // Runs in the direction of the drag and includes both ends: 5 to 2 hands over 5, 4, 3, 2, and
    // equal ends hand over one colour. The test sits after the callback so that the last entry is
    // not missed.
    for (int index = first;; index += step) {
        StoreIndex(index);
        m_callback(*this);
        if (index == last) break;
    }
    // The colours have already gone out through the callback, so the dialog closes as rejected and
    // DoModal does not report a further pick.
    if (!IsContinuous()) reject();
}

void CChooseColorFromPaletteDlg::LayoutControls() {
    if (!m_gridWidget) return;
    int y = kMargin;
    // Places one row and moves y below it; a hidden row leaves y alone, so the next takes its
    // place. From y = 10 a 24 pixel row puts the next at 10 + 24 + 8 = 42. The check box is passed
    // as both label and control, which is why the two are compared.
    auto row = [&y](QWidget* label, QWidget* control, bool visible) {
        label->setVisible(visible);
        if (control != label) control->setVisible(visible);
        if (!visible) return;
        const int height = std::max(label->sizeHint().height(), control->sizeHint().height());
        label->setGeometry(kMargin, y, label->sizeHint().width(), height);
        if (control != label) control->setGeometry(kMargin + 60, y, std::max(120, control->sizeHint().width()), height);
        y += height + kGap;
    };
    row(m_viewLabel, m_views, m_showViewChoice && m_views->count() != 1);
    row(m_paletteLabel, m_palettes, m_showPaletteChoice && m_palettes->count() != 1);
    row(m_continuous, m_continuous, bool(m_callback));
    m_gridWidget->move(kMargin, y);
    y += m_gridWidget->height() + kGap;
    m_swatch->setGeometry(kMargin, y, 52, 40);
    m_channels->setGeometry(kMargin + 60, y, 60, 48);
    m_number->setGeometry(kMargin + 122, y, 90, 48);
    y += 48;
    // The number label sets the least width: it starts at 132 and is 90 wide, so its right edge is
    // 221 and the dialog is at least 231 wide. Hidden controls are left out, as their old geometry
    // would still count.
    int right = m_number->geometry().right();
    for (QWidget* child : {static_cast<QWidget*>(m_views), static_cast<QWidget*>(m_palettes),
                           static_cast<QWidget*>(m_continuous), static_cast<QWidget*>(m_gridWidget)})
        if (!child->isHidden()) right = std::max(right, child->geometry().right());
    setFixedSize(right + kMargin, y + kMargin);
}

bool CChooseColorFromPaletteDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_gridWidget && event->type() == QEvent::Enter) ShowGridCursor();
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    auto* widget = key ? qobject_cast<QWidget*>(watched) : nullptr;
    // Only then can Shift change the mode: without a callback there is no continuous mode, and the
    // checked box already keeps it on.
    if (key && m_callback && m_continuous && !m_continuous->isChecked() && widget &&
        (widget == this || isAncestorOf(widget)))
        ShowGridCursor();
    return QDialog::eventFilter(watched, event);
}

void CChooseColorFromPaletteDlg::ShowGridCursor() {
    m_gridWidget->setCursor(IsContinuous() ? GetProgramCursor(kPalettePickCursor, Qt::CrossCursor)
                                           : QCursor(Qt::ArrowCursor));
}

// ---- The palette tool ----

void CChooseColorFromPaletteTool::SetHover(int index) {
    CGeneralIndexColorWnd* grid = GetGrid();
    if (index == m_hover) return;
    // Repaints the cell left behind, with its grid lines, to remove the old frame.
    if (m_hover >= 0) {
        grid->DrawCells(m_hover, 1);
        grid->DrawCellGrid(m_hover, 1, true);
    }
    m_hover = index;
    // RGBTRIPLE lists blue, green, red, so this frame is red.
    grid->DrawCellFrame(index, RGBTRIPLE{0, 0, 255}, true);
    m_dialog.ShowEntry(index);
}

void CChooseColorFromPaletteTool::OnMouseMove(uint16_t, CPoint point) {
    if (!IsDragging(kDragLeft)) {
        SetHover(HitTestCell(point, false));
        return;
    }
    // The press stays a single pick until the pointer leaves the pressed cell; after that it
    // remains a range, even back on that cell.
    if (!m_rangeStarted && HitTestCell(point, true) == m_pressed) return;
    if (!m_rangeStarted) {
        m_rangeStarted = true;
        SetHover(-1);
    }
    UpdateRangeFrame(point, m_pressed, m_rangeEnd, m_rangeFrame, -1);
}

void CChooseColorFromPaletteTool::OnMouseLeave() {
    if (IsDragging(kDragLeft)) return;
    SetHover(-1);
}

void CChooseColorFromPaletteTool::OnLButtonDown(uint16_t, CPoint point) {
    const int cell = HitTestCell(point, false);
    if (!m_dialog.m_rangePicking) {
        m_dialog.Pick(cell);
        return;
    }
    m_pressed = cell;
    if (cell < 0) return;
    m_rangeStarted = false;
    m_rangeEnd = -1;
    BeginDrag(kDragLeft, 0);
}

void CChooseColorFromPaletteTool::OnLButtonUp(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    // Ended before picking, as the pick can close the dialog or run the callback.
    EndDrag();
    if (!m_rangeStarted) {
        m_dialog.Pick(m_pressed);
        return;
    }
    EraseRangeFrame(m_rangeFrame, true);
    m_dialog.PickRange(m_pressed, m_rangeEnd);
}

// Cancels the drag without a pick; the left release that follows finds no drag and does nothing.
void CChooseColorFromPaletteTool::OnRButtonDown(uint16_t, CPoint) {
    if (!IsDragging(kDragLeft)) return;
    EndDrag();
    EraseRangeFrame(m_rangeFrame, true);
    m_rangeStarted = false;
}
