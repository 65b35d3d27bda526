#pragma once
// The page property dialogs of command 33367: the single dialog edits one
// page at a time and steps through the document's pages, keeping what was
// edited on each until OK; the multiple dialog edits every selected page at
// once. OK applies every change, with the per-page palette switch and the
// coordinate base, as one page property step.
#include <QDialog>
#include <optional>
#include <vector>

#include "controls/CMultiItemStates.h"
#include "core/CPageFrame.h"
#include "layers/PageProperties.h"

class CButtonFlat;
class CEditInt;
class CRuvo2Data;
class CRuvo2View;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

// The dialog the selected pages of the view ask for; the caller runs it.
void RunPagePropertyDialog(CRuvo2View& view, QWidget* parent);

// The controls of the two tabs, "一般" and "アニメーション"; the check boxes
// but the per-page palette flag are three-state ones in the multiple dialog.
struct CPagePropertyPages {
    void Build(const CRuvo2Data& data, bool multi, QDialog& dialog);
    int Unit() const;
    CPagePropertyChoice Choice() const;

    QTabWidget* tabs = nullptr;
    QLineEdit* name = nullptr;
    QCheckBox* perPage = nullptr;
    QComboBox* palette = nullptr;
    CEditInt* width = nullptr;
    CEditInt* height = nullptr;
    QCheckBox* group = nullptr;
    QCheckBox* use = nullptr;
    CEditInt* x = nullptr;
    CEditInt* y = nullptr;
    QCheckBox* relativeX = nullptr;
    QCheckBox* relativeY = nullptr;
    QRadioButton* topLeft = nullptr;
    QRadioButton* centre = nullptr;
    CEditInt* delay = nullptr;
    QComboBox* unit = nullptr;
    QCheckBox* transparent = nullptr;
    QComboBox* after = nullptr;
};

class CPagePropertySingleDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPagePropertySingleDlg(CRuvo2View& view, QWidget* parent = nullptr);
    void accept() override;

private:
    void ShowPage(int index);
    void StorePage();
    void ShowDelay();

    CRuvo2View& m_view;
    int m_shown = -1;
    std::vector<std::optional<CPageScratch>> m_scratches;
    // The delay of the page shown changes only when its field is edited.
    CPageFrame m_pendingFrame;

    CPagePropertyPages m_p;
    QComboBox* m_pages = nullptr;
    CButtonFlat* m_previous = nullptr;
    CButtonFlat* m_next = nullptr;
};

class CPagePropertyMultiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPagePropertyMultiDlg(CRuvo2View& view, QWidget* parent = nullptr);
    void accept() override;

private:
    void Load();
    CPageMultiEdits Edits() const;

    CRuvo2View& m_view;
    std::vector<unsigned> m_targets;
    CPagePropertyPages m_p;
    CMultiComboState m_palettes;
    CMultiStringState m_names;
    CMultiIntState m_widths, m_heights, m_xs, m_ys, m_delays;
    CMultiComboState m_afterModes;
    CPageFrame m_pendingFrame;
    // The state each three-state box showed after loading.
    int m_loaded[5] = {};
};
