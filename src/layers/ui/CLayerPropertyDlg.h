#pragma once
// The layer property dialogs of command 33030: the single dialog edits one
// layer at a time and steps through the page's layers, keeping what was
// edited on each until OK; the multiple dialog edits every target layer at
// once. OK applies every change as one layer property step.
#include <QDialog>
#include <optional>
#include <vector>

#include "controls/CMultiItemStates.h"
#include "core/CLayerFrame.h"
#include "layers/LayerProperties.h"

class CButtonFlat;
class CEditInt;
class CPage;
class CRuvo2View;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

// The dialog the target layers of the view ask for; the caller runs it.
void RunLayerPropertyDialog(CRuvo2View& view, QWidget* parent);

// The controls of the two tabs, "一般" and "アニメーション"; the check boxes
// are three-state ones in the multiple dialog.
struct CLayerPropertyPages {
    void Build(int unit, bool multi, QDialog& dialog);
    int Unit() const;

    QTabWidget* tabs = nullptr;
    QLineEdit* name = nullptr;
    QComboBox* mode = nullptr;
    QCheckBox* visible = nullptr;
    QCheckBox* lock = nullptr;
    QCheckBox* group = nullptr;
    QCheckBox* use = nullptr;
    CEditInt* delay = nullptr;
    QComboBox* unit = nullptr;
    QCheckBox* transparent = nullptr;
    QComboBox* after = nullptr;
};

class CLayerPropertySingleDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLayerPropertySingleDlg(CRuvo2View& view, QWidget* parent = nullptr);
    void accept() override;

private:
    void ShowLayer(int index);
    void StoreLayer();
    void ShowDelay();

    CRuvo2View& m_view;
    CPage* m_page;
    int m_shown = -1;
    int m_pendingMode = 0;
    std::vector<std::optional<CLayerScratch>> m_scratches;
    // The delay of the layer shown changes only when its field is edited.
    CLayerFrame m_pendingFrame;

    CLayerPropertyPages m_p;
    QComboBox* m_layers = nullptr;
    CButtonFlat* m_up = nullptr;
    CButtonFlat* m_down = nullptr;
};

class CLayerPropertyMultiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLayerPropertyMultiDlg(CRuvo2View& view, QWidget* parent = nullptr);
    void accept() override;

private:
    void Load();
    CLayerMultiEdits Edits() const;
    int State(const QCheckBox* box) const;

    CRuvo2View& m_view;
    CPage* m_page;
    std::vector<unsigned> m_targets;
    CLayerPropertyPages m_p;
    CMultiStringState m_names;
    CMultiIntState m_delays;
    CMultiComboState m_afterModes;
    CLayerFrame m_pendingFrame;
    // The state each three-state box showed after loading.
    int m_loaded[5] = {};
};
