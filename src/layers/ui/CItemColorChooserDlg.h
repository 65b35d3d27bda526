#pragma once
#include "layers/ItemColorChooser.h"

class QWidget;

// The row colour asked in the scroll-bar colour chooser, over the window that
// asked for it (the active one; without one, the parent).
class CItemColorChooserDlg : public IItemColorChooser {
public:
    explicit CItemColorChooserDlg(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }
    bool ChooseItemColor(int32_t& color) override;

private:
    QWidget* m_parent;
};
