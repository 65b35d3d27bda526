/*
 * Edits the palette number of each chip of one page in a working map and hands it to the document
 * as one undoable command, on OK or when the user agrees on changing image or page. Reload fills
 * the map from the document and attaches it to the image pane; after that, commands change the map
 * or the pane, and RefreshControls brings tool bar, grid, number labels and pane up to date.
 * Hovering over the pane comes back as a callback that frames the colour in the grid. The unit
 * dialog at the end only returns a chip size.
 */
#include "layers/ui/CImageTipPaletteDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/CCommandImageList.h"
#include "controls/ComboFieldPaint.h"
#include "controls/DialogToolBar.h"
#include "controls/FrameMenuServices.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Doc.h"
#include "core/CRuvo2Palette.h"
#include "core/CanvasLimits.h"
#include "core/DpiInfo.h"
#include "core/ui/CNumericEdit.h"
#include "core/ui/DialogFunctions.h"
#include "core/ui/VirtualKeyCodes.h"
#include "engine/CImageEditor.h"
#include "layers/ui/CImageTipConfigDlgs.h"
#include "layers/ui/CPageComboBox.h"
#include "platform/Host.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/MouseKeys.h"
#include "view/ViewImageCommands.h"
#include "view/ZoomFunctions.h"
#include "view/ui/CViewComboBox.h"
#include "view/ui/ZoomAccelerator.h"

namespace {

QColor ToQColor(const RGBTRIPLE& c) { return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue); }

}  // namespace

// ---- The image window's widget ----

CImageTipImageWidget::CImageTipImageWidget(CImageTipImageWnd& pane, QWidget* parent)
    : CGeneralImageWidget(pane, parent), m_tipPane(pane) {}

// Lets the base class paint the image and then lays the labels over it; they are not part of the
// rendered image.
void CImageTipImageWidget::paintEvent(QPaintEvent* event) {
    CGeneralImageWidget::paintEvent(event);
    const std::vector<CImageTipImageWnd::Label> labels = m_tipPane.GetLabels();
    if (labels.empty()) return;
    QPainter painter(viewport());
    QFont font(QStringLiteral("IPA Gothic"));
    font.setPixelSize(12);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (const CImageTipImageWnd::Label& label : labels) {
        RGBTRIPLE background, text;
        m_tipPane.GetNumberColors(label.number, background, text);
        const QRect chip(label.chip.left, label.chip.top, label.chip.Width(), label.chip.Height());
        const QString number = QStringLiteral(" %1 ").arg(label.number);
        const QRect box(chip.left() + 2, chip.top() + 2, metrics.horizontalAdvance(number), metrics.height());
        painter.save();
        // The box starts two pixels inside the chip and is as wide as its text, so on a small chip
        // it would run into the next one without the clip.
        painter.setClipRect(chip);
        painter.fillRect(box, ToQColor(background));
        painter.setPen(ToQColor(text));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, number);
        painter.restore();
    }
}

// ---- The palette grid ----

CChipPaletteGrid::CChipPaletteGrid(CImageTipPaletteDlg& dialog, QWidget* parent)
    : CIndexColorWidget(chipGrid, parent), m_dialog(dialog) {
    chipGrid.SetTool(std::make_unique<CGeneralIndexColorToolTip>(dialog));
}

QPoint CChipPaletteGrid::CellCentre(int entry) const {
    const CRect cell = chipGrid.GetCellRect(entry);
    return QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
}

