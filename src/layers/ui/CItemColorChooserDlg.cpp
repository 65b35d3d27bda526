/*
 * Asks for an item colour in a modal chooser and writes it back only when the user accepts.
 */
#include "layers/ui/CItemColorChooserDlg.h"

#include <QApplication>

#include "controls/CChooseColorByScrollBarDlg.h"

bool CItemColorChooserDlg::ChooseItemColor(int32_t& color) {
    QWidget* owner = QApplication::activeWindow();
    CChooseColorByScrollBarDlg dialog(true, nullptr, true, owner ? owner : m_parent);
    const auto byte = [&](int shift) { return uint8_t((uint32_t(color) >> shift) & 0xFF); };
    dialog.SetColor(CRgb{byte(16), byte(8), byte(0)});
    if (dialog.DoModal() != QDialog::Accepted) return false;
    const CRgb chosen = dialog.GetColor();
    // Red takes the lowest byte: red 255, green 128, blue 0 pack to 0x0080FF.
    color = int32_t(uint32_t(chosen.red) | uint32_t(chosen.green) << 8 | uint32_t(chosen.blue) << 16);
    return true;
}
