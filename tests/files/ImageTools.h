#pragma once
// Independent image tools for the format tests: Pillow (Debian's python3-pil,
// so always /usr/bin/python3), ImageMagick, libjpeg-turbo's and libwebp's
// command-line tools and pngcheck. A missing tool fails the test: install
// the packages of scripts/packages.txt.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/CRuvo2Palette.h"

namespace tools {

constexpr char kPython[] = "/usr/bin/python3";
constexpr char kConvert[] = "/usr/bin/convert";
constexpr char kPngcheck[] = "/usr/bin/pngcheck";
constexpr char kCjpeg[] = "/usr/bin/cjpeg";
constexpr char kDjpeg[] = "/usr/bin/djpeg";
constexpr char kCwebp[] = "/usr/bin/cwebp";
constexpr char kDwebp[] = "/usr/bin/dwebp";

inline ::testing::AssertionResult HasTool(const char* path) {
    if (std::filesystem::exists(path)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " is missing: install the packages of scripts/packages.txt";
}

inline std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command; its standard output goes to *output when given.
inline int Run(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) text.append(buffer, n);
    const int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a Python script (Pillow available) with arguments.
inline int RunPython(const TempDir& dir, const std::string& script, const std::vector<std::string>& args,
                     std::string* output = nullptr) {
    const std::string path = dir.File("script.py");
    WriteAllBytes(path, std::vector<uint8_t>(script.begin(), script.end()));
    std::string command = kPython;
    command += ' ';
    command += Quote(path);
    for (const auto& arg : args) {
        command += ' ';
        command += Quote(arg);
    }
    return Run(command, output);
}

struct RawImage {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> bytes;  // rows top-down, channels in file order
};

// A binary PNM file: P5 (grey), P6 (RGB) or P7 (PAM, RGB_ALPHA).
inline RawImage ReadPnm(const std::string& path) {
    const std::vector<uint8_t> file = ReadAllBytes(path);
    RawImage image;
    std::string text(file.begin(), file.end());
    size_t pos = 0;
    auto token = [&]() {
        while (pos < text.size() && (isspace(uint8_t(text[pos])) || text[pos] == '#')) {
            if (text[pos] == '#')
                while (pos < text.size() && text[pos] != '\n') ++pos;
            else
                ++pos;
        }
        const size_t start = pos;
        while (pos < text.size() && !isspace(uint8_t(text[pos]))) ++pos;
        return text.substr(start, pos - start);
    };
    const std::string magic = token();
    if (magic == "P7") {
        for (std::string t = token(); t != "ENDHDR" && !t.empty(); t = token()) {
            if (t == "WIDTH")
                image.width = std::stoi(token());
            else if (t == "HEIGHT")
                image.height = std::stoi(token());
            else if (t == "DEPTH")
                image.channels = std::stoi(token());
            else if (t == "MAXVAL" || t == "TUPLTYPE")
                token();
        }
    } else {
        image.channels = magic == "P5" ? 1 : 3;
        image.width = std::stoi(token());
        image.height = std::stoi(token());
        token();  // maximum value
    }
    ++pos;  // the one white-space byte after the header
    image.bytes.assign(file.begin() + std::ptrdiff_t(pos), file.end());
    return image;
}

inline void WritePpm(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb) {
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), rgb.begin(), rgb.end());
    WriteAllBytes(path, bytes);
}

// Pillow's pixels of an image file converted to "RGB" or "RGBA".
inline RawImage PillowPixels(const TempDir& dir, const std::string& path, const std::string& mode) {
    static const char kScript[] = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert(sys.argv[2])
open(sys.argv[3], 'wb').write(im.tobytes())
print(im.size[0], im.size[1])
)";
    const std::string out = dir.File("pillow.raw");
    std::string printed;
    RawImage image;
    if (RunPython(dir, kScript, {path, mode, out}, &printed) != 0) {
        ADD_FAILURE() << "Pillow could not read " << path << ": " << printed;
        return image;
    }
    std::istringstream(printed) >> image.width >> image.height;
    image.channels = mode == "RGBA" ? 4 : 3;
    image.bytes = ReadAllBytes(out);
    return image;
}

// The edit layer of the current page as red-green-blue bytes, indexed
// pixels looked up in the page's palette.
inline std::vector<uint8_t> DocumentRgb(const CRuvo2Data& data) {
    const CPage& page = *data.GetCurrentPage();
    const CLayer& layer = *page.GetEditLayer();
    const size_t count = size_t(layer.GetWidth()) * size_t(layer.GetHeight());
    std::vector<uint8_t> rgb(count * 3);
    const CRuvo2Palette* palette = data.GetPagePalette(data.GetCurrentPageIndex());
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* bgr =
            layer.GetBytesPerPixel() == 1 ? palette->GetColor(layer.GetPixels()[i]) : layer.GetPixels() + i * 3;
        rgb[i * 3] = bgr[2];
        rgb[i * 3 + 1] = bgr[1];
        rgb[i * 3 + 2] = bgr[0];
    }
    return rgb;
}

}  // namespace tools