// Draws in layers into the grid's back buffer: cells, the green frame round the current row, the
// hover frame, then one copy to the screen. A later layer covers an earlier one, so the order
// matters.
void CChipPaletteGrid::Redraw() {
    CRuvo2View* view = m_dialog.GetView();
    const CRuvo2Data* data = view ? &view->GetData() : nullptr;
    const CRuvo2Palette* palette =
        data ? data->GetPalette(data->GetPagePaletteIndex(m_dialog.GetPageIndex())) : nullptr;
    // An unchanged palette pointer still has its cells and grid lines redrawn, which wipes the
    // frames left by the previous call.
    if (palette != chipGrid.GetPalette()) {
        chipGrid.SetPalette(palette);
    } else {
        chipGrid.DrawCells(0, -1);
        chipGrid.DrawCellGrid(0, -1, false);
    }
    const int current = m_dialog.GetMap().GetCurrentNumber();
    // Each number stands for a row of 16 entries. Number 1 in a 20 colour palette starts at entry
    // 16 and frames min(16, 4) = 4 cells; number 2 would start at 32, past the end, and gets no
    // frame. Numbers from 16 up have no row.
    if (current < 16 && chipGrid.IsValidIndex(16 * current)) {
        // Two pixels round the row: its rectangle and the one inside it.
        const CRect row = chipGrid.GetRangeRect(16 * current, std::min(16, chipGrid.GetColorCount() - 16 * current));
        CDibSection& buffer = chipGrid.GetBackBuffer();
        const RGBTRIPLE green{0, 240, 0};
        for (int inset = 0; inset < 2; ++inset) {
            const int left = row.left + inset, top = row.top + inset;
            const int width = row.Width() - 2 * inset, height = row.Height() - 2 * inset;
            buffer.FillRect(left, top, width, 1, green);
            buffer.FillRect(left, top + height - 1, width, 1, green);
            buffer.FillRect(left, top, 1, height, green);
            buffer.FillRect(left + width - 1, top, 1, height, green);
        }
    }
    chipGrid.DrawCellFrame(m_dialog.GetHoveredEntry(), RGBTRIPLE{255, 0, 255}, false);
    chipGrid.CopyToScreen();
}

// ---- The number labels ----

CImageTipPaletteNumberWnd::CImageTipPaletteNumberWnd(int number, CImageTipImageWnd& image, QWidget* parent)
    : QWidget(parent), m_number(number), m_image(image) {
    setCursor(Qt::PointingHandCursor);
}

void CImageTipPaletteNumberWnd::paintEvent(QPaintEvent*) {
    RGBTRIPLE background, text;
    m_image.GetNumberColors(m_number, background, text);
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(background));
    QFont font(QStringLiteral("IPA Gothic"));
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(ToQColor(text));
    painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
}

// A left click edits the label's colours and leaves the current number as it is. Cancel returns
// before anything is stored. The image is rendered afterwards because its chip labels use the same
// colours.
void CImageTipPaletteNumberWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    RGBTRIPLE background, text;
    m_image.GetNumberColors(m_number, background, text);
    CImageTipPalNumConfigDlg dialog(background, text, this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_image.SetNumberColors(m_number, dialog.GetBackground(), dialog.GetText());
    update();
    m_image.Render(true);
}

// ---- The dialog ----

