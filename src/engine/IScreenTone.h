#pragma once
// The one screen-tone object as the engine reads it (it never writes it):
// 128 patterns of 16 x 16 cells (one byte a cell, row by row, 1 = set), each
// with its kind, and the current tone's options.
#include <cstdint>

#include "platform/Geometry.h"

class IScreenTone {
public:
    enum : uint8_t { kKindMixed = 0, kKindNoCellSet = 1, kKindEveryCellSet = 2 };
    static constexpr int kPatternCount = 128;
    static constexpr int kPatternSize = 16;

    virtual ~IScreenTone() = default;
    virtual const uint8_t* GetPattern(int tone) const = 0;
    virtual uint8_t GetPatternKind(int tone) const = 0;
    virtual uint8_t GetCurrentTone() const = 0;
    // "トーン反転"
    virtual bool IsInverted() const = 0;
    // "選択範囲で使用": the tone also applies to range operations.
    virtual bool UseInRange() const = 0;
    virtual CPoint GetOffset() const = 0;
    // "描画色と背景色で描画"
    virtual bool IsTwoColor() const = 0;

    // The current pattern lets every pixel through: every cell set and not
    // inverted, or no cell set and inverted.
    bool LetsEveryPixelThrough() const {
        const uint8_t kind = GetPatternKind(GetCurrentTone());
        return (kind == kKindEveryCellSet && !IsInverted()) || (kind == kKindNoCellSet && IsInverted());
    }
};
