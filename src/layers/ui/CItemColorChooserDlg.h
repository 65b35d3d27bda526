#pragma once
#include "layers/ItemColorChooser.h"

class QWidget;

// The row colour asked in the scroll-bar colour chooser.
class CItemColorChooserDlg : public IItemColorChooser {
public:
    explicit CItemColorChooserDlg(QWidget* parent = nullptr) : m_parent(parent) {}
    bool ChooseItemColor(int32_t& color) override;

private:
    QWidget* m_parent;
};
