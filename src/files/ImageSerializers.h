#pragma once
// Filling the main frame's two registries in the fixed registration order:
// image formats (native, PNG, GIF, BMP, Aseprite, MAG, DPX, PCX, JPEG, WebP,
// ICO, plug-ins) and palette formats (PAL, TXT, CSV, RGBQUAD, ACT). A format
// joins at its place in that order once it exists.
class CSerializerList;
class IAlphaChannelQuestion;

// What the formats ask of the user-interface side; null members mean "do
// not ask" (the remembered answers are used).
struct CSerializerServices {
    IAlphaChannelQuestion* alphaChannelQuestion = nullptr;
};

void RegisterImageSerializers(CSerializerList& list, const CSerializerServices& services);
void RegisterPaletteSerializers(CSerializerList& list);
