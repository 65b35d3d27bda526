#pragma once
// The colour pickers from an open image and from a palette, as the choosers
// and the effect dialogs below the application reach them. The main frame
// installs them; without an installation (or without an open view) nothing
// is offered.
#include <functional>

#include "core/CColor.h"

class QWidget;

struct PickedColor {
    CRgb color{255, 255, 255};
    int index = -1;
};

struct ColorPickRequest {
    bool showFullValues = false;
    bool showViewChoice = true;
    // Palette picker: a drag over the cells hands every cell of the range.
    bool rangePicking = false;
    // Continuous mode: every pick comes here and the picker stays open.
    std::function<void(const PickedColor&)> onPick;
};

class IColorPickers {
public:
    virtual ~IColorPickers() = default;
    virtual bool IsAvailable() const = 0;
    // True with a colour when the picker closed with one.
    virtual bool PickFromImage(QWidget* parent, const ColorPickRequest& request, PickedColor& picked) = 0;
    virtual bool PickFromPalette(QWidget* parent, const ColorPickRequest& request, PickedColor& picked) = 0;
};

void SetColorPickers(IColorPickers* pickers);
IColorPickers* GetColorPickers();
// Installed and a view is open.
bool ColorPickersAvailable();
// Runs the image or the palette picker; false without pickers or without a colour.
bool PickColor(QWidget* parent, bool fromImage, const ColorPickRequest& request, PickedColor& picked);
