#pragma once
// The work-group open dialog: the file dialog with "現在開いている作業
// ファイルを全て閉じる".
#include "files/ui/CRuvo2FileDialog.h"

class QCheckBox;

class CGroupOpenFileDlg : public CRuvo2FileDialog {
    Q_OBJECT
public:
    enum : int { kCloseAll = 1432 };

    explicit CGroupOpenFileDlg(bool closeAll, QWidget* parent = nullptr);
    bool GetCloseAll() const { return m_closeAll; }

protected:
    void OnInitDialog() override;
    void SaveOptions() override;

private:
    bool m_closeAll;
    QCheckBox* m_check;
};
