/*
 * Lets the user pick a colour from a page or layer of an open view, shown in a zoomable pane.
 * Choosing a view refills the page box, which refills the layer box, and the end of that chain
 * rebuilds the pane. The dropper tool turns pointer positions into a colour and palette index and
 * hands them to ShowPixel, which stores them as the current value; Commit then accepts the dialog
 * or, in continuous mode, runs the callback. InitDialog creates the controls, and some methods
 * test for null controls because they can run earlier.
 */
#include "app/CChooseColorFromImageDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QToolButton>
#include <algorithm>

#include "app/CRuvo2ToolBar.h"
#include "app/CToolBarManager.h"
#include "app/PickedColorText.h"
#include "controls/CColorWnd.h"
#include "core/CIniFile.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/IResourceProvider.h"
#include "core/ui/WindowFunctions.h"
#include "engine/CImageEditor.h"
#include "layers/ui/CLayerComboBox.h"
#include "layers/ui/CPageComboBox.h"
#include "palette/FormatColorIndex.h"
#include "view/CGeneralImageToolPalm.h"
#include "view/CGeneralImageToolRoupe.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CGeneralImageWidget.h"
#include "view/ui/CViewComboBox.h"
#include "view/ui/ZoomAccelerator.h"

namespace {

const char kSection[] = "General";
// The template's size in pixels.
constexpr int kTemplateWidth = 300;
constexpr int kTemplateHeight = 260;
constexpr int kCursorSpoit = 43;
constexpr int kCursorSpoitContinuous = 44;

// The size a settings file asks for, kept on the screen's available area
// and never below the template.
QSize FitStoredSize(int width, int height, const QWidget& dialog) {
    QRect area(0, 0, 1600, 1000);
    if (const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // std::clamp needs a lower bound no greater than the upper, so a screen smaller than the
    // template still allows the template's size. On a 1920 pixel wide area a stored width of 5000
    // becomes 1920 and one of 100 becomes 300.
    const int maxWidth = std::max(kTemplateWidth, area.width());
    const int maxHeight = std::max(kTemplateHeight, area.height());
    return {std::clamp(width, kTemplateWidth, maxWidth), std::clamp(height, kTemplateHeight, maxHeight)};
}

// The width that shows the longest value line of the document on one line:
// with three-digit values, or with none. The label wraps a line that fills
// its width exactly, hence a character more.
int ValueLineWidth(const QLabel& info, const CRuvo2Data* data, bool fullValues) {
    const bool hex = IsColorIndexHexadecimal();
    const QFontMetrics metrics = info.fontMetrics();
    int widest = 0;
    for (const bool valid : {false, true}) {
        const std::string line = FormatPickedPixel(valid, CRgb{255, 255, 255}, 255, data,
                                                   data ? data->GetCurrentPalette() : nullptr, fullValues, hex);
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line)));
    }
    return widest + metrics.averageCharWidth();
}

}  // namespace

CChooseColorFromImageDlg::CChooseColorFromImageDlg(bool showFullValues, QWidget* parent)
    : QDialog(parent), m_showFullValues(showFullValues) {
    setWindowTitle("色の選択");
    setSizeGripEnabled(true);
}

// Child widgets are otherwise deleted by the base class, after the m_image member that the pane
// refers to is already gone. Deleting null is harmless when InitDialog never ran.
CChooseColorFromImageDlg::~CChooseColorFromImageDlg() {
    // The widget unhooks itself from the pane first.
    delete m_pane;
}

int CChooseColorFromImageDlg::DoModal() {
    InitDialog();
    return exec();
}

CRuvo2View* CChooseColorFromImageDlg::GetView() const { return m_views ? m_views->GetSelectedView() : nullptr; }

