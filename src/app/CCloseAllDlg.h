#pragma once
// Asks once, before many image windows close together, which modified images
// to save: ticked ones are saved, the changes of the others are dropped.
#include <QDialog>
#include <vector>

class CCheckListBox2;
class CRuvo2Doc;
class CRuvo2View;
class QLabel;

class CCloseAllDlg : public QDialog {
    Q_OBJECT
public:
    // 0: every image window; 1: the same, with the capture data; 2: all but
    // the active image window.
    enum : int { kModeAll = 0, kModeWithCapture = 1, kModeOthers = 2 };
    enum : int { kList = 1025, kPreview = 1083, kDiscardAll = 1305 };
    explicit CCloseAllDlg(int mode, QWidget* parent = nullptr);
    // IDOK at once when nothing is modified, else the dialog's answer.
    int DoModal();
    CCheckListBox2* GetList() const { return m_list; }
    QLabel* GetPreview() const { return m_preview; }

private:
    void OnOK();
    void OnDiscardAll();
    void OnSelChangeList();
    void DropChanges(bool onlyUnticked);

    CCheckListBox2* m_list;
    QLabel* m_preview;
    std::vector<CRuvo2View*> m_views;
};
