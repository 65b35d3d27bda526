/*
 * Runs the common life of a property dialog: derived constructors add their pages, then call
 * InitSingle or PrepareMultiPropertyDlg, and a derived accept builds a command and hands it to
 * RunAndClose. Picker, previous and next all go through SelectElement, which uses the virtual
 * CommitShown and ShowIndex to keep the fields of the element shown before and load the next one.
 * m_shown tells which element the fields belong to and is -1 until the first one is shown.
 */
#include "capture/ui/CCapturePropertyDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include "capture/CCaptureCommand.h"
#include "capture/CCaptureCommandList.h"
#include "capture/CCaptureData.h"
#include "capture/ICaptureHost.h"
#include "capture/ui/CCaptureFrameDlg.h"
#include "core/CIniFile.h"

CCapturePropertyDlg::CCapturePropertyDlg(QWidget* parent, const char* settingsFile) : QDialog(parent) {
    if (settingsFile) m_settings = std::make_unique<CIniFile>(settingsFile);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tab1041"));
    m_tabs->setDrawBase(true);
    m_pageArea = new QWidget(this);
    new QGridLayout(m_pageArea);
    m_pickerRow = new QWidget(this);
    m_prev = new CButtonFlat(m_pickerRow);
    m_prev->setObjectName(QStringLiteral("button1409"));
    m_next = new CButtonFlat(m_pickerRow);
    m_next->setObjectName(QStringLiteral("button1410"));
    for (auto [button, image, text] : {std::tuple{m_prev, 206, "<"}, std::tuple{m_next, 207, ">"}}) {
        button->setText(QString::fromLatin1(text));
        if (!button->Init(nullptr, image)) button->InitText();
        // A push button in a QDialog is auto-default, so Enter on a focused arrow would step to
        // another element instead of pressing OK.
        button->setAutoDefault(false);
        button->setFixedSize(24, 22);
    }
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QString::fromUtf8("キャンセル"), this);

    auto* pickerLayout = new QHBoxLayout(m_pickerRow);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pageArea, 1);
    layout->addWidget(m_pickerRow);
    layout->addLayout(buttons);

    connect(m_tabs, &QTabBar::currentChanged, this, [this] { ShowTabPage(); });
    connect(m_prev, &QPushButton::clicked, this, [this] {
        if (m_picker) SelectElement(m_picker->currentIndex() - 1);
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        if (m_picker) SelectElement(m_picker->currentIndex() + 1);
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The virtual accept takes OK to the derived dialog, which builds the command.
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
}

CCapturePropertyDlg::~CCapturePropertyDlg() = default;

CCaptureData* CCapturePropertyDlg::CurrentData() {
    ICaptureHost* host = GetCaptureHost();
    return host ? host->GetCurrentCaptureData() : nullptr;
}

void CCapturePropertyDlg::AddPage(const QString& tabText, QWidget* page) {
    page->setParent(m_pageArea);
    static_cast<QGridLayout*>(m_pageArea->layout())->addWidget(page, 0, 0);
    m_pages.push_back(page);
    // Adding the first tab makes it current, and without the block that would run ShowTabPage
    // while the dialog is still being built.
    const QSignalBlocker block(m_tabs);
    m_tabs->addTab(tabText);
    // The saved tab can be selected only once the second tab exists; any stored value but 1 gives
    // the first tab.
    if (m_settings && m_pages.size() == 2)
        m_tabs->setCurrentIndex(m_settings->GetInt("General", "Tab", 0) == 1 ? 1 : 0);
}

void CCapturePropertyDlg::InitSingle(QComboBox* picker, const char* kind, int current) {
    const QString name = QString::fromUtf8(kind);
    m_picker = picker;
    m_picker->setObjectName(QStringLiteral("combo1408"));
    m_picker->setToolTip(QString::fromUtf8("プロパティ表示をしたい%1を選んでください。").arg(name));
    m_prev->setToolTip(QString::fromUtf8("一つ前の%1のプロパティを表示します。").arg(name));
    m_next->setToolTip(QString::fromUtf8("一つ次の%1のプロパティを表示します。").arg(name));
    auto* row = static_cast<QHBoxLayout*>(m_pickerRow->layout());
    row->addWidget(m_picker, 1);
    row->addWidget(m_prev);
    row->addWidget(m_next);
    connect(m_picker, &QComboBox::activated, this, [this](int index) { SelectElement(index); });
    // This calls the derived ShowIndex, so the pages and the list of working copies must be ready
    // before InitSingle runs.
    SelectElement(current);
    ShowTabPage();
}

void CCapturePropertyDlg::PrepareMultiPropertyDlg(const QString& title) {
    m_pickerRow->hide();
    setWindowTitle(title);
    adjustSize();
}

void CCapturePropertyDlg::SelectElement(int index) {
    if (!m_picker || index < 0 || index >= m_picker->count()) return;
    {
        const QSignalBlocker block(m_picker);
        m_picker->setCurrentIndex(index);
    }
    // The fields still hold the old element here, so they are committed before m_shown moves on;
    // the other order would write them into the wrong copy.
    if (m_shown >= 0) CommitShown();
    m_shown = index;
    ShowIndex(index);
    UpdateNavigation();
    // HasParts can differ from one element to the next, so the parts page is shown or hidden
    // again.
    if (m_tabs->currentIndex() == 1) ShowTabPage();
}

void CCapturePropertyDlg::UpdateNavigation() {
    const int selection = m_picker ? m_picker->currentIndex() : -1;
    m_prev->setEnabled(selection > 0);
    m_next->setEnabled(m_picker && selection + 1 < m_picker->count());
}

void CCapturePropertyDlg::ShowTabPage() {
    for (QWidget* page : m_pages) page->hide();
    const int tab = m_tabs->currentIndex();
    if (tab == 0 && !m_pages.empty()) m_pages[0]->show();
    // A second tab without parts leaves the page area empty.
    if (tab == 1 && m_pages.size() > 1 && HasParts()) m_pages[1]->show();
}

void CCapturePropertyDlg::RunAndClose(CCaptureCommand* command) {
    // Through the capture frame window's command road, so its tabs and its
    // undo and redo buttons follow.
    CCaptureFrameDlg* window = CCaptureFrameDlg::GetInstance();
    // The window's road is taken only when it shows the same document as the host's current one.
    if (window && CurrentData() == &window->GetCurrentData()) {
        window->ExecuteCommand(std::unique_ptr<CCaptureCommand>(command), false);
    } else if (CCaptureData* data = CurrentData()) {
        int changes = 0;
        if (data->GetCommandList().Execute(command, false, &changes)) data->AddChange(changes);
    } else {
        // No document is there to take the command, so it is deleted here.
        delete command;
    }
    if (m_settings) m_settings->WriteInt("General", "Tab", m_tabs->currentIndex());
    // Named with its class because the derived accept leads here, and a virtual call would start
    // that accept again.
    QDialog::accept();
}
