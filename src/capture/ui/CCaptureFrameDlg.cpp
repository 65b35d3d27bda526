#include "capture/ui/CCaptureFrameDlg.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureSourceMarker.h"
#include "capture/CCaptureData.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureArrays.h"
#include "capture/ui/CCaptureFrameDestDlg.h"
#include "capture/ui/CAnimationPlayerDlg.h"
#include "capture/ui/CCaptureListWnds.h"
#include "core/ChangeNotifications.h"
#include "platform/CCmdUI.h"
#include "view/CRuvo2View.h"

namespace {

CCaptureFrameDlg* g_instance = nullptr;

}  // namespace

CCaptureFrameDlg* CCaptureFrameDlg::GetInstance() { return g_instance; }

CCaptureFrameDlg::CCaptureFrameDlg(QWidget* parent) : CFloatingWnd(316, parent) {
    setWindowTitle(QString::fromUtf8("キャプチャフレーム"));
    if (IFloatingWndHost* host = GetHost()) m_toolBar = host->CreateToolBar(*this);
    if (m_toolBar && !AddToolBar(m_toolBar, {33705, 33706, 33707, 33708, 34012, 0, 33791, 33792, 0, 33800, 33801, 0,
                                             33883, 0, 33820, 0, 33823})) {
        delete m_toolBar;
        m_toolBar = nullptr;
    }
    m_separator = new QFrame(this);
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tab1041"));
    m_tabs->setMovable(true);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_patternPicker = new QComboBox(this);
    m_patternPicker->setObjectName(QStringLiteral("combo1062"));
    m_patternList = new CCaptureCustomListWnd(m_documents, CaptureListKind::pattern, this);
    m_frameList = new CCaptureCustomListWnd(m_documents, CaptureListKind::frame, this);
    m_partList = new CCaptureCustomListWnd(m_documents, CaptureListKind::part, this);
    for (CCaptureCustomListWnd* list : {m_patternList, m_frameList, m_partList}) {
        list->SetCanDraw([this] { return IsOnScreen(); });
        list->SetSelectionChanged([this](CaptureListKind kind) { OnListChanged(kind); });
        list->SetDoubleClicked(
            [this](CaptureListKind kind, int item, int column) { return OnListDoubleClick(kind, item, column); });
        list->Create(this);
    }
    m_patternList->hide();

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != m_documents.GetCurrentIndex()) ShowDocument(index);
    });
    connect(m_tabs, &QTabBar::tabMoved, this, [this](int from, int to) { m_documents.MoveDocument(from, to); });
    connect(m_patternPicker, &QComboBox::activated, this, [this](int row) {
        SelectOnly(GetCurrentData().GetPatterns(), row, true);
        OnListChanged(CaptureListKind::pattern);
    });

    m_documents.SetUpdateViews([this](uint8_t) {
        RefreshAll();
        SyncPlayer(true);
        // The take-in tool counts the change after the command reported it.
        if (m_refreshQueued) return;
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            RefreshTabs();
        });
    });
    m_previousHost = SetCaptureHost(&m_documents);
    resize(300, 420);
    SetInitialised();
    RefreshTabs();
    LayoutChildren(false);
    if (!g_instance) g_instance = this;
}

CCaptureFrameDlg::~CCaptureFrameDlg() {
    if (GetCaptureHost() == &m_documents) SetCaptureHost(m_previousHost);
    if (g_instance == this) g_instance = nullptr;
}

CCaptureCustomListWnd& CCaptureFrameDlg::GetList(CaptureListKind kind) const {
    return kind == CaptureListKind::pattern ? *m_patternList
           : kind == CaptureListKind::part  ? *m_partList
                                            : *m_frameList;
}

void CCaptureFrameDlg::ShowDocument(int index) {
    if (!m_documents.ShowDocument(index)) return;
    RefreshAll();
    if (CAnimationPlayerDlg* player = CAnimationPlayerDlg::GetInstance()) player->RefreshCaptureSource();
}

void CCaptureFrameDlg::RefreshAll() {
    RefreshTabs();
    RefreshPicker();
    for (CCaptureCustomListWnd* list : {m_patternList, m_frameList, m_partList}) list->Refresh();
    UpdateToolBars(-1, true);
    NotifyCaptureDestWindow(GetCurrentData());
}

void CCaptureFrameDlg::RefreshTabs() {
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > m_documents.GetCount()) m_tabs->removeTab(m_tabs->count() - 1);
    while (m_tabs->count() < m_documents.GetCount()) m_tabs->addTab(QString());
    for (int i = 0; i < m_documents.GetCount(); ++i)
        m_tabs->setTabText(i, QString::fromStdString(m_documents.GetDocument(i).GetTitle(true)));
    m_tabs->setCurrentIndex(m_documents.GetCurrentIndex());
    setWindowTitle(QString::fromUtf8("キャプチャフレーム - ") +
                   QString::fromStdString(GetCurrentData().GetTitle(true)));
}

void CCaptureFrameDlg::RefreshPicker() {
    const QSignalBlocker block(m_patternPicker);
    m_patternPicker->clear();
    const CCaptureData& data = GetCurrentData();
    for (int i = 0; i < data.GetPatternCount(); ++i)
        m_patternPicker->addItem(QString::fromStdString(data.GetPattern(i)->m_name));
    m_patternPicker->setCurrentIndex(data.GetPatterns().GetCurrentIndex());
}

