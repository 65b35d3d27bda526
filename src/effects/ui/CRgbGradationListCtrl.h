#pragma once
// The RGB editor's list of stops: one row per stop, a swatch of its colour
// and its position. A character typed opens an editor over the position;
// the typed number (clamped to 0..100) moves the stop, re-sorting it.
#include "controls/CChildEditDlg.h"
#include "effects/ui/CGradationListBase.h"

class CRgbGradationData;
class CRgbGradationDlg;

class CRgbGradationListCtrl : public CGradationListBase, public CChildEditDlgEvent {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 64;

    explicit CRgbGradationListCtrl(QWidget* parent = nullptr);
    ~CRgbGradationListCtrl() override;

    bool Create(CRgbGradationData* gradation, CRgbGradationDlg* owner);
    void Rebuild();
    void SetCurrent(int row);
    int GetCurrent() const { return m_current; }
    int RowCount() const override;
    QRect PositionCell(int row) const;
    CChildEditDlg* Editor() const { return m_edit; }

    void OnEditAccepted() override;
    void OnEditCancelled() override;
    bool OnEditKey(int key) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CloseEditor();
    void Step(int delta);

    CRgbGradationData* m_gradation = nullptr;
    CRgbGradationDlg* m_owner = nullptr;
    CChildEditDlg* m_edit = nullptr;
    int m_current = 0;
};
