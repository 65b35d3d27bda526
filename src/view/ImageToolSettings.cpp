/*
 * Moves the shared tool settings between memory and their ini file, then has each tool class do
 * the same with its own file. One flag sets the direction for the whole run, and the exchanges
 * added through RegisterImageToolSettings come last. The pick functions at the end combine these
 * settings with the mouse keys held at the moment of the call.
 */
#include "view/ImageToolSettings.h"

#include <algorithm>
#include <vector>

#include "core/CIniFile.h"
#include "view/CImageToolDraw.h"
#include "view/CImageToolDrawBezier.h"
#include "view/CImageToolDrawBlur.h"
#include "view/CImageToolDrawFreeCurve.h"
#include "view/CImageToolDrawLine.h"
#include "view/CImageToolDrawPolygon.h"
#include "view/CImageToolDrawRectangle.h"
#include "view/CImageToolDrawSpray.h"
#include "view/CImageToolMove.h"
#include "view/CImageToolPalm.h"
#include "view/CImageToolRoupe.h"
#include "view/CImageToolSelectColor.h"
#include "view/CImageToolSelectFreeCurve.h"
#include "view/CImageToolSelectPolygon.h"
#include "view/CImageToolSelectRectangle.h"
#include "view/CImageToolSelectText.h"
#include "view/CImageToolStamp.h"
#include "view/MouseKeys.h"

ImageToolSettings& GetImageToolSettings() {
    static ImageToolSettings settings;
    return settings;
}

namespace {

// Both directions end with the clamp, so a read of 0 and 8 gives an edit unit of 1 by 8. On a save
// the values go out as they are, and the copy in memory is clamped afterwards.
void ExchangeSize(const CIniFile& ini, bool save, const char* keyX, const char* keyY, CSize& size) {
    int cx = size.cx, cy = size.cy;
    ini.ExchangeInt(save, {}, keyX, cx);
    ini.ExchangeInt(save, {}, keyY, cy);
    size = CSize(std::max(1, cx), std::max(1, cy));
}

std::vector<ToolSettingsExchange>& RegisteredExchanges() {
    // A function-local static exists from its first use, so a registration works even while the
    // globals of other source files are still being built.
    static std::vector<ToolSettingsExchange> exchanges;
    return exchanges;
}

void ReadOnlyKeys(const CIniFile& ini, ImageToolSettings& s) {
    // This loads the table in force at this moment; one installed later is not loaded from here.
    MouseKeys().Load();
    ini.ExchangeBool(false, {}, "EditUnitEveryTool", s.editUnitEveryTool);
    ini.ExchangeBool(false, {}, "PickFromVL", s.pickFromVisibleLayers);
    ini.ExchangeBool(false, {}, "ChangeELOnPick", s.changeEditLayerOnPick);
    ini.ExchangeBool(false, {}, "NoDrawToHL", s.noDrawToHiddenLayer);
    ini.ExchangeBool(false, {}, "NoDrawToCL", s.noDrawToCoveredPixels);
    ini.ExchangeBool(false, {}, "AutoCancelSel", s.autoCancelSelection);
    // ExchangeInt works on an int, so the byte goes through a local; the cast back keeps the low
    // eight bits.
    int middle = s.middleClickMode;
    ini.ExchangeInt(false, {}, "MClickMode", middle);
    s.middleClickMode = uint8_t(middle);
    ini.ExchangeByte(false, {}, "WheelMode", s.wheelMode);
    ini.ExchangeByte(false, {}, "CtrlWheelMode", s.ctrlWheelMode);
}

}  // namespace

