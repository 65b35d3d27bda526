#pragma once
// Modal dialogs asking one to three integers, each row a label, a numeric
// field with arrows, a unit, a slider and for trackbars three quick-value
// buttons; with a preview command the effect shows while the dialog is open
// and Cancel takes it back.
#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/CColorScrollBar.h"

class CButtonFlat;
class CEditInt;
class CIniFile;
class CPreviewCommand;
class CUpDown;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;

class CValueSliderDlg : public QDialog, public CColorScrollBarEvent {
    Q_OBJECT
public:
    enum SliderKind : uint8_t { kNoSlider, kTrackbar, kHueBar, kGreyBar };
    static constexpr int kPreviewDelayMs = 300;

    struct VALUE_DATA {
        QString label, unit;  // empty: none shown
        int value = 0, minimum = 0, maximum = 0;
        uint8_t kind = kTrackbar;
        CEditInt* edit = nullptr;
        CUpDown* upDown = nullptr;
        QSlider* trackbar = nullptr;
        CColorScrollBar* bar = nullptr;
        CButtonFlat* minimumButton = nullptr;
        CButtonFlat* zeroButton = nullptr;
        CButtonFlat* maximumButton = nullptr;
    };

    // withRelease: the dialog offers the release-preview button.
    CValueSliderDlg(CPreviewCommand* command, const QString& caption, const QString& label, const QString& unit,
                    int value, int minimum, int maximum, uint8_t kind, const CIniFile* settings,
                    bool placeBesideParent = false, bool withRelease = true, QWidget* parent = nullptr);
    ~CValueSliderDlg() override;

    void AddRow(const QString& label, const QString& unit, int value, int minimum, int maximum, uint8_t kind);
    int GetValue(int row) const;
    int DoModal() { return exec(); }

    // Set by the caller before the dialog opens; the dialog then offers the
    // value-memory box when it has one.
    bool valueMemory = false;

    int RowCount() const { return int(m_rows.size()); }
    const VALUE_DATA& Row(int row) const { return *m_rows[size_t(row)]; }
    QCheckBox* AutoPreviewCheck() const { return m_autoCheck; }
    QCheckBox* ValueMemoryCheck() const { return m_memoryCheck; }
    QPushButton* PreviewButton() const { return m_previewButton; }
    QPushButton* ReleaseButton() const { return m_releaseButton; }
    bool IsPreviewPending() const { return m_timer.isActive(); }
    // The preview the timer runs; tests fire it directly.
    void OnPreviewTimer();

    void OnScrollChange(int index) override;
    void accept() override;
    void reject() override;

protected:
    void setVisible(bool visible) override;
    bool m_hasMemoryCheck = false;

private:
    void InitDialog();
    void InitRow(int index, bool useFile);
    void SetRowValue(int index, int value);
    void SchedulePreview();
    void RunPreview();
    void SaveSettings();

    CPreviewCommand* m_command;
    const CIniFile* m_settings;
    bool m_autoPreview = true;
    bool m_placeBesideParent;
    bool m_initialized = false;
    std::vector<std::unique_ptr<VALUE_DATA>> m_rows;
    QGridLayout* m_grid;
    QCheckBox* m_autoCheck;
    QCheckBox* m_memoryCheck;
    QPushButton* m_previewButton;
    QPushButton* m_releaseButton;
    QTimer m_timer;
};

// Offsets: a first row 0 from minimum to maximum, a second -255..255.
class CTwoValueSliderDlg : public CValueSliderDlg {
public:
    CTwoValueSliderDlg(CPreviewCommand* command, const QString& caption, const QString& label1, const QString& unit1,
                       int minimum1, int maximum1, const QString& label2, const CIniFile* settings,
                       bool placeBesideParent = false, QWidget* parent = nullptr);
};

class CThreeValueSliderDlg : public CTwoValueSliderDlg {
public:
    CThreeValueSliderDlg(CPreviewCommand* command, const QString& caption, const QString& label1, const QString& unit1,
                         int minimum1, int maximum1, const QString& label2, const QString& label3,
                         const CIniFile* settings, bool placeBesideParent = false, QWidget* parent = nullptr);
};

// The pen-width popup: one trackbar 1..100 under the pointer; one drag or
// one key step sets the width and closes it.
class CPenSizeSliderDlg : public QDialog {
public:
    CPenSizeSliderDlg(int penSize, std::function<void(int)> setPenSize, QWidget* parent = nullptr);
    int DoModal() { return exec(); }
    QSlider* Trackbar() const { return m_slider; }

private:
    QSlider* m_slider;
    QLabel* m_value;
    std::function<void(int)> m_setPenSize;
};
