#pragma once
// The "ウィンドウ (1)" page of the settings dialog: new windows, scrolling,
// the frame's restore flags, 32-bit display and the zoom modes.
#include "app/CConfigSheet.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;

class CConfigSheetWindow : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetWindow(QWidget* parent = nullptr);
    void ApplyConfigPage() override;

private:
    QButtonGroup* AddRadios(QWidget* box, const std::initializer_list<std::pair<int, const char*>>& buttons,
                            int checked);
    void EnableZoomList();

    QCheckBox* m_maximize;
    QCheckBox* m_scrollToCenter;
    QCheckBox* m_everyScreenSize;
    QCheckBox* m_restoreImages;
    QCheckBox* m_view32Bit;
    QButtonGroup* m_zoomMode;
    QComboBox* m_zoomFixed;
    QButtonGroup* m_zoomForMenu;
    QButtonGroup* m_zoomWithCursor;
};
