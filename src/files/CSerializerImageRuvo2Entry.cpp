/*
 * Reads a first-generation file itself and leaves every other path to the base reader. Read looks
 * at the first ten bytes; on a match it rewinds and passes the open file to ReadFirstGeneration,
 * which takes header, palette and layers in file order from one stream, so each step must consume
 * exactly its own field. A CFileException raised on the way, also by the layer helper, ends there
 * as false with its text in m_errorText.
 */
#include "files/CSerializerImageRuvo2Entry.h"

#include <cstring>

#include "core/CFileOperator.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"
#include "core/CRuvoCompData.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"
#include "platform/CodePage.h"

namespace {
const char kOpenFailed[] = "ファイルのオープンに失敗しました。";
const char kNoMemory[] = "メモリが不足しています。";
constexpr size_t kMagicFieldSize = 10;
constexpr size_t kNameFieldSize = 80;

// The zero byte is part of the comparison, so a selection file, whose fifth byte is a space, does
// not match.
bool IsFirstGenerationMagic(const uint8_t* field) { return std::memcmp(field, "RUVO\0", 5) == 0; }

// One layer: the name field (its last byte taken as 0), the visible flag and
// the packed pixels.
void ReadFirstGenerationLayer(CFileOperator& op, CLayer& layer, int32_t pixelCount) {
    char name[kNameFieldSize];
    op.Read(name, sizeof(name));
    // A name that fills all 80 bytes has no terminator, and the string constructor below would run
    // past the buffer.
    name[kNameFieldSize - 1] = 0;
    layer.SetName(Cp932ToUtf8(std::string(name)));
    layer.SetVisible(op.ReadByte() != 0);
    CRuvoCompData packed;
    packed.Read(op, pixelCount);
    if (!packed.Decompress(layer.GetPixels(), layer.GetPixelBytes())) CFileException::ThrowCorrupt();
}
}  // namespace

bool CSerializerImageRuvo2Entry::Read(const std::string& path, CRuvo2Data& data, bool interactive) {
    m_errorText.clear();
    {
        // The inner block closes this file before the base reader gets the path.
        CFile file;
        if (!OpenFileForReading(file, path)) {
            m_errorText = kOpenFailed;
            return false;
        }
        uint8_t magic[kMagicFieldSize] = {};
        if (file.Read(magic, sizeof(magic)) == sizeof(magic) && IsFirstGenerationMagic(magic)) {
            file.SeekToBegin();
            return ReadFirstGeneration(file, data);
        }
    }
    return CSerializerImageRuvo2::Read(path, data, interactive);
}

bool CSerializerImageRuvo2Entry::ReadFirstGeneration(CFile& file, CRuvo2Data& data) {
    m_errorText.clear();
    try {
        CFileOperator op(&file);
        uint8_t magic[kMagicFieldSize];
        op.Read(magic, sizeof(magic));
        if (!IsFirstGenerationMagic(magic)) CFileException::ThrowCorrupt(file.GetFilePath());
        const uint32_t width = op.ReadDword();
        const uint32_t height = op.ReadDword();
        const uint16_t layerCount = op.ReadWord();
        const uint8_t backIndex = op.ReadByte();
        // Comes before the casts to int and before CreateImageData, so a refused size leaves the
        // document untouched.
        if (!CheckCanvasSize(width, height, &m_errorText)) return false;
        if (!CreateImageData(data, int(width), int(height), 8, 256, m_errorText)) return false;
        data.GetBackColor().m_index = backIndex;
        CRuvo2Palette* palette = data.GetCurrentPalette();
        uint8_t rgb[256 * 3];
        op.Read(rgb, sizeof(rgb));
        // The file stores red first, the palette blue first: colour 1 takes file bytes 3, 4 and 5
        // into bgr[2], bgr[1] and bgr[0].
        for (int i = 0; i < 256; ++i) {
            uint8_t* bgr = palette->GetColor(i);
            bgr[0] = rgb[i * 3 + 2];
            bgr[1] = rgb[i * 3 + 1];
            bgr[2] = rgb[i * 3];
        }
        palette->RebuildColorTable();
        CPage* page = data.GetCurrentPage();
        const int32_t pixelCount = int32_t(width * height);
        for (int i = 0; i < layerCount; ++i) {
            // The new page already has layer 0, so a count of 3 adds two. Adding at the current
            // count appends, which makes GetLayer(i) the layer just made.
            if (i > 0 && !page->AddLayer(page->GetLayerCount())) {
                m_errorText = kNoMemory;
                return false;
            }
            ReadFirstGenerationLayer(op, *page->GetLayer(i), pixelCount);
        }
        return true;
    } catch (const CFileException& e) {
        m_errorText = e.what();
        return false;
    }
}
