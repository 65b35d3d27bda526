/*
 * Runs the modal dialogs of the view's display commands over one shared parent. AskPercent and
 * EditOnionPages hand a result back to the caller, while the other two just run their dialog.
 */
#include "app/CViewDisplayDialogs.h"

#include "app/CConfigDlg.h"
#include "app/CGridEditUnitConfigDlg.h"
#include "engine/ui/COnionskinPageCustomDlg.h"
#include "platform/Host.h"
#include "undo/ui/CValueSliderDlg.h"
#include "view/CRuvo2ViewManager.h"

std::optional<int> CViewDisplayDialogs::AskPercent(const std::string& title, const std::string& label, int value) {
    CValueSliderDlg dialog(nullptr, QString::fromStdString(title), QString::fromStdString(label), "％", value, 0, 100,
                           CValueSliderDlg::kTrackbar, nullptr, false, false, m_parent);
    // Cancelling gives no value rather than 0, because 0 is itself a valid percentage.
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return dialog.GetValue(0);
}

bool CViewDisplayDialogs::EditOnionPages(OnionskinSettings& settings) {
    COnionskinPageCustomDlg dialog(settings, m_parent);
    if (dialog.DoModal() != IDOK) return false;
    // Written only after OK, so cancelling leaves the caller's settings unchanged.
    settings = dialog.GetSettings();
    return true;
}

void CViewDisplayDialogs::OpenSettingsPage(int page) { CConfigDlg(page, m_parent).exec(); }

void CViewDisplayDialogs::EditGridPresets() { CGridEditUnitConfigDlg(GetViewManager(), m_parent).exec(); }
