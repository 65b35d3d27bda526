#pragma once
// The "ポップアップメニュー" page of the settings dialog: previews the two
// right-click popups and edits working copies of them; applying puts the
// copies into the live popups and writes or deletes their files.
#include <array>
#include <memory>

#include "app/CConfigSheet.h"
#include "app/CPopupMenuData.h"

class QListWidget;
class QPushButton;
class CFastSelectTreeCtrl;

class CConfigSheetPopupMenu : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetPopupMenu(QWidget* parent = nullptr);
    void ApplyConfigPage() override;

    QListWidget* GetKindList() const { return m_kinds; }
    CFastSelectTreeCtrl* GetPreview() const { return m_preview; }
    // Runs the editor on the selected entry's working copy.
    void EditSelected();

private:
    struct Entry {
        CPopupMenuData* live;
        std::unique_ptr<CPopupMenuData> copy;
    };
    void ShowPreview();

    std::array<Entry, 2> m_entries;
    QListWidget* m_kinds;
    CFastSelectTreeCtrl* m_preview;
    QPushButton* m_edit;
};
