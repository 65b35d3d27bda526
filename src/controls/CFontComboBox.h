#pragma once
// A drop-down list of the installed font families, each shown in its own
// face; scalable fonts carry the mark of command icon 267.
#include <QComboBox>

class CFontComboBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kScalable = 4;  // item data of a scalable font
    static constexpr int kScalableIcon = 267;

    explicit CFontComboBox(QWidget* parent = nullptr);
    // Takes the mark again from the command image list, as after a reload.
    void RefreshIcons();
};
