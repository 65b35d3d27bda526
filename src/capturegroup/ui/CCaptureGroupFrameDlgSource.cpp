// The capture-group window's image selector: the open editing views in the
// group bar, the current group data's source image selected; choosing one
// binds the group data to it. And the search box at the head of the search
// bar.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include "capture/CCapturePart.h"
#include "capturegroup/CCaptureGroupCommandChangeView.h"
#include "capturegroup/CCaptureGroupGroupData.h"
#include "capturegroup/ui/CCaptureGroupFrameDlg.h"
#include "controls/CCellEditRouter.h"
#include "controls/CHistroyComboBox.h"
#include "controls/DialogToolBar.h"
#include "core/PathFunctions.h"
#include "core/ui/WindowFunctions.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"
#include "view/ui/CRuvo2ViewWnd.h"
#include "view/ui/CViewComboBox.h"

namespace {

constexpr int kSearchBoxId = 1234;
constexpr int kSelectorWidth = 150;
constexpr int kSearchBoxWidth = 100;

// The child frame holding the view's window becomes the active one.
void ActivateViewFrame(CRuvo2View& view) {
    for (QWidget* widget = dynamic_cast<CRuvo2ViewWnd*>(&view.GetWindow()); widget; widget = widget->parentWidget()) {
        auto* frame = qobject_cast<QMdiSubWindow*>(widget);
        if (!frame || !frame->mdiArea()) continue;
        RestoreIfMinimised(frame);
        frame->mdiArea()->setActiveSubWindow(frame);
        return;
    }
}

// Appended piece by piece: the one-expression form trips a false -Wrestrict in GCC 12.
std::string ParenthesisedFileName(const std::string& path) {
    std::string text = "(";
    text += GetFileNameFromPath(path);
    text += ')';
    return text;
}

}  // namespace

void CCaptureGroupFrameDlg::OpenSourceImage() {
    CCaptureGroupGroupData* data = m_documents.GetCurrentGroupData();
    if (!data) return;
    if (CRuvo2View* view = data->GetSourceView()) {
        ActivateViewFrame(*view);
        return;
    }
    data->BindSourceImage(data->GetPath());
    RefreshAll();
}

void CCaptureGroupFrameDlg::CreateSourceSelector() {
    if (!m_groupBar) return;
    m_sourceSelector = new CViewComboBox(m_groupBar);
    m_sourceSelector->setObjectName(QStringLiteral("combo%1").arg(CViewComboBox::kControlId));
    m_sourceSelector->m_hasNoneEntry = true;
    m_sourceSelector->CreateBox();
    CCellEditRouter::MarkWheelMovesLists(*m_sourceSelector, CCellEditRouter::WheelReach::window);
    m_sourceSelector->installEventFilter(this);
    m_sourceSelector->setFixedWidth(kSelectorWidth * logicalDpiX() / 96);
    QAction* before = nullptr;
    for (QAction* action : m_groupBar->actions())
        if (action->data().toInt() == ID_OPEN_SOURCE) before = action;
    PutOnToolBar(*m_groupBar, *m_sourceSelector, CViewComboBox::kControlId, before);
    if (before) m_groupBar->insertSeparator(before);
    // "無し" unbinds the group data; any other entry binds it to that entry's view.
    connect(m_sourceSelector, &QComboBox::activated, this, [this](int index) {
        if (index == 0 || m_sourceSelector->ViewOfEntry(index))
            ExecuteCommand(std::make_unique<CCaptureGroupCommandChangeView>(m_sourceSelector->ViewOfEntry(index)),
                           true);
        UpdateSourceViewCombo();
    });
}

void CCaptureGroupFrameDlg::CreateSearchBox() {
    auto* search = new CHistroyComboBox(m_searchBar ? static_cast<QWidget*>(m_searchBar) : this);
    search->setObjectName(QStringLiteral("combo%1").arg(kSearchBoxId));
    search->setEditable(true);
    search->setInsertPolicy(QComboBox::NoInsert);
    search->lineEdit()->installEventFilter(this);
    search->installEventFilter(this);
    m_search = search;
    if (!m_searchBar) {
        search->hide();
        return;
    }
    search->setFixedWidth(kSearchBoxWidth * logicalDpiX() / 96);
    PutOnToolBar(*m_searchBar, *search, kSearchBoxId, m_searchBar->actions().value(0));
}

void CCaptureGroupFrameDlg::UpdateSourceViewCombo() {
    // Sequence mode has no selector to show; a hidden window catches up when shown.
    if (!m_sourceSelector || m_documents.IsSequenceShown() || !isVisible()) return;
    const QSignalBlocker block(m_sourceSelector);
    const CCaptureGroupGroupData* data = m_documents.GetCurrentGroupData();
    const CRuvo2View* source = data ? data->GetSourceView() : nullptr;
    m_sourceSelector->SyncItemCount();
    const std::string path = source ? GetViewDocumentPath(*source) : data ? data->GetSourcePath() : std::string();
    if (source) {
        m_sourceSelector->SelectView(source);
    } else {
        // Unbound: the stored image's file name, or that none is chosen.
        m_sourceSelector->SetEmptyText(path.empty() ? std::string("未指定") : ParenthesisedFileName(path));
        m_sourceSelector->setCurrentIndex(-1);
    }
    m_sourceSelector->setToolTip(QString::fromStdString(path));
}
