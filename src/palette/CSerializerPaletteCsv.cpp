/*
 * Reads and writes palettes as lists of decimal numbers. Reading turns the separators into commas,
 * splits the text once and takes the pieces in threes, so line ends carry no meaning of their own.
 * Writing formats one line per colour through the virtual GetLineFormat, and the tab-separated
 * class changes just that format and the file filter, sharing Read and Write.
 */
#include "palette/CSerializerPaletteCsv.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/CRuvo2Palette.h"
#include "core/TextFunctions.h"
#include "palette/PaletteFileHelpers.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"

using namespace palettefile;

bool CSerializerPaletteCsv::GetFilter(int index, std::string& description, std::string& extensions) const {
    if (index != 0) return false;
    description = "CSV - CSV形式（カンマ区切り）";
    extensions = "csv";
    return true;
}

bool CSerializerPaletteTxt::GetFilter(int index, std::string& description, std::string& extensions) const {
    if (index != 0) return false;
    description = "TXT - テキスト形式（タブ区切り）";
    extensions = "txt";
    return true;
}

bool CSerializerPaletteCsv::Read(const std::string& path, CBaseDataPtrArray& palettes, bool) {
    m_errorText.clear();
    std::string text;
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
            m_errorText = kOpenFailed;
            return false;
        }
        text = ReadText(file);
    } catch (const CFileException& e) {
        m_errorText = e.what();
        return false;
    }
    // A lone LF separates nothing, as in the files these lists come from.
    text = ReplaceCrLf(text, ',');
    // Tabs become commas so that a single split serves both formats, even when a file mixes them.
    std::replace(text.begin(), text.end(), '\t', ',');
    std::vector<std::string> pieces;
    SplitString(pieces, text, ",");
    // The division drops an incomplete last colour: 8 pieces give 2 colours and the last 2 pieces
    // are ignored. The limit keeps count within what a palette can hold.
    const int count = int(std::min<size_t>(pieces.size() / 3, CRuvo2Palette::kMaxColorCount));
    if (count == 0) {
        m_errorText = kNoColor;
        return false;
    }
    auto palette = std::make_unique<CRuvo2Palette>();
    if (!palette->Init(count, 0, false)) {
        m_errorText = kNoColor;
        return false;
    }
    for (int i = 0; i < count; ++i) {
        uint8_t* bgr = palette->GetColor(i);
        // The text has red first and the palette blue first, so piece 0 goes to byte 2.
        bgr[2] = ColorByte(pieces[size_t(i) * 3]);
        bgr[1] = ColorByte(pieces[size_t(i) * 3 + 1]);
        bgr[0] = ColorByte(pieces[size_t(i) * 3 + 2]);
    }
    Append(palettes, palette.release());
    return true;
}

bool CSerializerPaletteCsv::Write(const std::string& path, CRuvo2Data& data) {
    const CRuvo2Palette* palette = GetEditPalette(*this, data);
    if (!palette) return false;
    std::string text;
    char line[64];
    for (int i = 0; i < palette->GetColorCount(); ++i) {
        const uint8_t* bgr = palette->GetColor(i);
        // The format must take exactly three ints in the order red, green, blue. Stored bytes 0,
        // 128, 255 become "255,128,0" in the comma format.
        std::snprintf(line, sizeof line, GetLineFormat(), bgr[2], bgr[1], bgr[0]);
        text += line;
    }
    return WriteSafely(*this, path, kOpenFailed, [&text](CFile& file) {
        WriteTextLines(file, text);
        return true;
    });
}
