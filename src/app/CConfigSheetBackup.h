#pragma once
// The "バックアップ" page of the settings dialog: automatic backups, their
// interval, the backup file's name form and folder.
#include "app/CConfigSheet.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class CBackupManager;

class CConfigSheetBackup : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetBackup(QWidget* parent = nullptr);
    void ApplyConfigPage() override;
    // "参照": the folder chooser, starting in the folder of the text.
    void BrowseFolder();

private:
    void EnableControls();

    CBackupManager* m_manager;
    QCheckBox* m_enable;
    QCheckBox* m_dataChanged;
    CEditInt* m_interval;
    QButtonGroup* m_nameMode;
    QLineEdit* m_folder;
};
