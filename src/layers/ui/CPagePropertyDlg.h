#pragma once
// The page property dialogs of command 33367: the single dialog edits one
// page at a time and steps through the document's pages, keeping what was
// edited on each until OK. OK applies every change, with the per-page
// palette switch and the coordinate base, as one page property step.
#include <QDialog>
#include <optional>
#include <vector>

#include "core/CPageFrame.h"
#include "layers/PageProperties.h"

class CEditInt;
class CRuvo2View;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QToolButton;

// The dialog the selected pages of the view ask for; the caller runs it.
void RunPagePropertyDialog(CRuvo2View& view, QWidget* parent);

class CPagePropertySingleDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPagePropertySingleDlg(CRuvo2View& view, QWidget* parent = nullptr);
    void accept() override;

private:
    QWidget* BuildGeneral();
    QWidget* BuildAnimation();
    void ShowPage(int index);
    void StorePage();
    void ShowDelay();
    int Unit() const;

    CRuvo2View& m_view;
    int m_shown = -1;
    std::vector<std::optional<CPageScratch>> m_scratches;
    // The delay of the page shown changes only when its field is edited.
    CPageFrame m_pendingFrame;

    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_perPage = nullptr;
    QComboBox* m_palette = nullptr;
    CEditInt* m_width = nullptr;
    CEditInt* m_height = nullptr;
    QCheckBox* m_group = nullptr;
    QCheckBox* m_use = nullptr;
    CEditInt* m_x = nullptr;
    CEditInt* m_y = nullptr;
    QCheckBox* m_relativeX = nullptr;
    QCheckBox* m_relativeY = nullptr;
    QRadioButton* m_topLeft = nullptr;
    QRadioButton* m_centre = nullptr;
    CEditInt* m_delay = nullptr;
    QComboBox* m_unit = nullptr;
    QCheckBox* m_transparent = nullptr;
    QComboBox* m_after = nullptr;
    QComboBox* m_pages = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
};
