/*
 * Supplies the dialog through which the view's image commands ask for a number of colours, 1 to
 * 256; a cancelled dialog gives no value.
 */
#include "app/ImageCommandDialogs.h"

#include <QApplication>

#include "controls/CAnyValueDlg.h"
#include "view/ViewImageCommands.h"

namespace {

class CImageCommandDialogs : public IImageCommandDialogs {
public:
    std::optional<int> AskColorCount(int initial) override {
        CAnyValueDlg dialog("色数入力", {}, nullptr, {}, QApplication::activeWindow());
        dialog.AddValue("色数(&C)", "色", 1, 256, initial);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.GetValue(0);
    }
};

}  // namespace

void InstallImageCommandDialogs() {
    // Static because only its address is handed over and must stay valid after this function
    // returns.
    static CImageCommandDialogs dialogs;
    SetImageCommandDialogs(&dialogs);
}