void CChooseColorFromImageDlg::InitDialog() {
    m_toolBar = new CRuvo2ToolBar(this);
    if (!CToolBarManager::Get().SetupToolBar(*m_toolBar, {ID_TOOL_ROUPE, ID_TOOL_PALM, ID_TOOL_SPOIT}, "", true))
        qWarning("ツールバーの作成に失敗しました。");
    for (QAction* action : m_toolBar->actions()) action->setCheckable(true);
    connect(m_toolBar, &QToolBar::actionTriggered, this,
            [this](QAction* action) { SelectTool(action->data().toInt()); });

    m_continuous = new QCheckBox("連続指定（Shift+左クリックでも可）", this);
    m_continuous->setObjectName(QString::number(kContinuous));

    m_views = new CViewComboBox(this);
    m_views->setObjectName(QString::number(CViewComboBox::kControlId));
    m_views->CreateBox();
    m_views->SyncItemCount();
    if (CRuvo2ViewManager* manager = GetViewManager()) m_views->SelectView(manager->GetActiveView());
    m_pages = new CPageComboBox(this);
    m_pages->setObjectName(QString::number(CPageComboBox::ID_COMBO));
    m_layers = new CLayerComboBox(this, true);
    m_layers->setObjectName(QString::number(33326));

    m_pane = new CGeneralImageWidget(m_image, this);
    m_pane->viewport()->setMouseTracking(true);
    // Pairs with PopRenderHold near the end, where a single Rebuild follows once view, tool and
    // size are all settled.
    m_image.PushRenderHold(false);
    m_image.SetTrackMouseLeave(true);
    // Runs the whole view, page and layer chain; its LayoutControls call returns at once because
    // m_info does not exist yet.
    OnViewChanged();
    m_image.SetTool(std::make_unique<CChooseColorFromImageTool>(&m_image, *this));
    if (QAction* spoit =
            m_toolBar->GetButton(ID_TOOL_SPOIT) ? m_toolBar->GetButton(ID_TOOL_SPOIT)->defaultAction() : nullptr)
        spoit->setChecked(true);

    m_swatch = new CColorWnd(this);
    m_info = new QLabel("R : - G : - B : -", this);
    m_info->setObjectName(QString::number(kInfoText));
    QFont font("ＭＳ ゴシック");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    m_info->setFont(font);
    // A narrow dialog shows the values on more lines instead of cutting them.
    m_info->setWordWrap(true);
    // ShowPixel ignores an invalid pixel that follows an invalid one, so the flag is set to let
    // this first call write the empty text and the white swatch.
    m_valid = true;
    ShowPixel(false, CRgb{}, -1);

    // The activated signal fires for the user's choices only, so the setCurrentIndex calls in the
    // handlers do not start them again.
    connect(m_views, &QComboBox::activated, this, [this] { OnViewChanged(); });
    connect(m_pages, &QComboBox::activated, this, [this] { OnPageChanged(); });
    connect(m_layers, &QComboBox::activated, this, [this] { OnLayerChanged(); });

    SetWindowIconFromResource(this, kIconId);
    RestoreSize();
    LayoutControls();
    m_image.PopRenderHold();
    m_image.Rebuild();
    m_infoUpdates = 0;
    // Filters at application level because keys go to the focused child, not to the dialog.
    qApp->installEventFilter(this);
}

void CChooseColorFromImageDlg::RestoreSize() {
    const CIniFile ini(kIniName);
    CRuvo2View* view = GetView();
    const int margins = width() - contentsRect().width();
    // 50 is where LayoutControls puts the label's left edge. A 280 pixel line with no margins
    // needs 330, which beats the template's 300 as the default width; a stored width takes
    // precedence.
    const int wholeLine = 50 + ValueLineWidth(*m_info, view ? &view->GetData() : nullptr, m_showFullValues) + margins;
    const QSize size = FitStoredSize(ini.GetInt(kSection, "WndCX", std::max(kTemplateWidth, wholeLine)),
                                     ini.GetInt(kSection, "WndCY", kTemplateHeight), *this);
    resize(size);
    if (ini.GetInt(kSection, "WndZoom", 0) == 1) setWindowState(windowState() | Qt::WindowMaximized);
}

void CChooseColorFromImageDlg::SaveSize() {
    const CIniFile ini(kIniName);
    const bool maximised = isMaximized();
    // A maximised window would store its enlarged size, so the rectangle it returns to is used
    // instead.
    const QRect normal = maximised ? normalGeometry() : geometry();
    ini.WriteInt(kSection, "WndCX", normal.width());
    ini.WriteInt(kSection, "WndCY", normal.height());
    ini.WriteInt(kSection, "WndZoom", maximised ? 1 : 0);
}

// Accepting, cancelling and closing all end here, so the size is stored whatever the result;
// without a pane InitDialog never ran and there is nothing to store.
void CChooseColorFromImageDlg::done(int result) {
    if (m_pane) SaveSize();
    QDialog::done(result);
}

void CChooseColorFromImageDlg::OnViewChanged() {
    CRuvo2View* view = GetView();
    m_pages->Bind(view);
    m_pages->RefreshItems();
    if (view) m_pages->setCurrentIndex(view->GetData().GetCurrentPageIndex());
    m_image.AttachView(view);
    if (view) m_image.SetZoom(view->GetZoom(), nullptr, true, false, false, false);
    OnPageChanged();
}

