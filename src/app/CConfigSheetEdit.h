/*
 * Gives four settings pages one common shape: a constructor that takes the parent widget, and an
 * override of CConfigSheet's ApplyConfigPage. Each page holds raw pointers to its Qt controls.
 * These pointers have no initializer, so a constructor must set each one before another member
 * reads it.
 */
#pragma once
// The "編集 (1)", "編集 (2)", "マウス操作 (1)" and "マウス操作 (2)" pages of the
// settings dialog: how the editing tools behave.
#include <map>

#include "app/CConfigSheet.h"

class QCheckBox;
class QComboBox;
class CEditInt;

class CConfigSheetEdit : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetEdit(QWidget* parent = nullptr);
    void ApplyConfigPage() override;

private:
    CEditInt* m_unit1[2];
    CEditInt* m_unit2[2];
    // Look entries up with find or at: operator[] on a key that was not added inserts a null
    // pointer, and a later loop over the map would then dereference it.
    std::map<int, QCheckBox*> m_checks;
};

class CConfigSheetEdit2 : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetEdit2(QWidget* parent = nullptr);
    void ApplyConfigPage() override;

private:
    QCheckBox* m_shareEditLayer;
    QCheckBox* m_interpUp;
    QCheckBox* m_interpDown;
};

// The right-click list's item from the three flags and back.
int RightClickItem(bool pickFromVisible, bool changeEditLayer, bool drawBackColor);

class CConfigSheetEditMouse : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetEditMouse(QWidget* parent = nullptr);
    void ApplyConfigPage() override;

private:
    void EnableRightLists();

    QCheckBox* m_fillMode;
    QCheckBox* m_stampMoveCursor;
    QCheckBox* m_selectClip;
    QCheckBox* m_hitTestByPixel;
    QComboBox* m_rightClick;
    QComboBox* m_rightDoubleClick;
    QComboBox* m_rightDrag;
    QComboBox* m_middleClick;
    QComboBox* m_outsideLeft;
    QComboBox* m_insideRight;
    QComboBox* m_outsideRight;
};

class CConfigSheetEditMouse2 : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetEditMouse2(QWidget* parent = nullptr);
    void ApplyConfigPage() override;

private:
    QCheckBox* m_toggleEffect;
    QCheckBox* m_popupOnUp;
    QComboBox* m_wheel;
    QComboBox* m_ctrlWheel;
};
