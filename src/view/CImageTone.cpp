/*
 * Cuts the tone image into on/off cell patterns and keeps a kind for each one, telling whether
 * none, some or all of its cells are set. Drawing code reads patterns and kinds through the
 * IScreenTone interface, while the offset and image path go to and from the INI.
 */
#include "view/CImageTone.h"

#include "core/CIniFile.h"
#include "engine/CDibSection.h"

namespace {
constexpr const char* kToneIni = "Tone.ini";
constexpr const char* kSection = "General";
constexpr int kCells = IScreenTone::kPatternSize * IScreenTone::kPatternSize;
}  // namespace

CImageTone::CImageTone() {
    // Until an image is read every pattern lets every pixel through.
    m_patterns.fill(1);
    // Must agree with the filled patterns, because IsBlocking looks only at the kind and not at
    // the cells.
    m_kinds.fill(kKindEveryCellSet);
}

// The mask wraps the number into 0 to 127, so 128 gives pattern 0. The pointer refers to live
// storage that the next accepted image overwrites.
const uint8_t* CImageTone::GetPattern(int tone) const { return &m_patterns[size_t(tone & 0x7F) * kCells]; }

uint8_t CImageTone::GetPatternKind(int tone) const { return m_kinds[size_t(tone & 0x7F)]; }

bool CImageTone::ParseToneImage(const CDibSection& image) {
    if (image.GetWidth() != kImageWidth || image.GetHeight() != kImageHeight || image.GetBits() != 8) return false;
    for (int i = 0; i < kPatternCount; ++i) {
        uint8_t* pattern = &m_patterns[size_t(i) * kCells];
        // Patterns lie in rows of 16: number 17 is at column 1, row 1, so both offsets equal one
        // kPatternSize.
        const int left = (i % kGroupSize) * kPatternSize, top = (i / kGroupSize) * kPatternSize;
        int on = 0;
        for (int cy = 0; cy < kPatternSize; ++cy) {
            const uint8_t* row = image.GetRow(top + cy) + left;
            for (int cx = 0; cx < kPatternSize; ++cx) {
                const uint8_t cell = row[cx] == 0 ? 1 : 0;
                pattern[cy * kPatternSize + cx] = cell;
                on += cell;
            }
        }
        m_kinds[size_t(i)] = on == 0 ? kKindNoCellSet : on == kCells ? kKindEveryCellSet : kKindMixed;
    }
    return true;
}

void CImageTone::ExchangeOffset(bool save) { CIniFile(kToneIni).ExchangeOffset(save, kSection, m_offset); }

std::string CImageTone::ReadToneImagePath() { return CIniFile(kToneIni).GetString(kSection, "ToneImage", ""); }

void CImageTone::WriteToneImagePath(const std::string& path) {
    CIniFile(kToneIni).WriteString(kSection, "ToneImage", path);
}

CImageTone& GetImageTone() {
    static CImageTone tone;
    return tone;
}
