/*
 * Opens the option dialogs of the image effects and reports whether the user accepted them. One
 * object serves both dialog interfaces: separate methods cover effects with their own arguments,
 * and Run picks a dialog by command id. Dialogs with a preview work on the caller's command,
 * whereas RunShift has none and returns its values through a reference. InstallEffectDialogs ties
 * it together by handing over the single instance and registering the arrow panels as command
 * factories.
 */
#include "effects/ui/CEffectDialogs.h"

#include <QApplication>

#include "controls/CAnyValueDlg.h"
#include "core/CIniFile.h"
#include "core/CanvasLimits.h"
#include "effects/ui/CImageEffectDecorationDlgs.h"
#include "effects/ui/CImageEffectFilterDlgs.h"
#include "effects/ui/CImageEffectGeometryDlgs.h"
#include "effects/ui/CImageEffectSubstituteBatchDlgs.h"
#include "effects/ui/CImageEffectSubstituteDlgs.h"
#include "palette/ui/CColorEffectDialogs.h"
#include "undo/CUndoRedoCommand.h"
#include "undo/ui/CValueSliderDlg.h"
#include "view/ViewImageCommands.h"

namespace {

// The dialogs take their parent last, but a deduced pack has to end the parameter list here, so
// the order changes on the way: RunScaling passes (command, parent, size) and the dialog is built
// from (&command, size, parent).
template <class Dialog, class... Args>
bool RunDialog(CPreviewCommand& command, QWidget* parent, Args... args) {
    Dialog dialog(&command, args..., parent);
    return dialog.DoModal() == QDialog::Accepted;
}

// The flag is captured by value because the factory is called long after this function has
// returned. The panel does its work while it is open, and the null result leaves the caller no
// command to run.
ImageEffectFactory ArrowPanel(bool shift) {
    return [shift](IUndoRedoView& view) -> std::unique_ptr<CUndoRedoCommand> {
        CImageEffectDotRotateDlg panel(view, shift, QApplication::activeWindow());
        panel.DoModal();
        return nullptr;
    };
}

}  // namespace

// Null when no window of the application is active; the dialog then opens without a parent.
QWidget* CEffectDialogs::Parent() { return QApplication::activeWindow(); }

bool CEffectDialogs::RunLightness(CPreviewCommand& command) {
    // Declared before the dialog, which receives its address, so that it is destroyed after it.
    const CIniFile ini("Dialog\\Image\\Effect\\Color\\Lightness.ini");
    CTwoValueSliderDlg dialog(&command, "明るさ・コントラスト補正", "明るさ(&L) : ", {}, -255, 255,
                              "コントラスト(&C) :", &ini, false, Parent());
    dialog.valueMemory = true;
    return dialog.DoModal() == QDialog::Accepted;
}

bool CEffectDialogs::RunIndexOffset(CPreviewCommand& command) {
    return RunDialog<CImageEffectIndexOffsetDlg>(command, Parent());
}

bool CEffectDialogs::RunShift(bool rotate, CPoint& movement) {
    CIniFile ini(rotate ? "Dialog\\Image\\Effect\\DotRotate.ini" : "Dialog\\Image\\Effect\\DotShift.ini");
    // A rotation may go as far as the canvas limits, a shift only 256 dots either way. With limits
    // of 2000 x 1000, rotating accepts -2000 to 2000 for X and -1000 to 1000 for Y.
    const CSize limits = rotate ? GetCanvasLimits().Size() : CSize(256, 256);
    CAnyValueDlg dialog(rotate ? "ドットローテート" : "ドットシフト", "General", &ini, {}, Parent());
    dialog.AddValue("X方向(&X) :", "ドット", -limits.cx, limits.cx, 0);
    dialog.AddValue("Y方向(&Y) :", "ドット", -limits.cy, limits.cy, 0);
    // On cancel movement keeps its old contents, so the caller must test the result before using
    // it.
    if (dialog.exec() != QDialog::Accepted) return false;
    // The indexes follow the order of the AddValue calls: 0 is X, 1 is Y.
    movement = CPoint(dialog.GetValue(0), dialog.GetValue(1));
    return true;
}

bool CEffectDialogs::RunRotate(CPreviewCommand& command) { return RunDialog<CImageEffectRotateDlg>(command, Parent()); }

bool CEffectDialogs::RunRotateCont(CPreviewCommand& command) {
    return RunDialog<CImageEffectRotateContDlg>(command, Parent());
}

bool CEffectDialogs::RunScaling(CPreviewCommand& command, CSize size) {
    return RunDialog<CImageEffectScalingDlg>(command, Parent(), size);
}

// An unknown id and a cancelled dialog both give false, so the caller cannot tell them apart.
bool CEffectDialogs::Run(int id, CPreviewCommand& command) {
    QWidget* parent = Parent();
    switch (id) {
    case 33258: return RunDialog<CImageEffectCustomFilterDlg>(command, parent);
    case 33242: return RunDialog<CImageEffectMosaicDlg>(command, parent);
    case 33664: return RunDialog<CImageEffectRectButtonDlg>(command, parent);
    case 33662: return RunDialog<CImageEffectAntialiasDlg>(command, parent);
    case 33742: return RunDialog<CImageEffectDotEdgeDlg>(command, parent);
    case 33660: return RunDialog<CImageEffectEdgeDlg>(command, parent);
    case 33661: return RunDialog<CImageEffectShadowDlg>(command, parent);
    case 33663: return RunDialog<CImageEffectCutoutDlg>(command, parent);
    case 33243: return RunDialog<CImageEffectSubstituteOneToOneDlg>(command, parent);
    case 33244: return RunDialog<CImageEffectSubstituteManyToOneDlg>(command, parent);
    case 33468: return RunDialog<CImageEffectSubstitutePaletteToOneDlg>(command, parent);
    case 33393: return RunDialog<CImageEffectSubstituteManyToManyDlg>(command, parent);
    case 33773: return RunDialog<CImageEffectSubstituteManyToManyImageDlg>(command, parent);
    case 33786: return RunDialog<CImageEffectSubstituteTwoToTwoMultiDlg>(command, parent);
    default: return false;
    }
}

void InstallEffectDialogs() {
    // Static because its address is handed out below and must stay valid after this function
    // returns.
    static CEffectDialogs dialogs;
    SetEffectDialogs(&dialogs);
    SetFilterEffectDialogs(&dialogs);
    InstallColorEffectDialogs();
    RegisterImageEffectCommand(33457, ArrowPanel(false));
    RegisterImageEffectCommand(33463, ArrowPanel(true));
}