CImageTipPaletteDlg::CImageTipPaletteDlg(CRuvo2View& view, QWidget* parent)
    : QDialog(parent),
      m_view(&view),
      m_pageIndex(view.GetData().GetCurrentPageIndex()) {
    view.GetDocument().FinishOperations();
    setWindowTitle(QString::fromUtf8("チップ毎のパレット設定"));
    m_image.ExchangeSettings(false);

    if (IFrameMenuServices* services = GetFrameMenuServices())
        m_menuBar = services->CreateMenuBar(*this, kMenuId, *this, [this](int id) { OnCommand(id); });
    CreateToolBar();

    m_pane = new CImageTipImageWidget(m_image, this);
    m_pane->viewport()->setMouseTracking(true);
    m_image.SetOnZoomChanged([this] { UpdateZoomButtons(); });
    m_grid = new CChipPaletteGrid(*this, this);
    for (int i = 0; i < 16; ++i) m_numbers[size_t(i)] = new CImageTipPaletteNumberWnd(i, m_image, this);
    m_unassigned = new QPushButton(QString::fromUtf8("未指定"), this);
    m_unassigned->setObjectName(QString::number(ID_UNASSIGNED));
    m_unassigned->setCheckable(true);
    m_unassigned->setAutoDefault(false);
    connect(m_unassigned, &QPushButton::clicked, this, [this] { SetCurrentNumber(CImageTipPaletteMap::kUnassigned); });
    m_unitText = new QLabel(this);
    m_ok = new QPushButton("OK", this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &CImageTipPaletteDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(720, 480);

    FillImageCombo();
    // Both boxes report through activated, which Qt sends only for a user's choice. FillImageCombo
    // and FillPageCombo can therefore set the index without running ChooseView or ChoosePage.
    connect(m_imageCombo, &QComboBox::activated, this, [this](int index) { ChooseView(index); });
    connect(m_pageCombo, &QComboBox::activated, this, [this](int index) { ChoosePage(index); });
    m_image.SetOnHover([this](CPoint point, bool leaving) { ShowHoveredEntry(point, leaving); });
    m_image.SetOnPick([this](int number) { SetCurrentNumber(number); });
    Reload();
    // Qt holds back the resize event of a hidden widget until it is shown, so the children are
    // placed here by hand.
    LayoutChildren();
    // Installed on the application so that keys aimed at a child come past here before the child
    // handles them; it comes last, when the controls the filter uses exist.
    qApp->installEventFilter(this);
}

void CImageTipPaletteDlg::CreateToolBar() {
    // The two boxes follow the last separator.
    const std::vector<int> buttons = {ID_TOOL_ROUPE,
                                      ID_TOOL_PALM,
                                      0,
                                      ID_TOOL_FREE_CURVE,
                                      ID_TOOL_RECTANGLE,
                                      0,
                                      ID_ZOOM_IN,
                                      ID_ZOOM_OUT,
                                      0,
                                      ID_GRID,
                                      ID_NUMBERS,
                                      0,
                                      ID_UNIT,
                                      ID_AUTO_ASSIGN,
                                      0};
    m_toolBar = CreateDialogToolBar(*this, buttons, this, [this](int id) { OnCommand(id); });
    for (QAction* action : m_toolBar->actions()) {
        const int id = action->data().toInt();
        action->setCheckable(id == ID_TOOL_ROUPE || id == ID_TOOL_PALM || id == ID_TOOL_FREE_CURVE ||
                             id == ID_TOOL_RECTANGLE || id == ID_GRID || id == ID_NUMBERS);
    }
    m_imageCombo = new CViewComboBox(m_toolBar);
    m_imageCombo->CreateBox();
    PutOnToolBar(*m_toolBar, *m_imageCombo, CViewComboBox::kControlId);
    m_toolBar->addSeparator();
    m_pageCombo = new CPageComboBox(m_toolBar);
    PutOnToolBar(*m_toolBar, *m_pageCombo, CPageComboBox::ID_COMBO);
    for (QComboBox* combo : std::initializer_list<QComboBox*>{m_imageCombo, m_pageCombo}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        FitComboWidth(*combo);
        FitDroppedListHeight(*combo, kDropDownHeight);
    }
}

QWidget& CImageTipPaletteDlg::GetNumberWnd(int number) const { return *m_numbers[size_t(number)]; }
QWidget& CImageTipPaletteDlg::GetImageWidget() const { return *m_pane; }

void CImageTipPaletteDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutChildren();
}

