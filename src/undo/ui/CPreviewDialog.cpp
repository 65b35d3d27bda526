/*
 * Runs the delayed preview of an effect dialog. Each SchedulePreview restarts one single-shot
 * timer, so a burst of changes ends in a single Refresh. OK refreshes once more and leaves the
 * result standing, while Cancel goes through Stop to take the preview back.
 */
#include "undo/ui/CPreviewDialog.h"

#include <QCheckBox>

#include "core/CIniFile.h"

namespace {

const char kSection[] = "General";

}  // namespace

CPreviewDialog::CPreviewDialog(CPreviewCommand* command, QWidget* parent) : QDialog(parent), m_command(command) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CPreviewDialog::OnPreviewTimer);
}

const CPreviewParams& CPreviewDialog::PreviewParams() const {
    static const CPreviewParams none;
    return none;
}

// Relies on virtual methods, which in the base constructor would still give the null defaults.
void CPreviewDialog::InitPreview() {
    QCheckBox* box = GetAutoPreviewCheck();
    if (!box) return;
    const CIniFile* ini = GetIniFile();
    box->setChecked(ini ? ini->GetBool(kSection, "AutoPreview", GetAutoPreviewDefault()) : GetAutoPreviewDefault());
}

bool CPreviewDialog::IsAutoPreviewOn() const {
    const QCheckBox* box = GetAutoPreviewCheck();
    return box && box->isChecked();
}

void CPreviewDialog::SchedulePreview(bool quick) {
    if (IsAutoPreviewOn()) m_timer.start(quick ? kQuickDelayMs : kDelayMs);
}

void CPreviewDialog::OnPreviewTimer() {
    // A preview scheduled before the box was unticked is dropped.
    if (!IsAutoPreviewOn()) {
        m_timer.stop();
        return;
    }
    // While hidden the preview waits for the next tick after showing again.
    if (!isVisible()) {
        // Reuses the last delay, 10 or 300 ms.
        m_timer.start(m_timer.interval());
        return;
    }
    m_timer.stop();
    Refresh();
}

void CPreviewDialog::Stop() {
    m_timer.stop();
    StopPreview(m_command);
}

void CPreviewDialog::accept() {
    // Stopped first, so no waiting preview follows the final one. Refresh runs even with the box
    // unticked.
    m_timer.stop();
    Refresh();
    SaveAutoPreview();
    QDialog::accept();
}

void CPreviewDialog::SaveAutoPreview() const {
    if (const QCheckBox* box = GetAutoPreviewCheck())
        if (const CIniFile* ini = GetIniFile()) ini->WriteBool(kSection, "AutoPreview", box->isChecked());
}

void CPreviewDialog::reject() {
    Stop();
    QDialog::reject();
}