void CChooseColorFromImageDlg::OnPageChanged() {
    CRuvo2View* view = GetView();
    m_layers->Bind(view, view ? m_pages->GetSelectedPage() : nullptr);
    m_layers->RefreshItems();
    m_layers->setCurrentIndex(0);
    m_image.SetPageIndex(std::max(0, m_pages->currentIndex()));
    OnLayerChanged();
    // New item counts can show or hide the boxes, so the rows are laid out again.
    LayoutControls();
}

void CChooseColorFromImageDlg::OnLayerChanged() {
    const bool merged = m_layers->IsVisibleLayersSelected() || m_layers->GetSelectedLayerIndex() < 0;
    m_image.SetShowMergedImage(merged);
    if (!merged) m_image.SetLayerIndex(m_layers->GetSelectedLayerIndex());
    m_image.Rebuild();
}

void CChooseColorFromImageDlg::SelectTool(int command) {
    std::unique_ptr<CGeneralImageTool> tool;
    if (command == ID_TOOL_ROUPE)
        tool = std::make_unique<CGeneralImageToolRoupe>(&m_image, kToolRoupe);
    else if (command == ID_TOOL_PALM)
        tool = std::make_unique<CGeneralImageToolPalm>(&m_image, nullptr, kToolPalm);
    else if (command == ID_TOOL_SPOIT)
        tool = std::make_unique<CChooseColorFromImageTool>(&m_image, *this);
    if (!tool) return;
    m_image.SetTool(std::move(tool));
    // Triggering a checkable action toggles it, so clicking the active tool would uncheck it;
    // setting every action here restores the mark and keeps it on one tool.
    for (QAction* action : m_toolBar->actions()) action->setChecked(action->data().toInt() == command);
    // Only the dropper reports pixels, so the last value is cleared rather than left standing.
    if (command != ID_TOOL_SPOIT) ShowPixel(false, CRgb{}, -1);
}

bool CChooseColorFromImageDlg::IsContinuous() const {
    return m_callback && (m_continuous->isChecked() || (QApplication::keyboardModifiers() & Qt::ShiftModifier));
}

void CChooseColorFromImageDlg::ShowPixel(bool valid, const CRgb& color, int index) {
    if (!valid && !m_valid) return;
    // Equal colours under different indices still count as a change, since a palette can hold a
    // colour twice.
    if (valid && m_valid && color.IsEqual(m_color) && index == m_index) return;
    m_valid = valid;
    m_color = color;
    m_index = index;
    CRuvo2View* view = GetView();
    if (m_info) {
        ++m_infoUpdates;
        m_info->setText(QString::fromStdString(FormatPickedPixel(valid, color, index, view ? &view->GetData() : nullptr,
                                                                 m_image.GetShownPalette(), m_showFullValues,
                                                                 IsColorIndexHexadecimal())));
    }
    if (m_swatch) m_swatch->SetColor(valid ? QColor(color.red, color.green, color.blue) : QColor(Qt::white));
}

void CChooseColorFromImageDlg::Commit() {
    if (!m_valid) return;
    if (IsContinuous())
        m_callback(*this);
    else
        accept();
}

void CChooseColorFromImageDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Done once per dialog, so showing it again does not undo the user's scrolling.
    if (m_scrolledToView || !m_pane) return;
    m_scrolledToView = true;
    CRuvo2View* view = GetView();
    const CImageEditor* engine = view ? view->GetImageEditor() : nullptr;
    if (engine && m_image.ScrollToImagePos(engine->GetHScroll().position, engine->GetVScroll().position, false, false))
        m_image.Rebuild();
}

bool CChooseColorFromImageDlg::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    auto* widget = key ? qobject_cast<QWidget*>(watched) : nullptr;
    // The application filter sees the events of all widgets; isAncestorOf also refuses widgets in
    // other windows, such as a box's open list.
    if (!key || !m_continuous || !widget || (widget != this && !isAncestorOf(widget)))
        return QDialog::eventFilter(watched, event);
    if (m_callback && !m_continuous->isChecked()) m_image.OnSetCursor();
    return HandleZoomAccelerator(m_image, static_cast<const QKeyEvent&>(*event)) ||
           QDialog::eventFilter(watched, event);
}

void CChooseColorFromImageDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutControls();
}

