/*
 * Declares a modal text dialog whose pages all edit one CTextRendererStyle held by the dialog.
 * Each page keeps a pointer back to the dialog and works on the style through a reference instead
 * of a copy of its own. Data runs both ways: UpdateFromStyle is the hook that brings the style
 * into a page's controls, and the callbacks given to the Add functions carry a control's value
 * into the style. The caller constructs the dialog, runs DoModal and then reads the style and text
 * back through the getters.
 */
#pragma once
// "文字列の描画": the text and its style on five pages, named presets in
// "Dialog\DrawText.ini" (eight built-in ones written on first use) and a
// preview on a chequered background, automatic on a delay or on demand.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CIniFile.h"
#include "core/CUnicodeString.h"
#include "effects/CTextRenderer.h"
#include "effects/CTextRendererStyle.h"
#include "effects/ui/CGradationDlg.h"

class CButtonFlat;
class CColorWnd;
class CDrawTextDlg;
class CEditInt;
class CUpDown;
class CPresetComboBox;
class CRuvo2TabCtrl;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QPlainTextEdit;
class QSlider;
class QStackedWidget;

class CDrawTextDlgChildBase : public QWidget {
    Q_OBJECT
public:
    explicit CDrawTextDlgChildBase(CDrawTextDlg* dialog);
    virtual void UpdateFromStyle() = 0;
    // Hands out a reference, so a write through it changes the dialog's style at once and there is
    // no later commit step.
    CTextRendererStyle& GetStyle();
    void NotifyChanged(bool immediate);

protected:
    // Plain pointers that own nothing. The struct has no initialisers of its own, so pages declare
    // their fields with {} to start them as null; without that they would be indeterminate until
    // assigned.
    struct Field {
        CEditInt* edit;
        CUpDown* upDown;
        QSlider* slider;
    };
    // Same order as the members of Field. All three are ints, so swapped ids in a braced list
    // would compile unnoticed.
    struct FieldIds {
        int edit, upDown, slider;
    };
    // The slider has limits apart from the edit's, so it can cover a narrower span than the values
    // that may be typed.
    struct FieldRange {
        int minimum, maximum, sliderMin, sliderMax;
    };
    // A field with its up-down and slider; the value goes into the style
    // through apply. A right double-click brings back value, the style's value
    // when the dialog opened. A slider reaching below 0 has a tick at 0.
    Field AddField(QGridLayout* grid, int row, const char* label, FieldIds ids, int value, FieldRange range,
                   std::function<void(int)> apply);
    // Const covers only the pointers in the struct, so the widgets behind them can still be
    // changed.
    static void ShowValue(const Field& field, int value);
    // A caption, a swatch and the buttons choosing the colour behind color.
    struct ColorRow {
        QWidget* caption = nullptr;
        CColorWnd* swatch = nullptr;
        QWidget* pickers[2] = {};
        QWidget* choose = nullptr;
        // The pickers from a palette and an image need an open view.
        bool pickersOffered = false;
    };
    // The colour comes from a function returning a reference, so it can be looked up at each use
    // and may depend on the page's current state. The function must refer to lasting storage such
    // as a style member, never to a local.
    ColorRow AddColorRow(QGridLayout* grid, int row, const char* label, std::function<CRgb&()> color);
    static void ShowColorRow(const ColorRow& row, bool shown);
    void ShowSwatch(CColorWnd* swatch, const CRgb& color);
    QCheckBox* AddCheck(QGridLayout* grid, int row, const char* text, int id, std::function<void(bool)> apply);

    // Borrowed, not owned: the dialog has to outlive every use a page makes of it.
    CDrawTextDlg* m_dialog;
    bool m_updating = false;
};

class CDrawTextDlgText : public CDrawTextDlgChildBase {
    Q_OBJECT
public:
    explicit CDrawTextDlgText(CDrawTextDlg* dialog);
    void UpdateFromStyle() override;

private:
    Field m_height{}, m_width{}, m_lineSpace{}, m_charSpace{};
    QComboBox* m_font = nullptr;
    CButtonFlat* m_toggles[4] = {};
    CButtonFlat* m_align[3] = {};
    CButtonFlat* m_vertical = nullptr;
    QComboBox* m_antialias = nullptr;
};

// The surface page's gradation, painted over the whole window.
class CDrawTextGradationWnd : public QWidget {
public:
    explicit CDrawTextGradationWnd(QWidget* parent);
    // Paints the gradation anew; none leaves the window blank.
    void ShowGradation(const CImageGradationData* gradation);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CDibSection> m_section;
    bool m_painted = false;
};

class CDrawTextDlgTextColor : public CDrawTextDlgChildBase {
    Q_OBJECT
public:
    explicit CDrawTextDlgTextColor(CDrawTextDlg* dialog);
    void UpdateFromStyle() override;
    void EditGradation();
    // Exposed as a plain QWidget; the pointer is borrowed and stays null until the control has
    // been created.
    QWidget* GradationPreview() const { return m_gradPreview; }

private:
    void ShowMode();
    QComboBox* m_mode = nullptr;
    ColorRow m_color;
    CDrawTextGradationWnd* m_gradPreview = nullptr;
    QWidget* m_gradButton = nullptr;
    CColorWnd* m_drawColor = nullptr;
    Field m_alpha{};
};

