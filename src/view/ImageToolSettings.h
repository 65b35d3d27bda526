#pragma once
// The settings every tool of the editing view shares ("ImageTool\ImageTool.ini",
// section "General"), read at start-up and written at shut-down. The second
// group is only read here; the configuration dialog writes it.
#include <cstdint>

#include "platform/Geometry.h"

struct ImageToolSettings {
    // Read and written.
    bool lineAlign = false;            // "LineAlign"
    bool drawInsideRect = false;       // "DrawInsideRect"
    bool fromCenter = false;           // "FromCenter"
    bool square = false;               // "Square"
    CSize editUnit{16, 16};            // "EditUnitCX", "EditUnitCY"
    bool useEditUnit = false;          // "UseEditUnit"
    CSize editUnit2{8, 8};             // "EditUnit2CX", "EditUnit2CY"
    bool useEditUnit2 = false;         // "UseEditUnit2"
    bool scrollWithoutCapture = true;  // "ScrollWOCap"
    uint8_t dragLength = 13;           // "DragLen", client pixels
    uint8_t dragLengthForSelect = 13;  // "DragLenForSel"
    // Read only.
    bool editUnitEveryTool = false;      // "EditUnitEveryTool"
    bool pickFromVisibleLayers = true;   // "PickFromVL"
    bool changeEditLayerOnPick = false;  // "ChangeELOnPick"
    bool noDrawToHiddenLayer = true;     // "NoDrawToHL"
    bool noDrawToCoveredPixels = false;  // "NoDrawToCL"
    bool autoCancelSelection = false;    // "AutoCancelSel"
    uint8_t middleClickMode = 0;  // "MClickMode": 0 scroll, 1 pick edit layer, 2 pick visible, 3 as 2 + edit layer
    uint8_t wheelMode = 2;        // "WheelMode": 0 nothing, 1 zoom, 2 scroll, 3 pen size
    uint8_t ctrlWheelMode = 1;    // "CtrlWheelMode"
};

// The one shared copy.
ImageToolSettings& GetImageToolSettings();

// Reads (save false) or writes (save true) the shared settings and every
// tool class's own file. An edit unit read as 0 or less becomes 1, since it
// divides.
void ExchangeImageToolSettings(bool save);
// A tool class of a folder above the view adds its own file's exchange; it
// runs after the view's tools, in the order of registration, once however
// often it is registered.
using ToolSettingsExchange = void (*)(bool save);
void RegisterImageToolSettings(ToolSettingsExchange exchange);

// Whether a right-button colour pick reads the edit layer.
bool IsPickFromEditLayer();
// Whether a middle-button pick reads the edit layer ("MClickMode").
bool IsMiddlePickFromEditLayer();