void CChooseColorFromImageDlg::LayoutControls() {
    if (!m_info) return;
    const int width = std::max(1, contentsRect().width());
    const int height = contentsRect().height();
    m_continuous->setVisible(bool(m_callback));
    m_views->setVisible(m_showViewChoice && m_views->count() > 1);
    m_pages->setVisible(m_showPageChoice && m_pages->count() > 1);
    m_layers->setVisible(m_showLayerChoice && m_layers->count() > 2);
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QWidget* control :
         {static_cast<QWidget*>(m_toolBar), static_cast<QWidget*>(m_continuous), static_cast<QWidget*>(m_views),
          static_cast<QWidget*>(m_pages), static_cast<QWidget*>(m_layers)}) {
        // isVisible would be false for every control until the dialog itself is shown; isHidden
        // reports only the choice made above.
        if (control->isHidden()) continue;
        const QSize size = control == m_toolBar ? m_toolBar->CalcFixedLayout(false, true) : control->sizeHint();
        // Wraps to a new row, except for a control that is first in its row and would gain nothing
        // by moving. At width 300, an 80 pixel tool bar leaves x at 81, and a 230 pixel check box
        // would end at 311, so it moves down.
        if (x > 0 && x + size.width() > width) {
            y += rowHeight + 1;
            x = 0;
            rowHeight = 0;
        }
        control->setGeometry(x, y, size.width(), size.height());
        x += size.width() + 1;
        rowHeight = std::max(rowHeight, size.height());
    }
    const int top = rowHeight > 0 ? y + rowHeight + 1 : 0;
    // A narrower label wraps onto more lines and grows taller; the swatch shares its height and
    // both sit at the bottom edge.
    const int infoHeight = std::max(32, m_info->heightForWidth(std::max(1, width - 50)));
    const int infoTop = height - infoHeight;
    m_swatch->setGeometry(0, infoTop, 48, infoHeight);
    m_info->setGeometry(50, infoTop, std::max(0, width - 50), infoHeight);
    // The pane takes what is left, with a pixel of gap above and below: height 260 with a 32 pixel
    // label and top at 25 gives 228 - 1 - 25 = 202. With no room left it is hidden.
    const int paneHeight = infoTop - 1 - top;
    m_pane->setVisible(paneHeight >= 1);
    if (paneHeight >= 1) m_pane->setGeometry(0, top, width, paneHeight);
}

// ---- The dropper ----

void CChooseColorFromImageTool::OnMouseMove(uint16_t, CPoint point) {
    CGeneralImageWnd& window = *GetImageWnd();
    const CPoint image = ClientToImage(point);
    // Zoomed in, many pointer moves fall on one image pixel and need no new lookup.
    if (image == m_last) return;
    m_last = image;
    const CSize size = window.GetImageSize();
    const CRect client = window.GetImageClientRect();
    if (!window.HasImage() || !client.PtInRect(point) || image.x < 0 || image.y < 0 || image.x >= size.cx ||
        image.y >= size.cy) {
        m_dialog.ShowPixel(false, CRgb{}, -1);
        return;
    }
    // The buffer has coordinates of its own: the colour is read at the buffer position, while the
    // palette index is looked up at the image position.
    CPoint buffer = image;
    window.ImagePointToBuffer(buffer);
    const CDibSection& dib = window.GetBackBuffer();
    if (!dib.IsCreated() || buffer.x >= dib.GetWidth() || buffer.y >= dib.GetHeight()) {
        m_dialog.ShowPixel(false, CRgb{}, -1);
        return;
    }
    const uint8_t* pixel = dib.GetRow(buffer.y) + ptrdiff_t(buffer.x) * dib.GetBytesPerPixel();
    const CRgb color{pixel[0], pixel[1], pixel[2]};
    // The back buffer holds colours only; the index comes from the page, as
    // its palette may hold the colour more than once.
    const int index = static_cast<const CRuvo2ImageWnd&>(window).GetPaletteIndexAt(image);
    m_dialog.ShowPixel(true, color, index);
}

void CChooseColorFromImageTool::OnMouseLeave() {
    // Forgetting the position makes a return to the same pixel show its values again.
    m_last = CPoint(-1, -1);
    m_dialog.ShowPixel(false, CRgb{}, -1);
}

void CChooseColorFromImageTool::OnLButtonDown(uint16_t flags, CPoint point) {
    // Reads the pressed point first, so a press with no move before it still picks the pixel under
    // the pointer.
    OnMouseMove(flags, point);
    m_dialog.Commit();
}

void CChooseColorFromImageTool::OnSetCursor() {
    if (IGeneralImageWindow* window = GetImageWnd()->GetWindow())
        window->ShowToolCursor(m_dialog.IsContinuous() ? kCursorSpoitContinuous : kCursorSpoit);
}
