#pragma once
// The option dialogs of the substitutions that end in one colour: one colour
// to one, a list of colours to one, and palette entries marked on a grid to
// one. No automatic preview; colours are fitted to the active document and
// kept in the dialogs' settings files.
#include <QDialog>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "core/CIniFile.h"
#include "effects/ComboColorChoice.h"
#include "effects/SubstitutionEffects.h"
#include "palette/CGeneralIndexColorWnd.h"

class CColorWnd;
class CIndexColorWidget;
class CPresetComboBox;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CSubstituteDlgBase : public QDialog {
    Q_OBJECT
public:
    enum : int { kOk = 1, kCancel = 2, kPreview = 1119, kRelease = 1201 };
    enum : int { kPresets = 1062, kSavePreset = 1063, kDeletePreset = 1064 };
    // The after colour's controls, shared by the three dialogs.
    enum : int {
        kAfterSwatch = 1191,
        kAfterText = 1195,
        kAfterPalette = 1197,
        kAfterImage = 1193,
        kAfterValues = 1194
    };

    int DoModal() { return exec(); }
    QPushButton* Button(int id) const;
    QLabel* Text(int id) const;
    CPresetComboBox* Presets() const { return m_presets; }
    const CIniFile& Ini() const { return m_ini; }
    bool IsIndexed() const { return m_document.IsIndexed(); }
    CRgbi GetAfter() const { return m_after; }
    void SetAfter(CRgbi color);
    // The colour in the document's form: true colour quantised, an index
    // within the colour count with its palette colour.
    CRgbi Fit(CRgbi color) const;
    std::string ColorText(CRgbi color, const ColorTextTemplates& templates = kComboColorTexts) const;

    void SavePreset();
    void DeletePreset();
    void LoadSelectedPreset();
    virtual void SaveToSection(const std::string& /*section*/) const {}
    virtual void LoadFromSection(const std::string& /*section*/) {}

    void accept() override;
    void reject() override;

protected:
    CSubstituteDlgBase(CPreviewCommand* command, const QString& caption, const char* fileName, QWidget* parent);
    // A row: swatch, value text and the three picker buttons; returns the
    // button row.
    void AddColorRow(const QString& label, int swatchId, int textId, int paletteId, int imageId, int valuesId);
    void ShowColor(int swatchId, int textId, CRgbi color);
    void AddPresetRow(const char* label = "プリセット(&R) : ");
    // Without the after colour the dialog wires its own "パ", "画" and "ス".
    void AddCommonButtons(bool afterColor = true);
    // The three picker buttons, "ス" hidden on indexed documents and the
    // other two while no picker is offered.
    QHBoxLayout* MakePickerButtons(int paletteId, int imageId, int valuesId);
    // The label's mnemonic runs the first of the buttons that is offered
    // (flat buttons take no focus).
    void SetPickerBuddy(QLabel* label, std::initializer_list<int> buttonIds) const;
    // "ス": the colour by values, from start when given (true colour only).
    std::optional<CRgbi> PickByValues(const CRgbi* start);
    // From the palette or image picker; with each, every pick (a dragged range
    // of cells too) goes there while the picker stays open.
    std::optional<CRgbi> PickFromPicker(bool fromImage, std::function<void(CRgbi)> each = {});
    // The palette and image buttons of a colour run the picker into set.
    void ConnectPickers(int paletteId, int imageId, std::function<void(CRgbi)> set);
    CRgbi ReadColor(const std::string& section, const char* key, CRgbi def) const;
    void WriteColor(const std::string& section, const char* key, CRgbi color) const;
    void Refresh();
    void Stop();
    // False (after telling the user) when the values cannot be previewed or applied.
    virtual bool CanPreview() { return true; }
    virtual std::unique_ptr<CPreviewParams> MakeParams() const = 0;

    CPreviewCommand* m_command;
    CIniFile m_ini;
    ComboColorDocument m_document;
    QGridLayout* m_grid;
    CRgbi m_after;
    CPresetComboBox* m_presets = nullptr;
    // Otherwise only the image picker stops the preview first.
    bool m_stopBeforeEveryPicker = false;
    // True-colour documents may pick from other open images unless cleared.
    bool m_pickFromOtherImages = true;

private:
    QWidget* m_buttonRow;
};

class CImageEffectSubstituteOneToOneDlg : public CSubstituteDlgBase {
    Q_OBJECT
public:
    enum : int { kBeforeSwatch = 1188, kBeforeText = 1186, kBeforePalette = 1187, kBeforeImage = 1189 };
    enum : int { kBeforeValues = 1190, kContinue = 1359 };

    explicit CImageEffectSubstituteOneToOneDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    CRgbi GetBefore() const { return m_before; }
    void SetBefore(CRgbi color);
    QCheckBox* ContinueCheck() const { return m_continue; }
    // With continuous use each OK ("実行") records one substitution and the dialog stays.
    void accept() override;

protected:
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    void ShowContinueCaptions();
    CRgbi m_before;
    QCheckBox* m_continue = nullptr;
};

class CImageEffectSubstituteManyToOneDlg : public CSubstituteDlgBase {
    Q_OBJECT
public:
    enum : int { kList = 1198, kAddPalette = 1187, kAddImage = 1189, kAddValues = 1190, kDelete = 1196 };
    static constexpr int kMaxCount = 65535;

    explicit CImageEffectSubstituteManyToOneDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    // Appends a row, selects only it and shows it.
    void AddColor(CRgbi color);
    void DeleteSelected();
    std::vector<CRgbi> GetBeforeColors() const;
    QTreeWidget* List() const { return m_list; }
    void SaveToSection(const std::string& section) const override;
    void LoadFromSection(const std::string& section) override;

protected:
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    QTreeWidgetItem* AppendRow(CRgbi color);
    QTreeWidget* m_list = nullptr;
};

class CImageEffectSubstitutePaletteToOneDlg : public CSubstituteDlgBase {
    Q_OBJECT
public:
    enum : int { kGrid = 1204, kMarkAll = 1200, kReset = 1202 };

    explicit CImageEffectSubstitutePaletteToOneDlg(CPreviewCommand* command, QWidget* parent = nullptr);
    ~CImageEffectSubstitutePaletteToOneDlg() override;
    // The marked entries below the document's colour count, ascending.
    std::vector<uint8_t> GetMarkedIndices() const;
    CGeneralIndexColorWnd& Colors() { return m_colors; }
    void MarkAll(bool on);
    void SaveToSection(const std::string& section) const override;
    void LoadFromSection(const std::string& section) override;

protected:
    std::unique_ptr<CPreviewParams> MakeParams() const override;

private:
    CGeneralIndexColorWnd m_colors;
    CIndexColorWidget* m_widget = nullptr;
};
