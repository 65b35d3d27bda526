/*
 * Lets the user adjust the source rectangle of a capture part over an image of its page and
 * returns the result as a property command. AdjustPartSourceRect opens the modal dialog, reads the
 * rectangle back once it closes and leaves the part itself unchanged. The dialog keeps no copy of
 * the rectangle, grid, handle or edit unit state: all of it lives in the pane. Tool bar clicks and
 * zoom keys meet in OnCommand, which changes the pane and then has the button states read back
 * from it.
 */
#include "capture/ui/CCapturePartSourceDlg.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "capture/CCaptureCommandParts.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePartSourceImageWnd.h"
#include "controls/DialogToolBar.h"
#include "controls/MouseCapture.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/ui/WindowFunctions.h"
#include "view/CGeneralImageToolPalm.h"
#include "view/CGeneralImageToolRoupe.h"
#include "view/CRuvo2View.h"
#include "view/CViewShell.h"
#include "view/ZoomFunctions.h"
#include "view/ui/CGeneralImageWidget.h"

namespace {

constexpr const char* kSettings = "Dialog\\Capture\\SrcRect.ini";
constexpr int kDocumentIcon = 129;

// The tool bar's buttons (0 a separator) and which of them show a state.
struct CommandButton {
    int id;
    bool checkable;
};

// The order here is the order on the bar. A new id also needs a case in OnCommand and in
// UpdateCommandUI, or its button does nothing and shows no state.
const CommandButton kCommands[] = {
    {CCapturePartSourceDlg::ID_RECT_TOOL, true},
    {CCapturePartSourceDlg::ID_LOUPE, true},
    {CCapturePartSourceDlg::ID_HAND, true},
    {0, false},
    {CCapturePartSourceDlg::ID_EDIT_UNIT1, true},
    {CCapturePartSourceDlg::ID_EDIT_UNIT2, true},
    {0, false},
    {CCapturePartSourceDlg::ID_ZOOM_IN, false},
    {CCapturePartSourceDlg::ID_ZOOM_OUT, false},
    {0, false},
    {CCapturePartSourceDlg::ID_GRID, true},
    {CCapturePartSourceDlg::ID_HANDLES, true},
};

// The sizing cursor of each handle (0 top-left, clockwise), the move cursor
// inside the rectangle (8) and the arrow elsewhere.
Qt::CursorShape HandleCursor(int hit) {
    // Opposite handles share a shape: 0 and 4 are the two ends of one diagonal, 1 and 5 the top
    // and bottom edges.
    static const Qt::CursorShape kShapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                              Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                              Qt::SizeBDiagCursor, Qt::SizeHorCursor,   Qt::SizeAllCursor};
    return hit >= 0 && hit <= 8 ? kShapes[hit] : Qt::ArrowCursor;
}

}  // namespace

