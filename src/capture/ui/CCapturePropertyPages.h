#pragma once
// The pages of the capture property dialogs. A single page shows one element
// and writes every field back; a multi page merges the values of several
// elements and writes back only the fields the user changed.
#include <QWidget>
#include <vector>

#include "capture/CCapturePart.h"
#include "controls/CMultiItemStates.h"
#include "core/CFrame.h"

class C3StateCheck;
class CCaptureFrame;
class CCapturePattern;
class CEditInt;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;

class CCapturePatternPropertySingleChild : public QWidget {
public:
    explicit CCapturePatternPropertySingleChild(QWidget* parent = nullptr);
    void ShowElement(const CCapturePattern& pattern);
    void ApplyTo(CCapturePattern& pattern) const;
    QLineEdit* m_name;
};

class CCapturePatternPropertyMultiChild : public QWidget {
public:
    explicit CCapturePatternPropertyMultiChild(QWidget* parent = nullptr);
    void Collect(const std::vector<const CCapturePattern*>& patterns);
    void ApplyTo(CCapturePattern& pattern) const;
    QLineEdit* m_name;
    CMultiStringState m_nameState;
};

// The controls both frame pages share; the delay is kept in 1/6000 s so that
// a change of unit loses nothing.
class CCaptureFramePageBase : public QWidget {
public:
    CCaptureFramePageBase(int unit, bool multi, QWidget* parent);
    int GetSelectedUnit() const;

    QLineEdit* m_name;
    QCheckBox* m_use;
    CEditInt* m_x;
    QCheckBox* m_xRelative;
    CEditInt* m_y;
    QCheckBox* m_yRelative;
    CEditInt* m_delay;
    QComboBox* m_unit;
    QComboBox* m_after;
    CFrame m_edited;

protected:
    virtual void OnUnitChanged() = 0;
};

class CCaptureFramePropertySingleChild : public CCaptureFramePageBase {
public:
    explicit CCaptureFramePropertySingleChild(int unit, QWidget* parent = nullptr);
    void ShowElement(const CCaptureFrame& copy, const CCaptureFrame& listFrame);
    void ApplyTo(CCaptureFrame& frame) const;
    void ShowDelay();
    CFrame m_unedited;

protected:
    void OnUnitChanged() override { ShowDelay(); }
};

class CCaptureFramePropertyMultiChild : public CCaptureFramePageBase {
public:
    explicit CCaptureFramePropertyMultiChild(int unit, QWidget* parent = nullptr);
    void Collect(const std::vector<const CCaptureFrame*>& frames);
    void ApplyTo(CCaptureFrame& frame) const;

    CMultiStringState m_nameState;
    CMultiIntState m_xState, m_yState, m_delayState;
    CMultiComboState m_afterState;
    int m_useMerged = 2, m_xRelMerged = 2, m_yRelMerged = 2;

protected:
    void OnUnitChanged() override;
};

// The controls both part pages share, with the source template that holds
// the chosen view and links while the user picks them.
class CLayerComboBox;
class CPageComboBox;
class CPaletteComboBox;
class CViewComboBox;

class CCapturePartPageBase : public QWidget {
public:
    CCapturePartPageBase(bool multi, QWidget* parent);
    // Fills the view, page, layer and palette combos from the template.
    void FillSourceCombos();
    // The chosen view and links go into the part; without a view nothing.
    void ApplySource(CCapturePart& part) const;

    CEditInt* m_destX;
    CEditInt* m_destY;
    QRadioButton* m_visibleLayer;
    QRadioButton* m_chosenLayer;
    QCheckBox* m_transparent;
    QComboBox* m_invert;
    QComboBox* m_rotate;
    QComboBox* m_blend;
    CEditInt* m_alpha;
    CViewComboBox* m_view;
    CPageComboBox* m_page;
    CLayerComboBox* m_layer;
    CPaletteComboBox* m_palette;
    CEditInt* m_left;
    CEditInt* m_top;
    CEditInt* m_width;
    CEditInt* m_height;
    CCapturePart m_template;

protected:
    bool m_multi;
};

class CCapturePartPropertySingleChild : public CCapturePartPageBase {
public:
    explicit CCapturePartPropertySingleChild(QWidget* parent = nullptr);
    void ShowElement(const CCapturePart& part);
    void ApplyTo(CCapturePart& part) const;
};

class CCapturePartPropertyMultiChild : public CCapturePartPageBase {
public:
    explicit CCapturePartPropertyMultiChild(QWidget* parent = nullptr);
    void Collect(const std::vector<const CCapturePart*>& parts);
    void ApplyTo(CCapturePart& part) const;

    CMultiIntState m_xState, m_yState, m_radioState, m_alphaState, m_leftState, m_topState, m_widthState, m_heightState;
    CMultiComboState m_invertState, m_rotateState, m_blendState;
    C3StateCheck* m_transparent3;
    int m_transparentMerged = 2;
};