// The tool bar across the top; OK and Cancel at the bottom right; the grid
// flush right under the tool bar with the number column at its left and the
// unassigned button and unit text under it; the image window takes the rest.
void CImageTipPaletteDlg::LayoutChildren() {
    // m_cancel is the last of the children placed here to be created, so a null pointer means a
    // resize came during construction.
    if (!m_cancel) return;
    int top = 0;
    if (m_menuBar) {
        m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
        top = m_menuBar->height();
    }
    const int barHeight = LayoutDialogToolBar(*m_toolBar, 0, top);
    top += barHeight;
    const QSize button = m_cancel->sizeHint().expandedTo(m_ok->sizeHint());
    const QRect cancel(width() - kMargin - button.width(), height() - kMargin - button.height(), button.width(),
                       button.height());
    m_cancel->setGeometry(cancel);
    m_ok->setGeometry(cancel.translated(-button.width() - kButtonGap, 0));
    const QSize grid = m_grid->size();
    m_grid->setGeometry(width() - grid.width(), top, grid.width(), grid.height());
    const int cell = GetIndexColorCellMetrics().cellWidth;
    const int numbersLeft = m_grid->x() - cell;
    for (int i = 0; i < 16; ++i) {
        const CRect row = m_grid->GetColors().GetCellRect(i * 16);
        // Each label lines up with the first cell of its row of 16 and stops one pixel short of
        // the row's height.
        m_numbers[size_t(i)]->setGeometry(numbersLeft, top + row.top, cell, row.bottom - row.top - 1);
    }
    const int checkHeight = m_unassigned->sizeHint().height();
    // QRect::bottom() is the last pixel row inside the rectangle, so + 1 gives the first free one.
    m_unassigned->setGeometry(m_grid->x(), m_grid->geometry().bottom() + 1, grid.width(), checkHeight);
    const int textHeight = m_unitText->sizeHint().height();
    m_unitText->setGeometry(m_grid->x(), m_unassigned->geometry().bottom() + 1 + kMargin, grid.width(), textHeight);
    // The pane reaches down to the bottom edge, beside the buttons, so it ends at whichever comes
    // first: the gap left of the numbers or the OK button. With numbers at 500 and OK at 470 it is
    // min(498, 470) = 470 wide.
    const int right = std::min(numbersLeft - 2, m_ok->x());
    m_pane->setGeometry(0, top, std::max(0, right), std::max(0, height() - top));
    const int menuHeight = m_menuBar ? m_menuBar->height() : 0;
    setMinimumSize(grid.width() + cell + 16,
                   menuHeight + 4 * kMargin + barHeight + grid.height() + checkHeight + textHeight + button.height());
}