CCapturePartSourceDlg::CCapturePartSourceDlg(CRuvo2View* view, int pageIndex, int layerIndex, bool merged,
                                             const CRect& rect, QWidget* parent)
    : QDialog(parent), m_pane(std::make_unique<CCapturePartSourceImageWnd>()) {
    setWindowTitle(QString::fromUtf8("元画像の矩形調節"));
    SetWindowIconFromResource(this, kDocumentIcon);
    setSizeGripEnabled(true);
    // Held until the zoom is set below, while the view, page, layer and rectangle are put in place
    // one after another.
    m_pane->PushRenderHold(false);
    m_pane->AttachView(view);
    m_pane->SetPageIndex(pageIndex);
    m_pane->SetLayerIndex(layerIndex);
    m_pane->SetShowMergedImage(merged);
    m_pane->ApplyRect(rect);
    const CIniFile settings(kSettings);
    // The pane's own defaults stand in where the settings have no entry yet.
    m_pane->m_handlesShown = settings.GetBool("General", "EnableBoxAnchor", m_pane->m_handlesShown);
    m_pane->m_grid = settings.GetBool("General", "Grid", m_pane->m_grid);
    m_pane->m_useEditUnit1 = settings.GetBool("General", "EnableEditUnit", false);
    // At most one edit unit may be on; when the settings hold both, the first wins.
    m_pane->m_useEditUnit2 = !m_pane->m_useEditUnit1 && settings.GetBool("General", "EnableEditUnit2", false);

    std::vector<int> buttons;
    for (const CommandButton& command : kCommands) buttons.push_back(command.id);
    m_toolBar = CreateDialogToolBar(*this, buttons, this, [this](int id) { OnCommand(id); });
    // Qt shows a check only on a checkable action. Separator entries are skipped because an action
    // without data also reads as id 0.
    for (QAction* action : m_toolBar->actions())
        for (const CommandButton& command : kCommands)
            if (command.id != 0 && action->data().toInt() == command.id) action->setCheckable(command.checkable);
    m_widget = new CGeneralImageWidget(*m_pane, this);
    m_widget->setMinimumSize(320, 240);
    // Both need the filter: keys arrive at the widget that has the focus, mouse moves at the
    // viewport.
    m_widget->installEventFilter(this);
    m_widget->viewport()->installEventFilter(this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("static1226"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Cancel would then
    // become the default button on getting the focus.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    // The bar is placed by hand above the rest (resizeEvent).
    layout->setContentsMargins(0, m_toolBar->sizeHint().height(), 0, 0);
    layout->addWidget(m_widget, 1);
    layout->addLayout(bottom);
    resize(480, 400);

    m_pane->SetZoom(3, nullptr, false, false, false, false);
    m_pane->PopRenderHold();
    m_pane->OnSize();
    // Centres on the middle of the rectangle, in whole numbers: left 10 and right 31 give 20.
    m_pane->ScrollToCenter((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // Both callbacks use widgets created above, the label and the tool bar, so they are set only
    // once those exist.
    m_pane->m_rectChanged = [this] {
        m_status->setText(QString::fromStdString(FormatSourceRectStatus(m_pane->GetSourceRect())));
    };
    m_pane->m_zoomChanged = [this] { UpdateCommandStates(); };
    m_pane->Render(true);
    UpdateCommandStates();
}

// The order matters. The settings are read from the pane while it still exists, and the callbacks,
// which capture this dialog, are cleared before anything goes. The widget was given the pane by
// reference, and as a mere child it would be deleted by the base class after the m_pane member is
// gone, so it is deleted here first.
CCapturePartSourceDlg::~CCapturePartSourceDlg() {
    SaveSettings();
    m_pane->m_rectChanged = nullptr;
    m_pane->m_zoomChanged = nullptr;
    // Its own end sends events the filter must not see.
    m_widget->viewport()->removeEventFilter(this);
    m_widget->removeEventFilter(this);
    delete m_widget;
}

CRect CCapturePartSourceDlg::GetSourceRect() const { return m_pane->GetSourceRect(); }

void CCapturePartSourceDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutDialogToolBar(*m_toolBar, 0, 0);
}

// Runs from the destructor, so the switches are kept after Cancel as well as after OK.
void CCapturePartSourceDlg::SaveSettings() const {
    const CIniFile settings(kSettings);
    settings.WriteBool("General", "EnableBoxAnchor", m_pane->m_handlesShown);
    settings.WriteBool("General", "Grid", m_pane->m_grid);
    settings.WriteBool("General", "EnableEditUnit", m_pane->m_useEditUnit1);
    settings.WriteBool("General", "EnableEditUnit2", m_pane->m_useEditUnit2);
}

void CCapturePartSourceDlg::SetToolById(int id) {
    CGeneralImageTool* current = m_pane->GetTool();
    // Choosing the tool already in use keeps that tool object instead of replacing it with a fresh
    // one.
    if (current && current->GetToolId() == id) return;
    CCapturePartSourceImageWnd* pane = m_pane.get();
    if (id == ID_RECT_TOOL) pane->SetTool(std::make_unique<CCapturePartSourceImageTool>(pane));
    if (id == ID_LOUPE) pane->SetTool(std::make_unique<CGeneralImageToolRoupe>(pane, id));
    if (id == ID_HAND) pane->SetTool(std::make_unique<CGeneralImageToolPalm>(pane, nullptr, id));
}

// Returns whether the id was known; HandleZoomKey passes this on as "key handled".
bool CCapturePartSourceDlg::OnCommand(int id) {
    switch (id) {
    case ID_RECT_TOOL:
    case ID_LOUPE:
    case ID_HAND: SetToolById(id); break;
    case ID_EDIT_UNIT1:
        // Switching one unit clears the other, and both may be off: with unit 1 on, choosing unit
        // 2 leaves only unit 2, and choosing it again leaves neither.
        m_pane->m_useEditUnit1 = !m_pane->m_useEditUnit1;
        m_pane->m_useEditUnit2 = false;
        break;
    case ID_EDIT_UNIT2:
        m_pane->m_useEditUnit2 = !m_pane->m_useEditUnit2;
        m_pane->m_useEditUnit1 = false;
        break;
    case ID_ZOOM_IN: m_pane->StepZoom(1, nullptr, true, false); break;
    case ID_ZOOM_OUT: m_pane->StepZoom(-1, nullptr, true, false); break;
    case ID_GRID:
        m_pane->m_grid = !m_pane->m_grid;
        m_pane->Render(true);
        break;
    case ID_HANDLES:
        m_pane->m_handlesShown = !m_pane->m_handlesShown;
        m_pane->Render(true);
        break;
    default: return false;
    }
    // Needed even when nothing changed: Qt flips a checkable action on each click, so clicking the
    // current tool would otherwise leave its button unchecked.
    UpdateCommandStates();
    return true;
}

void CCapturePartSourceDlg::UpdateCommandUI(CCmdUI* ui) {
    // With no tool set this is 0, which matches none of the tool buttons.
    const int tool = m_pane->GetTool() ? m_pane->GetTool()->GetToolId() : 0;
    bool checked = false;
    switch (ui->m_nID) {
    case ID_RECT_TOOL:
    case ID_LOUPE:
    case ID_HAND: checked = tool == ui->m_nID; break;
    case ID_EDIT_UNIT1: checked = m_pane->m_useEditUnit1; break;
    case ID_EDIT_UNIT2: checked = m_pane->m_useEditUnit2; break;
    case ID_GRID: checked = m_pane->m_grid; break;
    case ID_HANDLES: checked = m_pane->m_handlesShown; break;
    // The zoom buttons carry no check, only an enabled state that ends at the limit, so they
    // return before the common part below.
    case ID_ZOOM_IN: ui->Enable(m_pane->GetZoomFactor() < GetMaxZoomLevel()); return;
    case ID_ZOOM_OUT: ui->Enable(m_pane->GetZoomFactor() > GetMinZoomLevel()); return;
    default: return;
    }
    ui->Enable(true);
    ui->SetCheck(checked ? 1 : 0);
}

void CCapturePartSourceDlg::UpdateCommandStates() { ApplyDialogToolBarStates(*m_toolBar, *this); }

bool CCapturePartSourceDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Key presses stop here, so the image widget cannot use the arrows for scrolling; mouse
        // moves are only watched and travel on.
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    // During a left-button drag the cursor stays as it was when the drag began, even if the
    // pointer leaves the handle.
    if (watched == m_widget->viewport() && event->type() == QEvent::MouseMove &&
        !(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        ShowHandleCursor(CPoint(p.x(), p.y()));
    }
    return QDialog::eventFilter(watched, event);
}

void CCapturePartSourceDlg::ShowHandleCursor(CPoint client) {
    const CGeneralImageTool* tool = m_pane->GetTool();
    // The other tools' cursors are left alone.
    if (tool && tool->GetToolId() == ID_RECT_TOOL)
        m_widget->viewport()->setCursor(HandleCursor(m_pane->HitTest(client)));
}

bool CCapturePartSourceDlg::HandleZoomKey() {
    CRuvo2View* view = m_pane->GetView();
    // As every table's key: a drag keeps the zoom it began with.
    if (!view || IsMouseCaptured()) return false;
    // Asks the view's shell, so the keys are the ones assigned there and not fixed in this dialog.
    for (const int id : {ID_ZOOM_IN, ID_ZOOM_OUT})
        if (view->GetShell().IsCommandKeyDown(id)) return OnCommand(id);
    return false;
}

void CCapturePartSourceDlg::keyPressEvent(QKeyEvent* event) {
    // The main frame's zoom keys work here too.
    if (HandleZoomKey()) return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: accept(); return;
    // Each arrow press moves the whole rectangle by one; modifiers are not looked at, so
    // Shift+Left also moves it by -1.
    case Qt::Key_Left: m_pane->MoveSourceRect(-1, 0); return;
    case Qt::Key_Right: m_pane->MoveSourceRect(1, 0); return;
    case Qt::Key_Up: m_pane->MoveSourceRect(0, -1); return;
    case Qt::Key_Down: m_pane->MoveSourceRect(0, 1); return;
    default: event->accept(); return;  // Escape and Tab included: only Cancel closes
    }
}

// Returns null when there is nothing to do: no source page, a cancelled dialog or an unchanged
// rectangle. Otherwise the caller owns the command and has to run it.
std::unique_ptr<CCaptureCommandPartProperty> AdjustPartSourceRect(const CCapturePart& part, int partIndex,
                                                                  int frameIndex, QWidget* parent) {
    const CPage* page = part.GetSourcePage();
    if (!page) return nullptr;
    // A layer link that finds no layer on the page falls back to the page's edit layer.
    const int layer = part.GetSourceLayer(page) ? part.m_layerLink.GetIndex() : page->GetEditLayerIndex();
    CCapturePartSourceDlg dialog(part.m_view, part.m_pageLink.GetIndex(), layer, part.m_visibleLayer != 0,
                                 part.m_srcRect, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.GetSourceRect() == part.m_srcRect) return nullptr;
    auto command = std::make_unique<CCaptureCommandPartProperty>(18);
    auto values = std::make_unique<CCapturePart>();
    // The record starts as a copy of the part's attributes, so that only the rectangle differs
    // from the current values.
    values->CopyAttributes(part);
    values->m_srcRect = dialog.GetSourceRect();
    command->AddRecord(partIndex, frameIndex, std::move(values));
    return command;
}
