#pragma once
// The palette open and save dialogs: the program's file dialog over the
// palette formats, each with one check box.
#include "files/ui/CRuvo2FileDialog.h"

class CRuvo2Data;
class QCheckBox;

// "現在のパレットへ追加する": the file's palettes go after the document's
// instead of taking their place.
class CPaletteOpenFileDlg : public CRuvo2FileDialog {
    Q_OBJECT
public:
    enum : int { kAddToCurrent = 1060 };

    explicit CPaletteOpenFileDlg(QWidget* parent = nullptr);
    bool GetAddToCurrent() const { return m_add; }
    void SetAddToCurrent(bool add) { m_add = add; }

protected:
    void OnInitDialog() override;
    void SaveOptions() override;

private:
    QCheckBox* m_addCheck;
    bool m_add = false;
};

// "背景色を透過" edits the document's palette save option; it is offered only
// for a format that honours it.
class CPaletteSaveFileDlg : public CRuvo2FileDialog {
    Q_OBJECT
public:
    enum : int { kTransparent = 1110 };

    explicit CPaletteSaveFileDlg(CRuvo2Data& data, QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
    void SaveOptions() override;
    void UpdateOptionControls() override;

private:
    void UpdateTransparentCheck();

    CRuvo2Data& m_data;
    QCheckBox* m_transparent;
};
