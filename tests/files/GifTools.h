#pragma once
// The independent GIF tools the tests compare with: gifsicle and Debian's
// Pillow. A missing tool fails the test that needs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace giftools {

inline const char* kPython = "/usr/bin/python3";
inline const char* kGifsicle = "/usr/bin/gifsicle";

// Runs a command through the shell; its standard output, and the exit status
// in *status.
inline std::string Run(const std::string& command, int* status = nullptr) {
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        if (status) *status = -1;
        return output;
    }
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int result = ::pclose(pipe);
    if (status) *status = result;
    return output;
}

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline ::testing::AssertionResult ToolPresent(const char* path) {
    if (std::filesystem::exists(path)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " is needed by this test and is not installed";
}

inline ::testing::AssertionResult PillowPresent() {
    if (!ToolPresent(kPython)) return ToolPresent(kPython);
    int status = 0;
    Run(std::string(kPython) + " -c 'import PIL.Image' 2>/dev/null", &status);
    if (status == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Pillow (python3-pil) is needed by this test and is not installed";
}

// One frame as Pillow shows it: composed on the logical screen, as RGB.
struct PillowFrame {
    int width = 0, height = 0;
    int duration = 0;  // milliseconds
    std::vector<uint8_t> rgb;
};

// Every frame of the file, composed by Pillow (its coalesced frames).
inline std::vector<PillowFrame> PillowFrames(const std::string& path) {
    static const char* script =
        "import sys\n"
        "from PIL import Image, ImageSequence\n"
        "im = Image.open(sys.argv[1])\n"
        "for f in ImageSequence.Iterator(im):\n"
        "    rgb = f.convert('RGB')\n"
        "    print(rgb.width, rgb.height, f.info.get('duration', 0), rgb.tobytes().hex())\n";
    const std::string output = Run(std::string(kPython) + " -c " + Quote(script) + " " + Quote(path) + " 2>/dev/null");
    std::vector<PillowFrame> frames;
    std::istringstream lines(output);
    std::string hex;
    PillowFrame frame;
    while (lines >> frame.width >> frame.height >> frame.duration >> hex) {
        frame.rgb.clear();
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            frame.rgb.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
        frames.push_back(frame);
    }
    return frames;
}

// Writes a GIF with Pillow from raw indices (one frame) and a palette of
// count RGB entries; true on success.
inline bool PillowWriteGif(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
                           const std::vector<uint8_t>& paletteRgb, bool interlace) {
    static const char* script =
        "import sys\n"
        "from PIL import Image\n"
        "w, h = int(sys.argv[2]), int(sys.argv[3])\n"
        "im = Image.frombytes('P', (w, h), open(sys.argv[4], 'rb').read())\n"
        "im.putpalette(list(bytes.fromhex(sys.argv[5])))\n"
        "im.save(sys.argv[1], interlace=sys.argv[6] == '1', optimize=False)\n";
    const std::string pixelPath = path + ".pixels";
    if (std::FILE* f = std::fopen(pixelPath.c_str(), "wb")) {
        std::fwrite(pixels.data(), 1, pixels.size(), f);
        std::fclose(f);
    }
    std::string paletteHex;
    char b[3];
    for (uint8_t p : paletteRgb) {
        std::snprintf(b, sizeof b, "%02x", p);
        paletteHex += b;
    }
    int status = 0;
    Run(std::string(kPython) + " -c " + Quote(script) + " " + Quote(path) + " " + std::to_string(width) + " " +
            std::to_string(height) + " " + Quote(pixelPath) + " " + paletteHex + (interlace ? " 1" : " 0") + " 2>&1",
        &status);
    std::filesystem::remove(pixelPath);
    return status == 0;
}

}  // namespace giftools
