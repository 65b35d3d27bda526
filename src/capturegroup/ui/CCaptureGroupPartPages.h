#pragma once
// The pages of the capture-group part dialogs. A locked part keeps its
// values: while the lock box is checked the fields are disabled, and the
// multi page leaves locked parts untouched. The page and palette choosers
// list the group data's source image with their pictures, item index = page
// index and item k = palette k - 1 after "未指定"; without a source image
// they stay empty and disabled, and the parts keep their page and palette.
#include <QWidget>
#include <vector>

#include "controls/CMultiItemStates.h"

class C3StateCheck;
class CCaptureGroupPart;
class CEditInt;
class CRuvo2View;
class QCheckBox;
class QComboBox;
class QPushButton;

class CCaptureGroupPartPageBase : public QWidget {
public:
    CCaptureGroupPartPageBase(bool multi, QWidget* parent);
    void UpdateLockState();
    // The source dialog on the chosen page with the four source fields.
    void EditSourceRect();

    QCheckBox* m_use;
    QCheckBox* m_lock;
    QCheckBox* m_grouped;
    CEditInt* m_destX;
    CEditInt* m_destY;
    QCheckBox* m_transparent;
    QComboBox* m_invert;
    QComboBox* m_rotate;
    QComboBox* m_blend;
    CEditInt* m_alpha;
    QComboBox* m_page;
    CEditInt* m_left;
    CEditInt* m_top;
    QPushButton* m_source;
    CEditInt* m_width;
    CEditInt* m_height;
    QComboBox* m_palette;

protected:
    CRuvo2View* m_view = nullptr;
    bool m_multi;
    bool m_first = false;
    bool m_sourceEdited = false;
};

class CCaptureGroupPartPropertySingleChild : public CCaptureGroupPartPageBase {
public:
    explicit CCaptureGroupPartPropertySingleChild(QWidget* parent = nullptr);
    void ShowElement(const CCaptureGroupPart& part, bool first);
    void ApplyTo(CCaptureGroupPart& part) const;
};

class CCaptureGroupPartPropertyMultiChild : public CCaptureGroupPartPageBase {
public:
    explicit CCaptureGroupPartPropertyMultiChild(QWidget* parent = nullptr);
    void Collect(const std::vector<const CCaptureGroupPart*>& parts);
    void ApplyTo(CCaptureGroupPart& part) const;

    CMultiIntState m_xState, m_yState, m_alphaState, m_leftState, m_topState, m_widthState, m_heightState;
    CMultiComboState m_invertState, m_rotateState, m_blendState, m_pageState, m_paletteState;
    int m_useMerged = 2, m_lockMerged = 2, m_groupedMerged = 2, m_transparentMerged = 2;
};
