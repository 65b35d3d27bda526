#pragma once
// Asks once, before many image windows close together, which modified images
// to save: ticked ones are saved, the changes of the others are dropped.
// With the capture data, the modified documents of the capture windows too.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class CCaptureBaseData;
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
    void AddCaptureRows();
    void AddRow(const std::string& title, uint8_t kind, CRuvo2View* view, int index);
    // Makes a capture row's document current in its window.
    CCaptureBaseData* ShowCaptureRow(size_t row);
    CCaptureBaseData* CaptureRowData(size_t row) const;
    bool SaveRow(size_t row);

    // kind: 0 image, 1 capture data, 2 capture-group group, 3 capture-group
    // sequence; index: the document's place in its window.
    struct Row {
        uint8_t kind;
        CRuvo2View* view;
        int index;
    };
    enum : uint8_t { kImage = 0, kCapture = 1, kCaptureGroup = 2, kCaptureSequence = 3 };

    CCheckListBox2* m_list;
    QLabel* m_preview;
    std::vector<Row> m_rows;
};
