#include "app/CCloseAllDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/CWindowListDlg.h"
#include "controls/CCheckListBox2.h"
#include "core/CRuvo2Doc.h"
#include "core/ui/DialogFunctions.h"
#include "platform/Host.h"
#include "view/CRuvo2View.h"
#include "view/CRuvo2ViewManager.h"

namespace {
constexpr int kPreviewSize = 128;
}

CCloseAllDlg::CCloseAllDlg(int mode, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(mode == kModeOthers        ? "このウィンドウ以外を閉じる"
                                     : mode == kModeWithCapture ? "全て閉じる（キャプチャ系データ含む）"
                                                                : "全て閉じる"));
    m_list = new CCheckListBox2(this);
    SetDlgItemId(m_list, kList);
    m_preview = new QLabel(this);
    SetDlgItemId(m_preview, kPreview);
    m_preview->setFixedSize(kPreviewSize, kPreviewSize);
    m_preview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_preview->hide();
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    SetDlgItemId(save, IDOK);
    save->setDefault(true);
    QPushButton* discard = buttons->addButton(QStringLiteral("すべて破棄"), QDialogButtonBox::DestructiveRole);
    SetDlgItemId(discard, kDiscardAll);
    QPushButton* cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    SetDlgItemId(cancel, IDCANCEL);
    connect(save, &QPushButton::clicked, this, &CCloseAllDlg::OnOK);
    connect(discard, &QPushButton::clicked, this, &CCloseAllDlg::OnDiscardAll);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, &CCloseAllDlg::OnSelChangeList);

    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addWidget(m_preview, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("保存する画像をチェックしてください。"), this));
    layout->addLayout(row);
    layout->addWidget(buttons);

    // One row per modified document, however many views show it.
    CRuvo2ViewManager* registry = GetViewManager();
    CRuvo2View* active = registry ? registry->GetActiveView() : nullptr;
    std::vector<CRuvo2Doc*> listed;
    for (int i = 0; registry && i < registry->GetViewCount(); ++i) {
        CRuvo2View* view = registry->GetView(i);
        CRuvo2Doc& document = view->GetDocument();
        if (mode == kModeOthers && (view == active || &document == &active->GetDocument())) continue;
        if (!document.IsModified() || std::find(listed.begin(), listed.end(), &document) != listed.end()) continue;
        listed.push_back(&document);
        m_views.push_back(view);
        m_list->addItem(QString::fromStdString(document.GetTitle()));
        m_list->SetCheck(m_list->count() - 1, true);
    }
}

int CCloseAllDlg::DoModal() {
    if (m_views.empty()) return IDOK;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CCloseAllDlg::OnSelChangeList() {
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_views.size())) {
        m_preview->hide();
        return;
    }
    const QImage page = DrawViewPageScaled(*m_views[size_t(row)], m_preview->contentsRect().size());
    m_preview->setPixmap(QPixmap::fromImage(page));
    m_preview->show();
}

void CCloseAllDlg::OnOK() {
    for (size_t i = 0; i < m_views.size(); ++i)
        if (m_list->IsChecked(int(i)) && !m_views[i]->GetDocument().Save()) {
            // What was saved stays saved; nothing closes.
            reject();
            return;
        }
    DropChanges(true);
    accept();
}

void CCloseAllDlg::OnDiscardAll() {
    DropChanges(false);
    accept();
}

void CCloseAllDlg::DropChanges(bool onlyUnticked) {
    for (size_t i = 0; i < m_views.size(); ++i)
        if (!onlyUnticked || !m_list->IsChecked(int(i))) m_views[i]->GetDocument().SetModifiedStep(false, 0);
}
