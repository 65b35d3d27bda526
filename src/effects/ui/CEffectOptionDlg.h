#pragma once
// Base of the image effects' option dialogs: a settings file under
// "Dialog\Image\Effect\", numeric fields and checks bound to its keys,
// embedded colour settings, and the common buttons OK, "キャンセル",
// "プレビュー(&P)", "プレビュー解除" and "自動(&A)". Controls are found by their
// template ids (object names). A change schedules a preview (the base's
// timer); OK stores every bound value and leaves the final preview applied.
#include <QString>
#include <memory>
#include <vector>

#include "core/CIniFile.h"
#include "effects/ui/CChooseColorComboDlg.h"
#include "undo/ui/CPreviewDialog.h"

class CEditDouble;
class CEditInt;
class CUpDown;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QPushButton;

class CEffectOptionDlg : public CPreviewDialog, public CChooseColorComboEvent {
    Q_OBJECT
public:
    enum : int { kOk = 1, kCancel = 2, kPreview = 1119, kRelease = 1201, kAutoPreview = 1060 };

    // fileName: below "Dialog\Image\Effect\"; empty for none.
    CEffectOptionDlg(CPreviewCommand* command, const QString& caption, const std::string& fileName,
                     QWidget* parent = nullptr);
    ~CEffectOptionDlg() override;

    int DoModal() { return exec(); }
    CEditInt* Field(int id) const;
    CEditDouble* Double(int id) const;
    QCheckBox* Check(int id) const;
    QPushButton* Button(int id) const;
    CChooseColorComboDlg* Chooser(int id) const;
    const CIniFile& Ini() const { return m_ini; }
    // The arrows of a field are named after it.
    static QString UpDownName(int fieldId);
    int FieldValue(int id) const;
    void SetFieldValue(int id, int value);

    void OnComboColorChanged(CChooseColorComboDlg&) override { SchedulePreview(true); }
    void OnBeforePickFromImage(CChooseColorComboDlg&) override { Stop(); }

    void accept() override;

protected:
    static constexpr const char* kSection = "General";

    // A row "label field arrows"; key empty: not stored. A user's change
    // calls OnFieldEdited.
    CEditInt* AddField(int id, const char* key, const QString& label, int value, int minimum, int maximum);
    CEditDouble* AddDoubleField(int id, const char* key, const QString& label, double value, double minimum,
                                double maximum);
    QCheckBox* AddCheck(int id, const char* key, const QString& text, bool value);
    CChooseColorComboDlg* AddChooser(int id, const QString& label, const char* kindKey, const char* colorKey,
                                     int defaultChoice);
    QPushButton* AddPushButton(int id, const QString& text);
    // The common buttons; withAuto adds the automatic-preview check (its id).
    void AddCommonButtons(int autoId = kAutoPreview);
    QGridLayout* Grid() const { return m_grid; }
    int NextRow() const;

    virtual void OnFieldEdited(int) { SchedulePreview(); }
    // False keeps the dialog open (the custom filter's divisor 0).
    virtual bool CanAccept() { return true; }
    // Stores what the bound fields and checks do not.
    virtual void SaveExtra() {}
    // Every bound value and SaveExtra.
    void SaveSettings();
    virtual std::unique_ptr<CPreviewParams> MakeParams() const = 0;

    QCheckBox* GetAutoPreviewCheck() const override { return m_autoCheck; }
    const CIniFile* GetIniFile() const override { return m_hasFile ? &m_ini : nullptr; }
    bool GetAutoPreviewDefault() const override { return m_autoDefault; }
    const CPreviewParams& PreviewParams() const override;

    static uint32_t EngineColor(const CChooseColorComboDlg* chooser);

    bool m_autoDefault = true;

private:
    struct BoundCheck {
        QCheckBox* box;
        const char* key;
    };
    CIniFile m_ini;
    bool m_hasFile;
    QGridLayout* m_grid;
    QHBoxLayout* m_buttonRow;
    QCheckBox* m_autoCheck = nullptr;
    std::vector<CEditInt*> m_fields;
    std::vector<CEditDouble*> m_doubles;
    std::vector<BoundCheck> m_checks;
    std::vector<CChooseColorComboDlg*> m_choosers;
    mutable std::unique_ptr<CPreviewParams> m_params;
};
