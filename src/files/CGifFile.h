#pragma once
// Reads GIF files (87a and 89a) into an image set and writes image sets as
// GIF files. Failures return false with one message in the error text.
//
// Reading checks every screen and image size against the canvas limits and
// the pixels of all images together against a budget before it allocates;
// a graphic control extension applies to the image that follows it, and one
// that no image follows (the file ends, another one comes, or it belonged to
// a plain-text block) adds nothing.
#include <cstdint>
#include <string>
#include <vector>

class CFile;
class CGifInfo;

class CGifFile {
public:
    // Pixels of all images of one file together.
    static constexpr uint64_t kMaxTotalPixels = uint64_t(1) << 30;

    CGifFile() = default;
    virtual ~CGifFile() = default;

    // True when at least one image was read. interactive: warnings about
    // skipped blocks are shown in message boxes.
    bool Read(CGifInfo& set, const std::string& path, bool interactive);
    bool Read(CGifInfo& set, CFile& file, bool interactive);
    // Magnification below 2 writes each pixel once; the target is replaced
    // only by a complete file.
    bool Write(const CGifInfo& set, const std::string& path, int magnification);
    // The whole file in memory.
    bool Encode(const CGifInfo& set, int magnification, std::vector<uint8_t>& out);

    // The pixels all images of a file may have together (kMaxTotalPixels
    // unless set).
    void SetPixelBudget(uint64_t pixels) { m_pixelBudget = pixels; }

    const std::string& GetErrorText() const { return m_errorText; }
    const std::string& GetPath() const { return m_path; }
    int GetMagnification() const { return m_magnification; }

private:
    std::string m_path;
    std::string m_errorText;
    int m_magnification = 1;
    uint64_t m_pixelBudget = kMaxTotalPixels;
};
