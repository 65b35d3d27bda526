/*
 * Loads an interface image from a PNG file or from the program's resource and, unless asked not
 * to, enlarges it to twice the size. LoadImageForDpi settles on one source first, then reads it
 * either straight into the target or into a temporary image that DoubleDibSection expands.
 */
#include "files/ImageForDpi.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/DpiInfo.h"
#include "engine/CDibSection.h"
#include "files/CSerializerImagePng.h"

bool DoubleDibSection(const CDibSection& source, CDibSection& target) {
    if (!source.IsCreated()) return false;
    const int width = source.GetWidth(), height = source.GetHeight();
    if (!target.CreateEx(width * 2, height * 2, source.GetBits(), source.GetColorCount())) return false;
    // The loop below copies raw pixel bytes, so an indexed target needs the same colour table for
    // its indices to show the same colours.
    if (source.GetTableSize() > 0) {
        std::vector<RGBQUAD> table(size_t(source.GetTableSize()));
        source.GetColorTable(0, int(table.size()), table.data());
        target.SetColorTable(0, int(table.size()), table.data());
    }
    const size_t bytes = size_t(source.GetBytesPerPixel());
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = source.GetRow(y);
        uint8_t* out = target.GetRow(y * 2);
        for (int x = 0; x < width; ++x) {
            // Pixel x lands in columns 2x and 2x + 1: pixel 3 fills columns 6 and 7. The finished
            // row is then copied whole to the row below it.
            std::memcpy(out + size_t(x) * 2 * bytes, in + size_t(x) * bytes, bytes);
            std::memcpy(out + (size_t(x) * 2 + 1) * bytes, in + size_t(x) * bytes, bytes);
        }
        std::memcpy(target.GetRow(y * 2 + 1), out, size_t(width) * 2 * bytes);
    }
    return true;
}

bool LoadImageForDpi(CDibSection& target, int resourceId, const std::string& path, bool unscaled, bool resourceOnly,
                     std::string* usedPath) {
    if (usedPath) usedPath->clear();
    std::error_code error;
    // With the error code passed in, a path that cannot be examined counts as no file instead of
    // throwing, and the resource is used.
    const bool useFile = !path.empty() && !resourceOnly && std::filesystem::is_regular_file(path, error);
    auto load = [&](CDibSection& into) {
        return useFile ? LoadPngToDib(path, into) : LoadPngResourceToDib(resourceId, into);
    };
    bool loaded = false;
    if (unscaled || GetDpiInfo().imageDpi == 96) {
        loaded = load(target);
    } else {
        CDibSection image;
        loaded = load(image) && DoubleDibSection(image, target);
    }
    // Reported only after a successful load. A file that exists but cannot be read makes the call
    // fail; the resource is not tried in its place.
    if (loaded && useFile && usedPath) *usedPath = path;
    return loaded;
}
