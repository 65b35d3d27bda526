/*
 * Runs the modal colour dialogs for code that knows only the IColorPickers interface. A request's
 * options go into the dialog before it opens, each pick made meanwhile is reported through the
 * request's callback, and the final colour and index are handed back only on acceptance.
 */
#include "app/AppColorPickers.h"

#include "app/CChooseColorFromImageDlg.h"
#include "app/CChooseColorFromPaletteDlg.h"
#include "controls/ColorPickers.h"
#include "view/CRuvo2ViewManager.h"

namespace {

class AppColorPickers : public IColorPickers {
public:
    bool IsAvailable() const override {
        const CRuvo2ViewManager* manager = GetViewManager();
        // With no view open there is no picture to pick from, so callers should ask this first.
        return manager && manager->GetViewCount() > 0;
    }

    bool PickFromImage(QWidget* parent, const ColorPickRequest& request, PickedColor& picked) override {
        // The dialog's pane reads each view's picture with the previews set
        // aside (CRuvo2ImageWnd), so a pick's colour change runs with them back.
        CChooseColorFromImageDlg dialog(request.showFullValues, parent);
        dialog.m_showViewChoice = request.showViewChoice;
        // The callback keeps a reference to the request, which stays valid because DoModal returns
        // only after the dialog has closed.
        if (request.onPick)
            dialog.SetCallback([&request](CChooseColorFromImageDlg& d) {
                request.onPick({d.GetColor(), d.GetIndex()});
            });
        // On cancel the caller's colour is left as it was, but picks already reported through
        // onPick are not taken back.
        if (dialog.DoModal() != QDialog::Accepted) return false;
        picked = {dialog.GetColor(), dialog.GetIndex()};
        return true;
    }

    bool PickFromPalette(QWidget* parent, const ColorPickRequest& request, PickedColor& picked) override {
        CChooseColorFromPaletteDlg dialog(request.showFullValues, parent);
        dialog.m_showViewChoice = request.showViewChoice;
        dialog.m_rangePicking = request.rangePicking;
        if (request.onPick)
            dialog.SetCallback([&request](CChooseColorFromPaletteDlg& d) {
                request.onPick({d.GetColor(), d.GetIndex()});
            });
        if (dialog.DoModal() != QDialog::Accepted) return false;
        picked = {dialog.GetColor(), dialog.GetIndex()};
        return true;
    }
};

}  // namespace

// The object is static because SetColorPickers receives its bare address.
void InstallAppColorPickers() {
    static AppColorPickers pickers;
    SetColorPickers(&pickers);
}
