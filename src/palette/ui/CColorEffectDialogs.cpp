/*
 * Opens the slider dialog that fits a colour effect and reports whether it was accepted. Run
 * chooses the settings file, builds the dialog around the caller's preview command and shows it
 * modally. The image flag decides the settings folder, the placement beside the active window and
 * whether the values can be kept.
 */
#include "palette/ui/CColorEffectDialogs.h"

#include <QApplication>
#include <memory>
#include <string>

#include "core/CIniFile.h"
#include "undo/ui/CValueSliderDlg.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

std::unique_ptr<CValueSliderDlg> MakeDialog(IColorEffectDialogs::Kind kind, CPreviewCommand* command,
                                            const CIniFile* ini, bool beside) {
    QWidget* parent = QApplication::activeWindow();
    switch (kind) {
    case IColorEffectDialogs::kHLSOffset:
        // The hue is an offset in degrees, so it runs almost a full turn either way.
        return std::make_unique<CThreeValueSliderDlg>(command, Text("色相・輝度・彩度 補正"), Text("色相(&H) : "),
                                                      Text("度"), -359, 359, Text("輝度(&L) : "), Text("彩度(&S) : "),
                                                      ini, beside, parent);
    case IColorEffectDialogs::kRGBOffset:
        return std::make_unique<CThreeValueSliderDlg>(command, Text("RGB 補正"), Text("赤(&R) : "), QString(), -255,
                                                      255, Text("緑(&G) : "), Text("青(&B) : "), ini, beside, parent);
    case IColorEffectDialogs::kSimple:
        return std::make_unique<CValueSliderDlg>(command, Text("単色効果"), Text("色相(&H) : "), Text("度"), 0, 0, 359,
                                                 CValueSliderDlg::kHueBar, ini, beside, true, parent);
    case IColorEffectDialogs::kLightness:
        return std::make_unique<CTwoValueSliderDlg>(command, Text("明るさ・コントラスト補正"), Text("明るさ(&L) : "),
                                                    QString(), -255, 255, Text("コントラスト(&C) :"), ini, beside,
                                                    parent);
    }
    // Reached only for a kind outside the four cases; Run turns the null into false.
    return nullptr;
}

// Image and palette effects have separate folders, so their values do not mix: kSimple gives
// "Dialog\Image\Effect\Color\Simple.ini" for an image and "Dialog\Palette\ColorEffect\Simple.ini"
// for a palette.
std::string SettingsFile(IColorEffectDialogs::Kind kind, bool image) {
    const std::string folder = image ? "Dialog\\Image\\Effect\\Color\\" : "Dialog\\Palette\\ColorEffect\\";
    switch (kind) {
    case IColorEffectDialogs::kHLSOffset: return folder + "HLSOffset.ini";
    case IColorEffectDialogs::kRGBOffset: return folder + "RGBOffset.ini";
    case IColorEffectDialogs::kSimple: return folder + "Simple.ini";
    case IColorEffectDialogs::kLightness: return folder + "Lightness.ini";
    }
    return {};
}

}  // namespace

bool CColorEffectDialogs::Run(Kind kind, CPreviewCommand& command, bool image) {
    // Declared before the dialog, which gets a pointer to it, so that it is destroyed after the
    // dialog.
    const CIniFile ini(SettingsFile(kind, image));
    std::unique_ptr<CValueSliderDlg> dialog = MakeDialog(kind, &command, &ini, !image);
    if (!dialog) return false;
    // The image dialogs offer to keep their values.
    dialog->valueMemory = image && kind != kSimple;
    return dialog->DoModal() == QDialog::Accepted;
}

void InstallColorEffectDialogs() {
    // Being static, the object lives until the program ends, so the installed pointer stays valid.
    static CColorEffectDialogs dialogs;
    // A dialog provider that is already installed is kept, not replaced.
    if (!GetColorEffectDialogs()) SetColorEffectDialogs(&dialogs);
}
