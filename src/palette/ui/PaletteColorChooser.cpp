/*
 * Supplies a colour chooser built on Qt's colour dialog and registers it once; the bytes are in
 * blue, green, red order.
 */
#include "palette/ui/PaletteColorChooser.h"

#include <QApplication>
#include <QColorDialog>

#include "palette/CPaletteTool.h"

namespace {
class QtColorChooser : public IPaletteColorChooser {
public:
    bool ChooseColor(uint8_t* bgr) override {
        const QColor chosen = QColorDialog::getColor(QColor(bgr[2], bgr[1], bgr[0]), QApplication::activeWindow());
        // Cancelling gives an invalid colour; bgr stays unchanged.
        if (!chosen.isValid()) return false;
        bgr[0] = uint8_t(chosen.blue());
        bgr[1] = uint8_t(chosen.green());
        bgr[2] = uint8_t(chosen.red());
        return true;
    }
};
}  // namespace

void InstallPaletteColorDialog() {
    // Static, because the registered pointer outlives this call.
    static QtColorChooser chooser;
    if (!GetPaletteColorChooser()) SetPaletteColorChooser(&chooser);
}
