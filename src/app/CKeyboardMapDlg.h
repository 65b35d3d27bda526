#pragma once
// The floating panel "キーボードマップ": every command of the document menu
// that has a shortcut key, with its menu, name, keys and prompt. The list is
// built the first time the panel shows and again whenever the shortcut keys
// change after that.
#include "controls/CFloatingWnd.h"

class CAccelerator;
class QTableWidget;

class CKeyboardMapDlg : public CFloatingWnd {
    Q_OBJECT
public:
    enum : int { ID_VIEW_KEYBOARD_MAP = 33564, kTemplateId = 260, kMenuResource = 129 };

    CKeyboardMapDlg(const CAccelerator& accelerator, QWidget* parent = nullptr);
    ~CKeyboardMapDlg() override;

    // The program's one keyboard map; null while there is none.
    static CKeyboardMapDlg* GetInstance();

    unsigned GetViewCommandId() const override { return ID_VIEW_KEYBOARD_MAP; }
    std::string GetKeyName() const override { return "KeyboardMap"; }
    void LayoutChildren(bool fromSize) override;
    void OnShowChanged(bool shown) override;

    // Rebuilds the rows; nothing until the panel was first shown.
    void FillList();
    bool IsFilled() const { return m_filled; }
    QTableWidget& GetList() const { return *m_list; }

    // A menu text up to its first "(&" (the whole text when it has none or starts with it).
    static std::string MenuLabel(const std::string& text);

private:
    const CAccelerator& m_accelerator;
    QTableWidget* m_list;
    bool m_filled = false;
};
