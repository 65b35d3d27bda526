/*
 * Shared steps for reading and writing palette files. Readers pull in a bounded text, normalise
 * its line ends, convert numbers and colours and append the finished palette. Writers fetch the
 * edit palette and pass a callback to the safe save, whose outcome is turned into the format's
 * error text. That text is how failures reach the caller, beside a null or false result.
 */
#include "palette/PaletteFileHelpers.h"

#include <algorithm>
#include <cstdlib>

#include "core/CBaseDataPtrArray.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializer.h"
#include "platform/CFile.h"
#include "platform/SafeSave.h"

namespace palettefile {

// Text that does not start with a number gives 0, with no sign of an error.
uint8_t ColorByte(const std::string& piece) { return uint8_t(std::strtol(piece.c_str(), nullptr, 10)); }

std::string ReplaceCrLf(const std::string& text, char with) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a complete pair is replaced; a lone CR or LF is copied as it is.
        const bool pair = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        out += pair ? with : text[i];
        if (pair) ++i;
    }
    return out;
}

std::string ReadText(CFile& file) {
    // Taking the smaller value keeps the unsigned subtraction from wrapping when the position lies
    // beyond the end.
    const uint64_t left = file.GetLength() - std::min(file.GetLength(), file.GetPosition());
    std::string text(size_t(std::min<uint64_t>(left, kMaxTextBytes)), '\0');
    // A short read shrinks the text to the bytes received, so no zero padding is left at the end.
    text.resize(file.Read(text.data(), uint32_t(text.size())));
    return text;
}

// The count is not checked here: the palette needs that many entries and the table three bytes for
// each.
void SetColorsFromRgb(CRuvo2Palette& palette, const uint8_t* rgb, int count) {
    for (int i = 0; i < count; ++i) {
        uint8_t* bgr = palette.GetColor(i);
        bgr[0] = rgb[i * 3 + 2];
        bgr[1] = rgb[i * 3 + 1];
        bgr[2] = rgb[i * 3];
    }
}

void Append(CBaseDataPtrArray& palettes, CRuvo2Palette* palette) {
    palettes.InsertElement(palettes.GetSize(), palette, true, true);
}

const CRuvo2Palette* GetEditPalette(CSerializer& format, const CRuvo2Data& data) {
    const CRuvo2Palette* palette = data.GetCurrentPalette();
    if (!palette || !palette->HasTables()) {
        format.SetErrorText("編集パレットの取得に失敗しました。");
        return nullptr;
    }
    return palette;
}

bool WriteSafely(CSerializer& format, const std::string& path, const char* openFailedText,
                 const std::function<bool(CFile&)>& writer) {
    // Cleared first, so that any text found after a failed write was set during this save and not
    // by an earlier one.
    format.SetErrorText({});
    std::string fileError;
    switch (SaveFileSafely(path, writer, &fileError)) {
    case SafeSaveResult::ok: return true;
    case SafeSaveResult::openFailed: format.SetErrorText(openFailedText); break;
    case SafeSaveResult::replaceFailed: format.SetErrorText("ファイルの移動に失敗しました。"); break;
    case SafeSaveResult::writeFailed:
        // The writer's own message is the most specific and is kept; next comes the file error,
        // then the general text.
        if (format.GetErrorText().empty())
            format.SetErrorText(fileError.empty() ? "ファイルの書き込みに失敗しました。" : fileError);
        break;
    }
    return false;
}

void WriteTextLines(CFile& file, const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        // The input should have bare LF line ends, since an existing CR LF would come out as CR CR
        // LF.
        if (c == '\n') out += '\r';
        out += c;
    }
    file.Write(out.data(), uint32_t(out.size()));
}

}  // namespace palettefile
