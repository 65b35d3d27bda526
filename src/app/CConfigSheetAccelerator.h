#pragma once
// The "ショートカットキー" page (the main menu's commands and their keys) and
// the "マウス補助キー" page (the mouse auxiliary keys). Each edits a copy of
// its table and refuses keys the other page's copy uses.
#include <QPointer>

#include "app/CConfigSheet.h"
#include "app/CMouseKey.h"
#include "controls/CAccelerator.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class CConfigSheetMouseKey;

class CConfigSheetAccelerator : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetAccelerator(QWidget* parent = nullptr);
    void ApplyConfigPage() override;
    void SetPartnerPage(CConfigSheet* partner) override;

    // A key pressed while the page has the focus (virtual key, modifier bits).
    void OnKey(unsigned key, uint8_t modifiers);
    void ClearKeys();
    void ResetKeys();
    const CAccelerator& GetTable() const { return m_table; }
    std::string GetTreeText(int command) const;
    QTreeWidget* GetTree() const { return m_tree; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddItems(QTreeWidgetItem* parent, const std::vector<struct MenuItem>& items);
    int SelectedCommand() const;
    void ShowSelection();
    void RefreshItem(int command);
    // The mouse key of the partner that uses the key; -1 when none does.
    int MouseKeyOfKey(unsigned key) const;

    CAccelerator m_table;
    std::map<int, std::string> m_names;
    QTreeWidget* m_tree;
    QLabel* m_prompt;
    QLabel* m_keyText;
    bool m_changed = false;
    QPointer<CConfigSheetMouseKey> m_partner;
};

class CConfigSheetMouseKey : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetMouseKey(QWidget* parent = nullptr);
    void ApplyConfigPage() override;
    void SetPartnerPage(CConfigSheet* partner) override;

    // The key input dialog for the action, until a key is taken or it is cancelled.
    void EditAction(int action);
    void ResetKeys();
    const CMouseKey& GetTable() const { return m_table; }
    QTreeWidget* GetList() const { return m_list; }

private:
    // The partner's command using the key; -1 when the key is free for a mouse key.
    int ShortcutOfKey(unsigned key) const;
    void RefreshRow(int action);

    CMouseKey m_table;
    QTreeWidget* m_list;
    QPointer<CConfigSheetAccelerator> m_partner;
};
