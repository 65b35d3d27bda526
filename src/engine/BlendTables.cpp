/*
 * Builds each lookup table at its first request and keeps it in one shared static object. The
 * getters return borrowed pointers, which stay valid until FreeBlendTables.
 */
#include "engine/BlendTables.h"

#include <memory>

namespace {
struct Tables {
    std::unique_ptr<uint8_t[]> alpha;
    std::unique_ptr<uint8_t[]> add;
    std::unique_ptr<uint8_t[]> subtract;
};

Tables& Shared() {
    static Tables tables;
    return tables;
}
}  // namespace

const uint8_t* GetAlphaTable() {
    auto& table = Shared().alpha;
    if (!table) {
        table = std::make_unique<uint8_t[]>(101 * 256);
        // The bound includes 100, hence 101 rows. Row 50 turns 255 into 127, so an even blend of
        // two 255 bytes gives 254.
        for (int i = 0; i <= 100; ++i)
            for (int j = 0; j < 256; ++j) table[size_t(i) * 256 + size_t(j)] = uint8_t(double(i) / 100.0 * double(j));
    }
    return table.get();
}

const uint8_t* GetAddTable() {
    auto& table = Shared().add;
    if (!table) {
        table = std::make_unique<uint8_t[]>(256 * 256);
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j) table[size_t(i) * 256 + size_t(j)] = uint8_t(i + j > 255 ? 255 : i + j);
    }
    return table.get();
}

const uint8_t* GetSubtractTable() {
    auto& table = Shared().subtract;
    if (!table) {
        table = std::make_unique<uint8_t[]>(256 * 256);
        // The row is the value subtracted from: [80][50] is 30, but [50][80] is 0.
        for (int i = 0; i < 256; ++i)
            for (int j = 0; j < 256; ++j) table[size_t(i) * 256 + size_t(j)] = uint8_t(i - j < 0 ? 0 : i - j);
    }
    return table.get();
}

// Assigning an empty Tables releases the old arrays, so callers must fetch their pointers again
// afterwards.
void FreeBlendTables() { Shared() = Tables(); }
