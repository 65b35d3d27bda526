/*
 * Shows the automatic backup settings and hands edited ones back to the backup manager. The
 * constructor copies the manager's settings into the controls, and the enabling box greys out the
 * rest of the page. Nothing reaches the manager until ApplyConfigPage, which replaces its settings
 * as a whole and then has it arm its timers, but only when a value differs. Without a manager the
 * page shows default values and applying does nothing.
 */
#include "app/CConfigSheetBackup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/CFolderDialog.h"
#include "controls/CNumericEdit.h"
#include "platform/Host.h"
#include "view/CBackupManager.h"
#include "view/CRuvo2ViewManager.h"

namespace {

// Gives null when there is no view manager, and also when the registered backup service is absent
// or of another class, because dynamic_cast then yields null.
CBackupManager* FindBackupManager() {
    CRuvo2ViewManager* views = GetViewManager();
    return views ? dynamic_cast<CBackupManager*>(views->GetShell().services.backups) : nullptr;
}

}  // namespace

CConfigSheetBackup::CConfigSheetBackup(QWidget* parent) : CConfigSheet(parent), m_manager(FindBackupManager()) {
    const BackupSettings settings = m_manager ? m_manager->GetSettings() : BackupSettings{};
    m_enable = AddCheck(1060, "バックアップを行う(&E)", settings.enabled);
    connect(m_enable, &QCheckBox::clicked, this, [this] { EnableControls(); });
    m_dataChanged = AddCheck(1061, "データが変更されている場合のみバックアップを行う(&C)", settings.dataChanged);
    m_interval = AddNumber(1134, "バックアップを行う間隔(&I) : ", settings.interval, 1, 120, 10, "分おき");
    // The lookup by type relies on the interval's spin control being the CUpDown it finds below
    // the page.
    if (auto* upDown = findChild<CUpDown*>()) upDown->setObjectName("1040");

    auto* names = new QGroupBox("バックアップファイル名(&N)", this);
    auto* namesLayout = new QVBoxLayout(names);
    m_nameMode = new QButtonGroup(names);
    int mode = 0;
    for (const auto& [id, text] :
         {std::pair{1301, "編集ファイル名.ruv"}, std::pair{1059, "編集ファイル名_年月日_時分.ruv"}}) {
        auto* radio = new QRadioButton(text, names);
        radio->setObjectName(QString::number(id));
        radio->setChecked(settings.nameMode == mode);
        // The button's id in the group is the nameMode value itself: 0 for the plain name, 1 for
        // the one with date and time. Reordering the pairs would change what a stored mode means.
        m_nameMode->addButton(radio, mode++);
        namesLayout->addWidget(radio);
    }
    AddWidget(names);

    auto* folderBox = new QWidget(this);
    auto* folderLayout = new QVBoxLayout(folderBox);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    m_folder = new QLineEdit(QString::fromStdString(settings.saveFolder), folderBox);
    m_folder->setObjectName("1217");
    auto* caption = new QLabel("バックアップファイルを保存するフォルダ(&P) :", folderBox);
    caption->setBuddy(m_folder);
    folderLayout->addWidget(caption);
    auto* row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    auto* browse = new QPushButton("参照", folderBox);
    browse->setObjectName("1302");
    connect(browse, &QPushButton::clicked, this, [this] { BrowseFolder(); });
    row->addWidget(browse);
    folderLayout->addLayout(row);
    AddWidget(folderBox);
    EnableControls();
}

// The enabling box is left out, or it could not be switched on again. Children that are windows of
// their own, such as dialogs parented to the page, are left out as well.
void CConfigSheetBackup::EnableControls() {
    const bool on = m_enable->isChecked();
    for (QWidget* child : findChildren<QWidget*>())
        if (child != m_enable && !child->isWindow()) child->setEnabled(on);
}

void CConfigSheetBackup::BrowseFolder() {
    CFolderDialog dialog("バックアップファイルの保存先を指定してください。", m_folder->text().toStdString());
    dialog.owner = this;
    // Cancelling keeps the old text. An accepted folder only changes the text until the page is
    // applied.
    if (dialog.DoModal() != IDOK) return;
    m_folder->setText(QString::fromStdString(dialog.GetFolder()));
}

void CConfigSheetBackup::ApplyConfigPage() {
    if (!m_manager) return;
    BackupSettings edited;
    edited.enabled = m_enable->isChecked();
    edited.dataChanged = m_dataChanged->isChecked();
    edited.interval = ReadNumber(m_interval);
    // checkedId is -1 when no radio button is checked, which happens if the stored mode was
    // neither 0 nor 1; it is then saved as 0.
    edited.nameMode = uint8_t(std::max(0, m_nameMode->checkedId()));
    edited.saveFolder = m_folder->text().toStdString();
    // This is a reference to the manager's own settings, so the assignment below changes them in
    // place.
    BackupSettings& live = m_manager->GetSettings();
    // The folder is compared exactly: a name in other letter case is another folder here.
    if (edited.enabled == live.enabled && edited.dataChanged == live.dataChanged && edited.interval == live.interval &&
        edited.nameMode == live.nameMode && edited.saveFolder == live.saveFolder)
        return;
    live = edited;
    // The new values are already in place when the manager exchanges its settings and arms the
    // timers, so both steps meet them.
    m_manager->LoadSaveSettings(true);
    m_manager->ArmAllTimers();
}