void CCaptureFrameDlg::OnListChanged(CaptureListKind kind) {
    // A list shows the children of the current element of the list above it,
    // and every list greys its rows when another one becomes active.
    if (kind == CaptureListKind::pattern) RefreshPicker();
    for (CCaptureCustomListWnd* list : {m_patternList, m_frameList, m_partList}) list->Refresh();
    UpdateToolBars(-1, true);
    NotifyCaptureDestWindow(GetCurrentData());
    SyncPlayer(kind == CaptureListKind::pattern);
}

void CCaptureFrameDlg::LayoutChildren(bool) {
    if (IsMinimisedInPlace()) return;
    int top = 0;
    if (m_toolBar) LayoutToolBar(m_toolBar, top, true);
    m_separator->setGeometry(0, top, width() + 2, 2);
    top += 2;
    m_tabs->setGeometry(0, top, width(), m_tabs->sizeHint().height());
    top += m_tabs->sizeHint().height() + 1;
    QRect content(3, top + 3, std::max(0, width() - 6), std::max(0, height() - top - 6));
    const int pickerHeight = m_patternPicker->sizeHint().height();
    m_patternPicker->setGeometry(content.left(), content.top(), content.width(), pickerHeight);
    content.setTop(content.top() + pickerHeight);
    const int frameHeight = std::max(10, std::min(kDefaultFramePaneHeight, content.height() - 13));
    m_frameList->setGeometry(content.left(), content.top(), content.width(), frameHeight);
    const int partTop = content.top() + frameHeight + 3;
    m_partList->setGeometry(content.left(), partTop, content.width(), std::max(0, content.bottom() + 1 - partTop));
    m_partList->setVisible(content.bottom() + 1 - partTop > 0);
}

void CCaptureFrameDlg::OnShowChanged(bool shown) {
    if (shown) {
        RefreshAll();
        return;
    }
    // Hidden, the take-in tool has nothing to put its rectangles into.
    if (m_forward) m_forward(ID_TAKE_IN_END);
}

bool CCaptureFrameDlg::OnCommand(int id) {
    switch (id) {
    case ID_NEW:
        m_documents.NewDocument();
        RefreshAll();
        return true;
    case ID_UNDO:
    case ID_EDIT_UNDO:
        if (m_documents.Undo()) RefreshAll();
        return true;
    case ID_REDO:
    case ID_EDIT_REDO:
        if (m_documents.Redo()) RefreshAll();
        return true;
    case ID_TAKE_IN:
    case ID_TAKE_IN_END: return m_forward && m_forward(id);
    case ID_SHOW_DEST: ToggleCaptureDestWindow(); return true;
    case ID_SOURCE_MARKS: ToggleCaptureSourceMarks(); return true;
    case ID_PROPERTIES:
    case ID_DELAY_ALL:
    case ID_INTERPOLATE: return OnPropertyCommand(id);
    case ID_SYNC_PLAYER: SetPlayerSync(!m_playerSync); return true;
    default: return CFloatingWnd::OnCommand(id);
    }
}

void CCaptureFrameDlg::UpdateCommandUI(CCmdUI& ui) {
    const CCaptureCommandList& commands = GetCurrentData().GetCommandList();
    switch (ui.m_nID) {
    case ID_NEW: ui.Enable(true); return;
    case ID_UNDO:
    case ID_EDIT_UNDO: ui.Enable(commands.CanUndo()); return;
    case ID_REDO:
    case ID_EDIT_REDO: ui.Enable(commands.CanRedo()); return;
    case ID_TAKE_IN:
    case ID_TAKE_IN_END: ui.Enable(m_forward != nullptr); return;
    case ID_SHOW_DEST: ui.SetCheck(IsCaptureDestWindowShown() ? 1 : 0); return;
    case ID_SOURCE_MARKS: ui.SetCheck(GetCaptureSourceMarker().IsEnabled() ? 1 : 0); return;
    case ID_PROPERTIES:
    case ID_DELAY_ALL:
    case ID_INTERPOLATE: UpdatePropertyCommandUI(ui); return;
    case ID_SYNC_PLAYER:
        ui.Enable(true);
        ui.SetCheck(m_playerSync ? 1 : 0);
        return;
    default: CFloatingWnd::UpdateCommandUI(ui);
    }
}

void CCaptureFrameDlg::OnChange(const ChangeEvent& event) {
    CFloatingWnd::OnChange(event);
    // Parts hold the views of their images: a closing view lets go of them,
    // an opened one takes back the parts that name its file.
    auto* view = static_cast<CRuvo2View*>(const_cast<void*>(event.view));
    if (!view || (event.kind != ChangeKind::viewClosed && event.kind != ChangeKind::viewOpened)) return;
    for (int i = 0; i < m_documents.GetCount(); ++i) {
        if (event.kind == ChangeKind::viewClosed)
            m_documents.GetDocument(i).ReleaseView(view);
        else
            m_documents.GetDocument(i).RelinkSources(view);
    }
    RefreshAll();
}

void CCaptureFrameDlg::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::ControlModifier && (event->key() == Qt::Key_Z || event->key() == Qt::Key_Y)) {
        OnCommand(event->key() == Qt::Key_Z ? ID_UNDO : ID_REDO);
        return;
    }
    CCustomListWnd& list = GetList(m_documents.GetActiveCaptureList());
    if (list.isVisible() && list.HandleKeyEvent(event)) return;
    CFloatingWnd::keyPressEvent(event);
}