class CDrawTextDlgBorder : public CDrawTextDlgChildBase {
    Q_OBJECT
public:
    explicit CDrawTextDlgBorder(CDrawTextDlg* dialog);
    void UpdateFromStyle() override;

private:
    void EnableControls();
    QCheckBox* m_enable = nullptr;
    Field m_size{}, m_alpha{};
    CColorWnd* m_color = nullptr;
};

class CDrawTextDlgShadow : public CDrawTextDlgChildBase {
    Q_OBJECT
public:
    explicit CDrawTextDlgShadow(CDrawTextDlg* dialog);
    void UpdateFromStyle() override;
    bool SameOffsets() const;
    void SetSameOffsets(bool on);

private:
    void EnableControls();
    void SetOffset(int axis, int value);
    QCheckBox* m_enable = nullptr;
    QCheckBox* m_same = nullptr;
    QAbstractButton* m_window = nullptr;
    Field m_blur{}, m_x{}, m_y{}, m_alpha{};
    CColorWnd* m_color = nullptr;
};

class CDrawTextDlgOther : public CDrawTextDlgChildBase {
    Q_OBJECT
public:
    explicit CDrawTextDlgOther(CDrawTextDlg* dialog);
    void UpdateFromStyle() override;

private:
    QCheckBox* m_noAlpha = nullptr;
};

class CDrawTextPreviewWnd : public QWidget {
public:
    explicit CDrawTextPreviewWnd(QWidget* parent);
    // Dereferences without a test, so m_section must have been filled before the first call.
    CDibSection& Section() { return *m_section; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<CDibSection> m_section;
};

class CDrawTextDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kIniName = "Dialog\\DrawText.ini";
    static constexpr int kResourceId = 398;
    static constexpr int kPreviewDelay = 300;
    // Equals the number of classes derived from CDrawTextDlgChildBase above; another page class
    // means raising this as well.
    static constexpr int kPageCount = 5;

    // The incoming style is const, so edits land in the dialog's own m_style and the caller
    // fetches them through GetStyle.
    CDrawTextDlg(const CTextRendererStyle& style, const std::string& text, const CUnicodeString& textW,
                 QWidget* parent = nullptr);
    ~CDrawTextDlg() override;

    int DoModal() { return exec(); }
    CTextRendererStyle& GetStyle() { return m_style; }
    // After OK the UTF-16 text holds what was typed; the other is empty.
    const std::string& GetText() const { return m_text; }
    const CUnicodeString& GetTextW() const { return m_textW; }

    void UpdatePreview(bool immediate, bool onlyWhenAutomatic);
    void OnPreviewTimer();
    // Takes ownership of the timer passed in, so the caller keeps no claim on it afterwards.
    void SetPreviewTimer(std::unique_ptr<IGradationRefreshTimer> timer);
    void RefreshPages();
    void SelectPage(int index);
    void SavePreset();
    void DeletePreset();
    void OnPresetChosen();

    // No range check: index must lie from 0 to m_pages.size() - 1. A negative one turns into a
    // huge size_t and reads outside the vector.
    CDrawTextDlgChildBase& Page(int index) { return *m_pages[size_t(index)]; }
    CDrawTextPreviewWnd& Preview() { return *m_preview; }
    CPresetComboBox& Presets() { return *m_presets; }
    QPlainTextEdit& TextEdit() { return *m_edit; }
    CRuvo2TabCtrl& Tabs() { return *m_tabs; }
    int PreviewRenders() const { return m_renders; }
    // May be null when no renderer exists; the pointer lasts only as long as the dialog keeps that
    // renderer.
    const CTextRenderer* Renderer() const { return m_renderer.get(); }

    void accept() override;
    // QDialog ends both accept and reject in done, so this override sees every such way out, while
    // accept sees only OK.
    void done(int result) override;

private:
    void BuildControls();
    void ExchangeSettings(bool save);

    CTextRendererStyle m_style;
    std::string m_text;
    CUnicodeString m_textW;
    CIniFile m_ini;
    std::unique_ptr<CTextRenderer> m_renderer;
    // Members are destroyed in reverse order, so the timer goes before the renderer and the style.
    // Child widgets go later still, in the QWidget destructor, and must not touch these members
    // while being destroyed.
    std::unique_ptr<IGradationRefreshTimer> m_timer;
    // Plain pointers: clearing the vector deletes no page.
    std::vector<CDrawTextDlgChildBase*> m_pages;
    QStackedWidget* m_stack = nullptr;
    CRuvo2TabCtrl* m_tabs = nullptr;
    CPresetComboBox* m_presets = nullptr;
    QPlainTextEdit* m_edit = nullptr;
    CDrawTextPreviewWnd* m_preview = nullptr;
    QCheckBox* m_auto = nullptr;
    QCheckBox* m_dark = nullptr;
    int m_renders = 0;
};
