#pragma once
// The chip palette dialog's two settings dialogs: the label colours of one
// chip palette number ("パレット番号の表示設定", with the sixteen presets)
// and the line style of the chip grid ("グリッドの表示設定").
#include <QDialog>

#include "engine/CImageLine.h"
#include "platform/Bitmap.h"

class CColorWnd;
class CImageLineComboBox;
class QComboBox;
class QPushButton;

class CImageTipPalNumConfigDlg : public QDialog {
    Q_OBJECT
public:
    CImageTipPalNumConfigDlg(const RGBTRIPLE& background, const RGBTRIPLE& text, QWidget* parent = nullptr);
    RGBTRIPLE GetBackground() const;
    RGBTRIPLE GetText() const;
    QComboBox& Presets() const { return *m_presets; }

private:
    void SelectMatchingPreset();
    CColorWnd* m_background = nullptr;
    CColorWnd* m_text = nullptr;
    QComboBox* m_presets = nullptr;
};

class CImageTipViewConfigDlg : public QDialog {
    Q_OBJECT
public:
    explicit CImageTipViewConfigDlg(const CImageLine& line, QWidget* parent = nullptr);
    CImageLine GetLine() const;
    CImageLineComboBox& Style() const { return *m_style; }
    QPushButton& SecondColorButton() const { return *m_pick1; }

private:
    void UpdateEnabled();
    CImageLineComboBox* m_style = nullptr;
    CColorWnd* m_color0 = nullptr;
    CColorWnd* m_color1 = nullptr;
    QPushButton* m_pick1 = nullptr;
};
