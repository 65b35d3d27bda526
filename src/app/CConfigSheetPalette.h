#pragma once
// Four small pages of the settings dialog: "カラーパレット" (colour cells and
// palette options), "ポジション" and "アニメーションプレイヤ" (the zoom each
// panel starts with) and "トーン" (the tone image and where its pattern starts).
#include "app/CConfigSheet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The colour-cell size limits of the palette panel at a screen resolution:
// the defaults 14 x 11 scaled, the smallest equal to them, the largest three times.
struct PaletteCellLimits {
    int defaultWidth, defaultHeight;
    int ClampWidth(int width) const;
    int ClampHeight(int height) const;
    static PaletteCellLimits ForDpi(int dpi);
};

class CConfigSheetPalette : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetPalette(QWidget* parent = nullptr);
    void ApplyConfigPage() override;
    // "参照...": a palette file of any format the program reads.
    void BrowsePalette();

private:
    QCheckBox* m_backColorOnDelete;
    QCheckBox* m_colorBarStep;
    QLineEdit* m_rgbModePalette;
    CEditInt* m_cellWidth;
    CEditInt* m_cellHeight;
    PaletteCellLimits m_limits;
};

// A page holding one zoom list 1328: the zoom a panel starts with.
class CConfigSheetInitZoom : public CConfigSheet {
    Q_OBJECT
public:
    CConfigSheetInitZoom(QWidget* parent, int zoom);

protected:
    int SelectedZoom(int fallback) const;

private:
    QComboBox* m_zoom;
};

class CConfigSheetPosition : public CConfigSheetInitZoom {
    Q_OBJECT
public:
    explicit CConfigSheetPosition(QWidget* parent = nullptr);
    void ApplyConfigPage() override;
};

class CConfigSheetAnimationPlayer : public CConfigSheetInitZoom {
    Q_OBJECT
public:
    explicit CConfigSheetAnimationPlayer(QWidget* parent = nullptr);
    void ApplyConfigPage() override;
};

class CConfigSheetTone : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetTone(QWidget* parent = nullptr);
    void ApplyConfigPage() override;
    // "画像編集": opens the image of the path; without one, a copy of the
    // built-in tone image in the settings folder after the user agreed.
    void EditImage();
    // "参照...": the file dialog for a PNG image.
    void BrowseImage();

private:
    QLineEdit* m_path;
    CEditInt* m_startX;
    CEditInt* m_startY;
};
