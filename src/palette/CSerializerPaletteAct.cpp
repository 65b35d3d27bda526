/*
 * Converts between a table of 256 red, green, blue triples and a palette that stores each colour
 * blue first. Reading fills a local buffer and appends a palette only after both the read and Init
 * succeed. Writing builds the complete file in memory and hands it to WriteSafely as one block.
 */
#include "palette/CSerializerPaletteAct.h"

#include <memory>
#include <vector>

#include "core/CRuvo2Data.h"
#include "core/CRuvo2DataPaletteSaveOption.h"
#include "core/CRuvo2Palette.h"
#include "palette/PaletteFileHelpers.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"

using namespace palettefile;

bool CSerializerPaletteAct::GetFilter(int index, std::string& description, std::string& extensions) const {
    if (index != 0) return false;
    description = "ACT - Adobe Color Table";
    extensions = "act";
    return true;
}

bool CSerializerPaletteAct::Read(const std::string& path, CBaseDataPtrArray& palettes, bool) {
    m_errorText.clear();
    uint8_t rgb[kTableBytes];
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
            m_errorText = kOpenFailed;
            return false;
        }
        // The length test turns away a short file before any reading; the count test catches a
        // read that still delivers less, so rgb is full when it is converted below.
        if (file.GetLength() < uint64_t(kTableBytes) || file.Read(rgb, kTableBytes) != uint32_t(kTableBytes)) {
            m_errorText = "ファイルサイズが少ないため、読み込みを中止します。";
            return false;
        }
    } catch (const CFileException& e) {
        m_errorText = e.what();
        return false;
    }
    auto palette = std::make_unique<CRuvo2Palette>();
    if (!palette->Init(kEntries, 0, true)) {
        m_errorText = kNoColor;
        return false;
    }
    SetColorsFromRgb(*palette, rgb, kEntries);
    Append(palettes, palette.release());
    return true;
}

bool CSerializerPaletteAct::Write(const std::string& path, CRuvo2Data& data) {
    const CRuvo2Palette* palette = GetEditPalette(*this, data);
    if (!palette) return false;
    const int count = palette->GetColorCount();
    // The zero fill keeps the table at 768 bytes for a smaller palette: with 16 colours, bytes 48
    // to 767 stay 0.
    std::vector<uint8_t> bytes(kTableBytes, 0);
    for (int i = 0; i < count && i < kEntries; ++i) {
        const uint8_t* bgr = palette->GetColor(i);
        bytes[size_t(i) * 3] = bgr[2];
        bytes[size_t(i) * 3 + 1] = bgr[1];
        bytes[size_t(i) * 3 + 2] = bgr[0];
    }
    const CRuvo2DataPaletteSaveOption* option = data.FindPaletteSaveOption();
    const bool transparent = option && option->m_transparent;
    // 16 colours without transparency end in 00 10 FF FF, 772 bytes in all; 256 colours with back
    // colour index 5 end in 01 00 00 05.
    if (count != kEntries || transparent) {
        const uint16_t index = transparent ? data.GetBackColor().m_index : 0xFFFF;
        bytes.insert(bytes.end(), {uint8_t(count >> 8), uint8_t(count), uint8_t(index >> 8), uint8_t(index)});
    }
    return WriteSafely(*this, path, kCreateFailed, [&bytes](CFile& file) {
        file.Write(bytes.data(), uint32_t(bytes.size()));
        return true;
    });
}
