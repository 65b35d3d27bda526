/*
 * Keeps the control pointers of two settings pages between construction and ApplyConfigPage. The
 * pointers have no initializer; the constructors set all of them through AddCheck, AddNumber and
 * AddList, so a new field needs its control created there before ApplyConfigPage reads it.
 */
#pragma once
// The "全般" and "ウィンドウ (2)" pages of the settings dialog.
#include "app/CConfigSheet.h"
#include "files/AlphaChannel.h"

class QCheckBox;
class QComboBox;
class CEditInt;

class CConfigSheetGeneral : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetGeneral(QWidget* parent = nullptr);
    void ApplyConfigPage() override;

private:
    QCheckBox* m_multiBoot;
    QCheckBox* m_checkOnOverwrite;
    QCheckBox* m_openSameFile;
    QCheckBox* m_alphaConfirm;
    QCheckBox* m_executeOnPress;
    QCheckBox* m_useLastPath;
    CEditInt* m_undoBuffer;
    QCheckBox* m_optChangeEditObj;
    CEditInt* m_widthLimit;
    CEditInt* m_heightLimit;
    QComboBox* m_delayUnit;
};

class CConfigSheetWindow2 : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetWindow2(QWidget* parent = nullptr);
    void ApplyConfigPage() override;

private:
    QCheckBox* m_autoFocus;
    CEditInt* m_minWidth;
};
