/*
 * Turns a choice from a dialog's colour setting into a colour record that suits the document, and
 * the record into text or a packed number. ActiveComboColorDocument gathers what the other
 * functions need to know of the document. Its pointers are borrowed from the active view, so the
 * result should be used at once and not kept. Indexed documents work through the record's index,
 * others through its three levels.
 */
#include "effects/ComboColorChoice.h"

#include <algorithm>

#include "core/CColorPrecision.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "engine/CPaletteEditor.h"
#include "palette/FormatColorIndex.h"
#include "undo/IUndoRedoView.h"

namespace {

// Leaves the record's index as it was.
void SetBgr(EffectColorRecord& record, const uint8_t* bgr) {
    record.blue = bgr[0];
    record.green = bgr[1];
    record.red = bgr[2];
}

}  // namespace

ComboColorDocument ActiveComboColorDocument() {
    ComboColorDocument document;
    IUndoRedoView* view = GetActiveUndoRedoView();
    if (!view) return document;
    const CRuvo2Data& data = view->GetData();
    document.bitsPerPixel = data.GetBitDepth();
    document.precision = &data.GetColorPrecision();
    if (const CRuvo2Palette* palette = data.GetCurrentPalette(); palette && data.GetBitDepth() <= 8) {
        document.palette = palette->GetColors();
        // The smaller count wins, so that lookups stay inside the palette's own entries.
        document.colorCount = std::min(data.GetColorCount(), palette->GetColorCount());
    }
    document.editor = view->GetPaletteEditor();
    return document;
}

void ApplyComboColorChoice(int choice, EffectColorRecord& record, const ComboColorDocument& document) {
    static const uint8_t kBlack[3] = {0, 0, 0}, kWhite[3] = {255, 255, 255};
    const bool indexed = document.IsIndexed();
    uint8_t bgr[3] = {0, 0, 0};
    switch (choice) {
    case kComboBlack:
    case kComboWhite: {
        const uint8_t* target = choice == kComboBlack ? kBlack : kWhite;
        // An indexed document takes the nearest palette entry instead of the levels; without an
        // editor to search, the record's index stays.
        if (!indexed)
            SetBgr(record, target);
        else if (document.editor)
            record.index = uint8_t(document.editor->FindNearestColor(target));
        break;
    }
    case kComboDraw:
    case kComboBack:
        if (indexed && document.editor) {
            record.index = choice == kComboDraw ? document.editor->GetDrawIndex() : document.editor->GetBackIndex();
        } else if (document.editor) {
            choice == kComboDraw ? document.editor->GetDrawColor(bgr) : document.editor->GetBackColor(bgr);
            SetBgr(record, bgr);
        } else {
            SetBgr(record, choice == kComboDraw ? kWhite : kBlack);
        }
        break;
    // The specified colour also lands here. It is not replaced, but still passes through the
    // fitting below.
    default: break;
    }
    const CColorPrecision full;
    FitColorToDocument(record, document.bitsPerPixel, document.precision ? *document.precision : full, document.palette,
                       document.colorCount);
}

std::string FormatComboColorText(const EffectColorRecord& record, const ComboColorDocument& document,
                                 const ColorTextTemplates& templates) {
    uint8_t bgr[3] = {record.blue, record.green, record.red};
    const CColorPrecision full;
    // Read once, so the levels and the index always appear in the same number base.
    const bool hex = IsColorIndexHexadecimal();
    std::string text = FormatColorText(document.precision ? *document.precision : full, templates.levels, bgr, hex);
    if (document.IsIndexed()) text += FormatColorIndex(templates.index, record.index, hex);
    return text;
}

uint32_t PackComboColor(const EffectColorRecord& record) {
    // Index 5, red 0x12, green 0x34 and blue 0x56 give 0x05123456. The casts come before the
    // shifts because an index of 128 or more would not fit a signed int when moved up 24 bits.
    return uint32_t(record.index) << 24 | uint32_t(record.red) << 16 | uint32_t(record.green) << 8 | record.blue;
}

EffectColorRecord UnpackComboColor(uint32_t value) {
    // The bytes are listed from the lowest up, so this relies on the record declaring blue, green,
    // red and index in that order.
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}
