#pragma once
// The save-as dialog of a document: the program's file dialog over the
// writable image formats with "作業ファイル名を更新" and "背景色を透過".
#include "files/ui/CRuvo2FileDialog.h"

class CRuvo2Data;
class QCheckBox;

class CImageSaveFileDlg : public CRuvo2FileDialog {
    Q_OBJECT
public:
    enum : int { kUpdateFileName = 1224, kTransparent = 1110 };

    // data may be null; with it the checks show and keep its save option.
    explicit CImageSaveFileDlg(CRuvo2Data* data, QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
    void SaveOptions() override;
    void UpdateOptionControls() override;

private:
    CRuvo2Data* m_data;
    QCheckBox* m_updateFileName;
    QCheckBox* m_transparent;
};