bool CImageTipPaletteDlg::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease) return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // The application filter sees events for objects throughout the program. isAncestorOf is false
    // across windows, so the settings and unit dialogs opened from here keep their keys.
    if (!widget || (widget != this && !isAncestorOf(widget))) return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Comes before the zoom keys, so the held state follows each press and release and no zoom
    // runs while the scroll key is down.
    if (SwallowWhileScrollKeyHeld(key)) return true;
    if (press && HandleZoomAccelerator(m_image, key)) {
        RefreshControls();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The scroll key drags the chip image with the mouse: the focused button
// must not take it, nor any other key pressed meanwhile.
bool CImageTipPaletteDlg::SwallowWhileScrollKeyHeld(const QKeyEvent& key) {
    // Read before OnKey so that the release counts too: at that event the key is held before and
    // free after, and the "or" still swallows it. The press is the reverse, free before and held
    // after. Auto-repeats skip OnKey but are swallowed as long as the key is active.
    const bool wasHeld = MouseKeys().IsActive(kMouseKeyScroll);
    if (!key.isAutoRepeat())
        if (const unsigned vk = VirtualKeyFromQtKey(key.key(), key.modifiers()))
            MouseKeys().OnKey(vk, key.type() == QEvent::KeyPress);
    return wasHeld || MouseKeys().IsActive(kMouseKeyScroll);
}

void CImageTipPaletteDlg::UpdateCommandUI(CCmdUI* ui) {
    // The table has to run from the smallest to the largest factor, so that each button goes off
    // at its own end.
    const int zoom = m_image.GetZoomFactor();
    if (ui->m_nID == ID_ZOOM_IN)
        ui->Enable(zoom < kZoomTable.back());
    else if (ui->m_nID == ID_ZOOM_OUT)
        ui->Enable(zoom > kZoomTable.front());
    else
        ui->Enable(true);
    ui->SetCheck(IsChecked(ui->m_nID) ? 1 : 0);
}

CImageTipPaletteDlg::~CImageTipPaletteDlg() {
    qApp->removeEventFilter(this);
    // A key still held here is released where the dialog no longer hears it.
    MouseKeys().ReleaseAllKeys();
    m_image.ExchangeSettings(true);
    // The pane widget keeps a reference to m_image. Left to Qt, it would be deleted with the other
    // children in the base destructor, after the member m_image is gone.
    delete m_pane;
}

QString CImageTipPaletteDlg::GetUnitText() const { return m_unitText->text(); }

// The box's width at this resolution, wider when its longest entry needs it.
void CImageTipPaletteDlg::FitComboWidth(QComboBox& combo) {
    combo.setFixedWidth(std::max(ScaleByDpi(kComboWidth), combo.sizeHint().width()));
}

void CImageTipPaletteDlg::FillImageCombo() {
    m_imageCombo->SyncItemCount();
    m_imageCombo->SelectView(m_view);
    FitComboWidth(*m_imageCombo);
}

void CImageTipPaletteDlg::FillPageCombo() {
    auto* pages = static_cast<CPageComboBox*>(m_pageCombo);
    pages->Bind(m_view);
    pages->RefreshItems();
    pages->setCurrentIndex(m_pageIndex);
    FitComboWidth(*pages);
}

// Replaces the working map with the document's state, so edits not yet applied are lost; AskApply
// has to come first where they matter. The pane gets a pointer to the same map, so later changes
// to it need a render but no new Attach.
void CImageTipPaletteDlg::Reload() {
    m_map.Reload(m_view->GetData(), m_pageIndex);
    m_image.Attach(m_view, m_pageIndex, &m_map);
    FillPageCombo();
    m_unitText->setText(QString::fromUtf8("チップ単位 : %1 x %2").arg(m_map.GetUnit().cx).arg(m_map.GetUnit().cy));
    RefreshControls();
}

void CImageTipPaletteDlg::RefreshControls() {
    ApplyDialogToolBarStates(*m_toolBar, *this);
    // Qt toggles a checkable button on each click, so clicking it while already checked would pop
    // it out. Setting it from the current number puts it back.
    m_unassigned->setChecked(m_map.GetCurrentNumber() == CImageTipPaletteMap::kUnassigned);
    m_grid->Redraw();
    m_pane->viewport()->update();
    for (CImageTipPaletteNumberWnd* number : m_numbers) number->update();
}

// Runs when the pane reports a zoom change, whatever started it. The two buttons go through
// UpdateCommandUI with a throwaway state, so the limits are written in one place.
void CImageTipPaletteDlg::UpdateZoomButtons() {
    for (QAction* action : m_toolBar->actions()) {
        const int id = action->data().toInt();
        if (id != ID_ZOOM_IN && id != ID_ZOOM_OUT) continue;
        CDummyCmdUI state(id);
        UpdateCommandUI(&state);
        action->setEnabled(state.m_enabled);
    }
}

bool CImageTipPaletteDlg::IsChecked(int id) const {
    const int tool = m_image.GetToolId();
    switch (id) {
    case ID_TOOL_ROUPE: return tool == CImageTipImageWnd::kToolRoupe;
    case ID_TOOL_PALM: return tool == CImageTipImageWnd::kToolPalm;
    case ID_TOOL_FREE_CURVE: return tool == CImageTipImageWnd::kToolFreeCurve;
    case ID_TOOL_RECTANGLE: return tool == CImageTipImageWnd::kToolFullRectangle;
    case ID_GRID: return const_cast<CImageTipImageWnd&>(m_image).ShowGrid();
    case ID_NUMBERS: return const_cast<CImageTipImageWnd&>(m_image).ShowNumbers();
    default: return IsZoomLevelCommand(id) && ZoomFromCommand(id) == m_image.GetZoomFactor();
    }
}

// Every known id, a cancelled dialog included, ends in RefreshControls; an unknown one returns
// false before it.
bool CImageTipPaletteDlg::OnCommand(int id) {
    const CRuvo2Data& data = m_view->GetData();
    switch (id) {
    case ID_TOOL_ROUPE: m_image.SelectTool(CImageTipImageWnd::kToolRoupe); break;
    case ID_TOOL_PALM: m_image.SelectTool(CImageTipImageWnd::kToolPalm); break;
    case ID_TOOL_FREE_CURVE: m_image.SelectTool(CImageTipImageWnd::kToolFreeCurve); break;
    case ID_TOOL_RECTANGLE: m_image.SelectTool(CImageTipImageWnd::kToolFullRectangle); break;
    case ID_ZOOM_IN: m_image.StepZoom(1, nullptr, false, false); break;
    case ID_ZOOM_OUT: m_image.StepZoom(-1, nullptr, false, false); break;
    case ID_GRID:
        m_image.ShowGrid() = !m_image.ShowGrid();
        m_image.Render(true);
        break;
    // No render here: the numbers are painted in CImageTipImageWidget::paintEvent, and
    // RefreshControls updates that viewport.
    case ID_NUMBERS: m_image.ShowNumbers() = !m_image.ShowNumbers(); break;
    case ID_GRID_SETTINGS: {
        CImageTipViewConfigDlg dialog(m_image.GridLine(), this);
        if (dialog.exec() != QDialog::Accepted) break;
        m_image.GridLine() = dialog.GetLine();
        m_image.Render(true);
        break;
    }
    case ID_UNIT: AskUnit(); break;
    case ID_AUTO_ASSIGN:
        m_map.AssignAutomatically(data);
        m_image.Render(true);
        break;
    case ID_CLEAR:
        m_map.ClearAll();
        m_image.Render(true);
        break;
    case ID_RELOAD: Reload(); break;
    case ID_UNASSIGNED: SetCurrentNumber(CImageTipPaletteMap::kUnassigned); break;
    default:
        if (!IsZoomLevelCommand(id)) return false;
        m_image.SetZoom(ZoomFromCommand(id), nullptr, false, true, true, false);
        break;
    }
    RefreshControls();
    return true;
}

void CImageTipPaletteDlg::SetCurrentNumber(int number) {
    // Clamped before the narrowing, since 256 would otherwise wrap to 0; it becomes 255 instead.
    m_map.SetCurrentNumber(uint8_t(std::clamp(number, 0, 255)));
    RefreshControls();
}

// Looks up the palette entry under a point given in page pixels. The result is -1 when the mouse
// has left, the page has no edit layer or is not one byte per pixel, or the point lies outside. On
// a page 32 wide the point (5, 2) reads byte 2 * 32 + 5 = 69.
void CImageTipPaletteDlg::ShowHoveredEntry(CPoint point, bool leaving) {
    const CRuvo2Data& data = m_view->GetData();
    const CPage* page = data.GetPage(m_pageIndex);
    const CLayer* layer = page ? page->GetEditLayer() : nullptr;
    int entry = -1;
    if (!leaving && layer && page->GetBytesPerPixel() == 1 &&
        CRect(0, 0, page->GetWidth(), page->GetHeight()).PtInRect(point))
        entry = layer->GetPixels()[size_t(point.y) * size_t(page->GetWidth()) + size_t(point.x)];
    // Mouse moves within one colour stop here, which spares a redraw of the whole grid.
    if (entry == m_hovered) return;
    m_hovered = entry;
    m_grid->Redraw();
}

void CImageTipPaletteDlg::AskUnit() {
    CImageTipUnitDlg dialog(m_map.GetUnit(), GetCanvasLimits().Size(), this);
    if (dialog.exec() != QDialog::Accepted || dialog.GetUnit() == m_map.GetUnit()) return;
    m_map.SetUnit(m_view->GetData(), dialog.GetUnit());
    m_image.Render(true);
    // Reload, which also sets this text, is not called here because it would fill the map from the
    // document again.
    m_unitText->setText(QString::fromUtf8("チップ単位 : %1 x %2").arg(m_map.GetUnit().cx).arg(m_map.GetUnit().cy));
}

void CImageTipPaletteDlg::AskApply() {
    // Must run while m_view and the map still belong together, so callers switch view or page only
    // afterwards. After a No the map is left as it is and the caller's Reload replaces it.
    if (!m_map.DiffersFromDocument(m_view->GetData())) return;
    if (Host().MessageBox("現在の編集内容を反映させますか？", MB_YESNO | MB_ICONINFORMATION, {}) != IDYES) return;
    m_view->GetUndoRedoList().Execute(m_map.MakeCommand(m_view), true);
}

void CImageTipPaletteDlg::ChooseView(int comboIndex) {
    CRuvo2View* view = m_imageCombo->ViewOfEntry(comboIndex);
    if (!view || view == m_view) return;
    if (!view->GetData().IsChipMode()) {
        AfxMessageBox("この画像はチップモードではありません。", MB_OK);
        // The box already shows the refused image; this selects m_view again. The map and its
        // edits are untouched, as AskApply comes only after this test.
        FillImageCombo();
        return;
    }
    AskApply();
    m_view = view;
    view->GetDocument().FinishOperations();
    m_pageIndex = view->GetData().GetCurrentPageIndex();
    Reload();
}

void CImageTipPaletteDlg::ChoosePage(int comboIndex) {
    // The box index is the page index, as FillPageCombo sets it the same way; -1 or an index past
    // the last page is ignored.
    if (comboIndex < 0 || comboIndex >= m_view->GetData().GetPageCount()) return;
    AskApply();
    m_pageIndex = comboIndex;
    Reload();
}

void CImageTipPaletteDlg::accept() {
    // OK applies without the question of AskApply. Cancel runs QDialog::reject and drops the map,
    // while changes already applied on switching image or page stay in the document.
    m_view->GetUndoRedoList().Execute(m_map.MakeCommand(m_view), true);
    QDialog::accept();
}

// ---- The unit dialog ----

CImageTipUnitDlg::CImageTipUnitDlg(CSize unit, CSize limits, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("チップ単位の設定"));
    auto* group = new QButtonGroup(this);
    const char* texts[] = {"8 × 8(&A)", "16 × 16(&B)", "その他(&T)"};
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        m_choices[size_t(i)] = new QRadioButton(QString::fromUtf8(texts[i]), this);
        group->addButton(m_choices[size_t(i)], i);
        layout->addWidget(m_choices[size_t(i)], i, 0);
    }
    // Only an exact match picks a preset: 8 x 8 gives 0, 16 x 16 gives 1, and 16 x 8 gives 2 with
    // its own numbers in the fields.
    const int choice = unit == CSize(8, 8) ? 0 : unit == CSize(16, 16) ? 1 : 2;
    auto* edits = new QHBoxLayout;
    auto field = [&](CEditInt*& edit, CUpDown*& upDown, int id, int value, int limit) {
        edit = new CEditInt(this);
        upDown = new CUpDown(this);
        SetDlgItemId(edit, id);
        SetDlgItemId(upDown, id + 1);
        // With a preset chosen the fields start at 32 instead of repeating it. max(1, limit) keeps
        // the range from 1 valid when the limit is 0.
        edit->Init({}, {}, nullptr, choice == 2 ? value : 32, 1, std::max(1, limit), upDown);
        auto* cell = new QHBoxLayout;
        cell->setSpacing(0);
        cell->addWidget(edit);
        cell->addWidget(upDown);
        edits->addLayout(cell);
    };
    field(m_width, m_upDowns[0], 1002, int(unit.cx), int(limits.cx));
    m_times = new QLabel(QString::fromUtf8("×"), this);
    edits->addWidget(m_times);
    field(m_height, m_upDowns[1], 1004, int(unit.cy), int(limits.cy));
    m_dots = new QLabel(QString::fromUtf8("ドット"), this);
    edits->addWidget(m_dots);
    layout->addLayout(edits, 3, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons, 4, 0);
    m_choices[size_t(choice)]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, [this] { UpdateEnabled(); });
    // idClicked does not fire for setChecked, so the first state is set by hand.
    UpdateEnabled();
}

void CImageTipUnitDlg::UpdateEnabled() {
    const bool other = m_choices[2]->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_width, m_upDowns[0], m_height, m_upDowns[1], m_times, m_dots})
        control->setEnabled(other);
}

CSize CImageTipUnitDlg::GetUnit() const {
    // The radio buttons decide first; the disabled fields still hold 32 or an older entry and are
    // read only for the third choice.
    if (m_choices[0]->isChecked()) return CSize(8, 8);
    if (m_choices[1]->isChecked()) return CSize(16, 16);
    return CSize(m_width->m_value, m_height->m_value);
}
