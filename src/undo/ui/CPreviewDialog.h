#pragma once
// Base of the effect dialogs with a live preview: the automatic-preview box
// and its setting, a preview timer, and the command driven through its
// preview interface. Derived dialogs call SchedulePreview after every change
// and hand their settings over in PreviewParams.
#include <QDialog>
#include <QTimer>

#include "undo/CPreviewCommand.h"

class CIniFile;
class QCheckBox;

class CPreviewDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kQuickDelayMs = 10;
    static constexpr int kDelayMs = 300;

    explicit CPreviewDialog(CPreviewCommand* command, QWidget* parent = nullptr);

    void SchedulePreview(bool quick = false);
    bool IsAutoPreviewOn() const;
    bool IsPreviewPending() const { return m_timer.isActive(); }
    int PendingDelay() const { return m_timer.interval(); }
    // The timer's work; runs only while the dialog is visible.
    void OnPreviewTimer();
    bool Refresh() { return RefreshPreview(m_command, PreviewParams()); }
    // Takes the preview back; one already scheduled does not land after it.
    void Stop();

    void accept() override;
    void reject() override;

protected:
    virtual QCheckBox* GetAutoPreviewCheck() const { return nullptr; }
    virtual const CIniFile* GetIniFile() const { return nullptr; }
    virtual bool GetAutoPreviewDefault() const { return false; }
    virtual const CPreviewParams& PreviewParams() const;
    // Call at the end of the derived dialog's set-up.
    void InitPreview();
    // Stores the automatic-preview box, as OK does.
    void SaveAutoPreview() const;

    CPreviewCommand* m_command;

private:
    QTimer m_timer;
};
