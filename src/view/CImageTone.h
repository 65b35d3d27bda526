#pragma once
// The one screen-tone state of the program: 128 patterns cut from the tone
// image (8 groups of 16), the tone in use, its options, the group the tone
// bar shows and the start offset ("Tone.ini"). All views share it.
#include <array>
#include <string>

#include "engine/IScreenTone.h"

class CDibSection;

class CImageTone : public IScreenTone {
public:
    static constexpr int kImageWidth = 256;
    static constexpr int kImageHeight = 128;
    static constexpr int kGroupSize = 16;
    static constexpr int kGroupCount = kPatternCount / kGroupSize;
    static constexpr uint8_t kStartTone = 15;

    CImageTone();
    ~CImageTone() override = default;

    // IScreenTone
    const uint8_t* GetPattern(int tone) const override;
    uint8_t GetPatternKind(int tone) const override;
    uint8_t GetCurrentTone() const override { return m_current; }
    bool IsInverted() const override { return m_invert; }
    bool UseInRange() const override { return m_useInRange; }
    CPoint GetOffset() const override { return m_offset; }
    bool IsTwoColor() const override { return m_twoColor; }

    // No pixel passes and two colours is off: drawing is refused.
    bool IsToneImageEmpty() const { return !m_twoColor && IsBlocking(); }
    // Cuts the patterns from a 256 x 128 palette image (index 0 = cell on);
    // anything else is refused and the patterns stay.
    bool ParseToneImage(const CDibSection& image);

    void SetCurrentTone(uint8_t tone) { m_current = tone & 0x7F; }
    uint8_t GetGroup() const { return m_group; }
    void SetGroup(int group) { m_group = uint8_t(group < 0 || group >= kGroupCount ? 0 : group); }
    void SetInverted(bool on) { m_invert = on; }
    void SetUseInRange(bool on) { m_useInRange = on; }
    void SetTwoColor(bool on) { m_twoColor = on; }
    void SetOffset(CPoint offset) { m_offset = offset; }

    // "Tone.ini", section "General": "Offset" ("%d,%d") and "ToneImage".
    void ExchangeOffset(bool save);
    static std::string ReadToneImagePath();
    static void WriteToneImagePath(const std::string& path);

private:
    bool IsBlocking() const {
        const uint8_t kind = GetPatternKind(m_current);
        return (kind == kKindNoCellSet && !m_invert) || (kind == kKindEveryCellSet && m_invert);
    }

    std::array<uint8_t, kPatternCount * kPatternSize * kPatternSize> m_patterns{};
    std::array<uint8_t, kPatternCount> m_kinds{};
    uint8_t m_current = kStartTone;
    uint8_t m_group = 0;
    bool m_invert = false;
    bool m_useInRange = false;
    bool m_twoColor = false;
    CPoint m_offset;
};

// The program's tone state.
CImageTone& GetImageTone();