void ExchangeImageToolSettings(bool save) {
    ImageToolSettings& s = GetImageToolSettings();
    const CIniFile ini("ImageTool\\ImageTool.ini");
    ini.ExchangeBool(save, {}, "LineAlign", s.lineAlign);
    ini.ExchangeBool(save, {}, "DrawInsideRect", s.drawInsideRect);
    ini.ExchangeBool(save, {}, "FromCenter", s.fromCenter);
    ini.ExchangeBool(save, {}, "Square", s.square);
    ExchangeSize(ini, save, "EditUnitCX", "EditUnitCY", s.editUnit);
    ini.ExchangeBool(save, {}, "UseEditUnit", s.useEditUnit);
    ExchangeSize(ini, save, "EditUnit2CX", "EditUnit2CY", s.editUnit2);
    ini.ExchangeBool(save, {}, "UseEditUnit2", s.useEditUnit2);
    ini.ExchangeBool(save, {}, "ScrollWOCap", s.scrollWithoutCapture);
    ini.ExchangeByte(save, {}, "DragLen", s.dragLength);
    ini.ExchangeByte(save, {}, "DragLenForSel", s.dragLengthForSelect);
    // A save leaves these keys out, so what the configuration dialog wrote is not replaced by the
    // older copy in memory.
    if (!save) ReadOnlyKeys(ini, s);
    // Each tool class's own file, in the order hand, loupe, move, stamp, the
    // drawing base, the drawing tools, the selection base, the selection
    // tools and the take-in tools.
    CImageToolPalm::ExchangeSettings(save);
    CImageToolRoupe::ExchangeSettings(save);
    CImageToolMove::ExchangeSettings(save);
    CImageToolStamp::ExchangeSettings(save);
    CImageToolDraw::ExchangeDrawSettings(save);
    CImageToolDrawBezier::ExchangeSettings(save);
    CImageToolDrawBlur::ExchangeSettings(save);
    CImageToolDrawCircle::ExchangeSettings(save);
    CImageToolDrawFullCircle::ExchangeSettings(save);
    CImageToolDrawFreeCurve::ExchangeSettings(save);
    CImageToolDrawLine::ExchangeSettings(save);
    CImageToolDrawPolygon::ExchangeSettings(save);
    CImageToolDrawRectangle::ExchangeSettings(save);
    CImageToolDrawFullRectangle::ExchangeSettings(save);
    CImageToolDrawSpray::ExchangeSettings(save);
    CImageToolSelect::ExchangeSelectSettings(save);
    CImageToolSelectRectangle::ExchangeSettings(save);
    CImageToolSelectCircle::ExchangeSettings(save);
    CImageToolSelectPolygon::ExchangeSettings(save);
    CImageToolSelectFreeCurve::ExchangeSettings(save);
    CImageToolSelectAuto::ExchangeSettings(save);
    CImageToolSelectText::ExchangeSettings(save);
    CImageToolSelectColor::ExchangeSettings(save);
    // An exchange must not register another one while it runs, since growing the vector could move
    // its storage under this loop.
    for (ToolSettingsExchange exchange : RegisteredExchanges()) exchange(save);
}

void RegisterImageToolSettings(ToolSettingsExchange exchange) {
    std::vector<ToolSettingsExchange>& exchanges = RegisteredExchanges();
    // Null is ignored, and a duplicate is recognised by its function pointer. An exchange added
    // after the start-up read first runs at the next call.
    if (exchange && std::find(exchanges.begin(), exchanges.end(), exchange) == exchanges.end())
        exchanges.push_back(exchange);
}

bool IsPickFromEditLayer() {
    const bool held = MouseKeys().IsActive(kMouseKeyPickEditLayer);
    // The key reverses the configured source. With pickFromVisibleLayers on, the edit layer is
    // read only while the key is held; with it off, only while it is not.
    return GetImageToolSettings().pickFromVisibleLayers ? held : !held;
}

bool IsMiddlePickFromEditLayer() {
    // Mode 1 reads the edit layer unless the key is held, and modes 2 and 3 only while it is held.
    // Mode 0 and unknown values give false whatever the key.
    switch (GetImageToolSettings().middleClickMode) {
    case 1: return !MouseKeys().IsActive(kMouseKeyPickEditLayer);
    case 2:
    case 3: return MouseKeys().IsActive(kMouseKeyPickEditLayer);
    default: return false;
    }
}
