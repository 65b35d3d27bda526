/*
 * Turns a path into palettes in two layers. The array overload trims the path, picks a format by
 * extension and lets it append to the array. The vector overload runs that into a temporary array
 * and then moves the palettes out one by one, so the messages come from a single place.
 */
#include "palette/LoadPaletteFile.h"

#include "core/CBaseDataPtrArray.h"
#include "core/CRuvo2Palette.h"
#include "core/CSerializerList.h"
#include "palette/IPaletteFileReader.h"
#include "platform/Host.h"

namespace {

std::string TrimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

bool LoadPaletteFile(const std::string& untrimmed, CBaseDataPtrArray& palettes, const CSerializerList& formats) {
    const std::string path = TrimBlanks(untrimmed);
    if (path.empty()) {
        AfxMessageBox("パレットファイル名が有りません。", MB_OK | MB_ICONERROR);
        return false;
    }
    CSerializer* format = formats.FindByPath(path, CSerializer::kCapsRead);
    // A null format also casts to null, so one test covers an unknown extension and a format
    // without the reader interface.
    auto* reader = dynamic_cast<IPaletteFileReader*>(format);
    if (!reader) {
        AfxMessageBox("この形式には対応していません。\n\n" + path, MB_OK | MB_ICONERROR);
        return false;
    }
    // The array may already hold palettes, so success is measured by growth: 3 before and 3 after
    // gives false.
    const int before = palettes.GetSize();
    if (!reader->Read(path, palettes, true)) {
        format->ShowError(path);
        return false;
    }
    return palettes.GetSize() > before;
}

bool LoadPaletteFile(const std::string& path, std::vector<std::unique_ptr<CRuvo2Palette>>& palettes,
                     const CSerializerList& formats) {
    CBaseDataPtrArray read;
    if (!LoadPaletteFile(path, read, formats)) return false;
    const size_t before = palettes.size();
    while (read.GetSize() > 0) {
        std::unique_ptr<CBaseData> element(read.RemoveElement(0, false));
        if (auto* palette = dynamic_cast<CRuvo2Palette*>(element.get())) {
            // Ownership passes on only once the cast has succeeded; an element of another type
            // stays with the smart pointer and is deleted.
            element.release();
            palettes.emplace_back(palette);
        }
    }
    return palettes.size() > before;
}
