/*
 * Declares five dialogs that share one base and differ mainly in the parameters their MakeParams
 * builds. Two of them carry more state: the colour-number dialog owns a palette grid with a mouse
 * tool that reports back to it, and the custom filter dialog keeps pointers to its weight boxes
 * and preset list. Qt's parent links own the child widgets, so the pointers to them are for
 * access.
 */
#pragma once
// The option dialogs of the filter effects: mosaic, rectangular button,
// antialiasing, colour-number shift and the custom filter.
#include <array>

#include "effects/ui/CEffectOptionDlg.h"
#include "palette/CGeneralIndexColorWnd.h"

class CPresetComboBox;
class QLineEdit;
// A forward declaration is enough for functions returning the record by value; code that calls or
// defines them needs the full type.
struct CustomFilterParams;

class CImageEffectMosaicDlg : public CEffectOptionDlg {
    Q_OBJECT
public:
    explicit CImageEffectMosaicDlg(CPreviewCommand* command, QWidget* parent = nullptr);

protected:
    void OnFieldEdited(int id) override;
    std::unique_ptr<CPreviewParams> MakeParams() const override;
};

class CImageEffectRectButtonDlg : public CEffectOptionDlg {
    Q_OBJECT
public:
    explicit CImageEffectRectButtonDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    // "反転(&F)": top with bottom, left with right.
    void Invert();

protected:
    std::unique_ptr<CPreviewParams> MakeParams() const override;
};

class CImageEffectAntialiasDlg : public CEffectOptionDlg {
    Q_OBJECT
public:
    explicit CImageEffectAntialiasDlg(CPreviewCommand* command, QWidget* parent = nullptr);

protected:
    std::unique_ptr<CPreviewParams> MakeParams() const override;
};

class CIndexColorWidget;

// The source cell (red frame) becomes the target cell (green frame) of the
// active document's palette, shown with "パレット表示"; a click picks the source.
class CUpDownStep;

class CImageEffectIndexOffsetDlg : public CEffectOptionDlg {
    Q_OBJECT
public:
    enum : int { kGrid = 1145, kShowPalette = 1062 };
    class CColorTool : public CGeneralIndexColorTool {
    public:
        // The tool holds a plain reference to the dialog. It is given to m_colors, a member of
        // that dialog, and so goes away with it.
        explicit CColorTool(CImageEffectIndexOffsetDlg& dialog) : m_dialog(dialog) {}
        void OnLButtonDown(uint16_t flags, CPoint point) override;

    private:
        CImageEffectIndexOffsetDlg& m_dialog;
    };

    explicit CImageEffectIndexOffsetDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    ~CImageEffectIndexOffsetDlg() override;
    CIndexColorWidget* PaletteGrid() const { return m_widget; }
    void SetSourceIndex(int index);
    int GetSourceIndex() const { return m_source; }
    // Worked out anew on each call from the source, the offset field and the loop check, so there
    // is no stored target to keep up to date.
    int GetTargetIndex() const;
    int GetColorCount() const { return m_colorCount; }
    // What the offset's arrows move by.
    int GetOffsetStep() const;

protected:
    void OnFieldEdited(int id) override;
    void SaveExtra() override;
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    void ApplySpinCustom();
    void ShowPalette(bool on);
    void MarkPaletteView();

    // Kept from 0 to m_colorCount - 1 by SetSourceIndex, or at 0 when there are no colours.
    int m_source = 0;
    // Read once in the constructor; it does not follow later changes to the document.
    int m_colorCount = 0;
    CGeneralIndexColorWnd m_colors;
    // Draws m_colors and must be deleted before it, which the destructor does explicitly.
    CIndexColorWidget* m_widget = nullptr;
    QWidget* m_hint = nullptr;
    // Null when the offset's arrows were not found; the step then counts as 1.
    CUpDownStep* m_offsetStep = nullptr;
};

class CImageEffectCustomFilterDlg : public CEffectOptionDlg {
    Q_OBJECT
public:
    // The weight boxes take 49 ids in a row from kFirstWeight, 1134 to 1182, so kDivisor at 1183
    // is the first free one after them.
    enum : int { kFirstWeight = 1134, kDivisor = 1183, kAddend = 1184, kPresets = 1062 };
    enum : int { kSavePreset = 1063, kDeletePreset = 1064, kReset = 1120 };

    explicit CImageEffectCustomFilterDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    // The index must be from 0 to 48, since the array access is unchecked. Row r and column c give
    // r * 7 + c.
    QLineEdit* WeightBox(int index) const { return m_boxes[size_t(index)]; }
    CPresetComboBox* Presets() const { return m_presets; }
    void SavePreset();
    void DeletePreset();
    // Shows the preset chosen in the list.
    void LoadSelectedPreset();

protected:
    bool CanAccept() override;
    void SaveExtra() override;
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    CustomFilterParams ReadSection(const std::string& section) const;
    void WriteSection(const std::string& section, const CustomFilterParams& record) const;
    void Show(const CustomFilterParams& record);
    CustomFilterParams TakeControls() const;

    // In row order, the same order as the record's weights; Show and TakeControls rely on the two
    // matching.
    std::array<QLineEdit*, 49> m_boxes{};
    CPresetComboBox* m_presets = nullptr;
};
