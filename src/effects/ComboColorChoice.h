#pragma once
// The colour a choice of the effect dialogs' embedded colour setting gives on
// a document: black, white, the drawing colour, the background colour, or
// the colour specified before, always fitted to the document, and the text
// that shows it.
#include <string>

#include "effects/FitColorToDocument.h"

class CColorPrecision;
class CPaletteEditor;

enum ComboColorChoice : int { kComboBlack, kComboWhite, kComboDraw, kComboBack, kComboSpecified, kComboChoiceCount };

// What the setting reads of the document; the active view's when there is one.
struct ComboColorDocument {
    int bitsPerPixel = 24;
    const CColorPrecision* precision = nullptr;  // none: full 8-bit levels
    const uint8_t* palette = nullptr;            // colorCount entries of blue, green, red
    int colorCount = 0;
    const CPaletteEditor* editor = nullptr;  // none: the drawing colour white, the background black
    bool IsIndexed() const { return bitsPerPixel <= 8; }
};
ComboColorDocument ActiveComboColorDocument();

// The record for the choice (an unknown choice keeps it as specified).
void ApplyComboColorChoice(int choice, EffectColorRecord& record, const ComboColorDocument& document);
// The two templates of a colour text: the levels ("%r", "%g", "%b") and,
// for indexed documents, the index ("%i") after them.
struct ColorTextTemplates {
    const char* levels;
    const char* index;
};
inline constexpr ColorTextTemplates kComboColorTexts{"R: %r G: %g B: %b", "\n色番号: %i"};
inline constexpr ColorTextTemplates kColorListRowTexts{"R:%r G:%g B:%b\n", "色番号: %i"};
inline constexpr ColorTextTemplates kColorRuleTexts{"R: %r\nG: %g\nB: %b\n", "I: %i"};
// The colour at the document's levels and, for indexed documents, its
// index; both in hexadecimal while the palette panel shows values so.
std::string FormatComboColorText(const EffectColorRecord& record, const ComboColorDocument& document,
                                 const ColorTextTemplates& templates = kComboColorTexts);
// The record as stored: 0xIIRRGGBB, the index in the top byte.
uint32_t PackComboColor(const EffectColorRecord& record);
EffectColorRecord UnpackComboColor(uint32_t value);
