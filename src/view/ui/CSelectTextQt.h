#pragma once
// The text-shape selection tool's Qt side: the mask renderer (QFont and
// QPainter, no antialiasing) and the style dialog with its presets
// ("Dialog\SelectText.ini", written from built-in INI resource 401 when
// absent).
#include <QDialog>
#include <QTimer>

#include "core/CIniFile.h"
#include "view/CImageToolSelectText.h"

class CButtonFlat;
class CEditInt;
class CPresetComboBox;
class QAbstractButton;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSlider;

// The bitmap a text may take: at most 65535 pixels a side and this many
// pixels in all.
constexpr int64_t kTextBitmapBudget = 8000LL * 8000LL;

class CQtTextMaskRenderer : public ITextMaskRenderer {
public:
    std::vector<uint8_t> RenderTextMask(const CSelectTextStyle& style, const std::u16string& text,
                                        CSize& size) override;
};

class CImageToolSelectTextDlg : public QDialog {
    Q_OBJECT
public:
    CImageToolSelectTextDlg(const SelectTextChoice& current, QWidget* parent = nullptr);
    SelectTextChoice GetChoice() const;

    QPlainTextEdit* TextEdit() const { return m_text; }
    CEditInt* HeightEdit() const { return m_height; }
    QAbstractButton* BoldButton() const;
    CPresetComboBox* PresetCombo() const { return m_presets; }
    QLabel* Preview() const { return m_preview; }
    void SavePreset();
    void DeletePreset();
    void LoadPreset(const std::string& section);

private:
    void ShowStyle();
    void DrawPreview();

    CIniFile m_ini{"Dialog\\SelectText.ini"};
    CSelectTextStyle m_style;
    QPlainTextEdit* m_text;
    QLabel* m_preview;
    CPresetComboBox* m_presets;
    CEditInt* m_height;
    CEditInt* m_width;
    QSlider* m_heightSlider;
    QSlider* m_widthSlider;
    QComboBox* m_font;
    CButtonFlat *m_bold, *m_italic, *m_underline, *m_strikeOut;
    CButtonFlat* m_align[3];
    QTimer m_timer;
};

class CSelectTextDialogAsker : public ISelectTextDialog {
public:
    explicit CSelectTextDialogAsker(QWidget* parent = nullptr) : m_parent(parent) {}
    std::optional<SelectTextChoice> AskSelectText(const SelectTextChoice& current) override;

private:
    QWidget* m_parent;
};
