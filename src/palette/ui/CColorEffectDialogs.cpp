#include "palette/ui/CColorEffectDialogs.h"

#include <QApplication>
#include <memory>

#include "core/CIniFile.h"
#include "undo/ui/CValueSliderDlg.h"

namespace {

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

std::unique_ptr<CValueSliderDlg> MakeDialog(IColorEffectDialogs::Kind kind, CPreviewCommand* command,
                                            const CIniFile* ini) {
    QWidget* parent = QApplication::activeWindow();
    switch (kind) {
    case IColorEffectDialogs::kHLSOffset:
        return std::make_unique<CThreeValueSliderDlg>(command, Text("色相・輝度・彩度 補正"), Text("色相(&H) : "),
                                                      Text("度"), -359, 359, Text("輝度(&L) : "),
                                                      Text("彩度(&S) : "), ini, true, parent);
    case IColorEffectDialogs::kRGBOffset:
        return std::make_unique<CThreeValueSliderDlg>(command, Text("RGB 補正"), Text("赤(&R) : "), QString(), -255,
                                                      255, Text("緑(&G) : "), Text("青(&B) : "), ini, true, parent);
    case IColorEffectDialogs::kSimple:
        return std::make_unique<CValueSliderDlg>(command, Text("単色効果"), Text("色相(&H) : "), Text("度"), 0, 0,
                                                 359, CValueSliderDlg::kHueBar, ini, true, true, parent);
    case IColorEffectDialogs::kLightness:
        return std::make_unique<CTwoValueSliderDlg>(command, Text("明るさ・コントラスト補正"), Text("明るさ(&L) : "),
                                                    QString(), -255, 255, Text("コントラスト(&C) :"), ini, true,
                                                    parent);
    }
    return nullptr;
}

const char* SettingsFile(IColorEffectDialogs::Kind kind) {
    switch (kind) {
    case IColorEffectDialogs::kHLSOffset: return "Dialog\\Palette\\ColorEffect\\HLSOffset.ini";
    case IColorEffectDialogs::kRGBOffset: return "Dialog\\Palette\\ColorEffect\\RGBOffset.ini";
    case IColorEffectDialogs::kSimple: return "Dialog\\Palette\\ColorEffect\\Simple.ini";
    case IColorEffectDialogs::kLightness: return "Dialog\\Palette\\ColorEffect\\Lightness.ini";
    }
    return "";
}

}  // namespace

bool CColorEffectDialogs::Run(Kind kind, CUndoRedoColorEffect& effect) {
    const CIniFile ini(SettingsFile(kind));
    std::unique_ptr<CValueSliderDlg> dialog = MakeDialog(kind, &effect, &ini);
    return dialog && dialog->DoModal() == QDialog::Accepted;
}

void InstallColorEffectDialogs() {
    static CColorEffectDialogs dialogs;
    if (!GetColorEffectDialogs()) SetColorEffectDialogs(&dialogs);
}
