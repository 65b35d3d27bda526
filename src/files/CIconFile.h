#pragma once
// Windows icon files: a directory of images, each kept as the block the file
// stores. A block is either a bitmap (a 40-byte header whose height is twice
// the icon's, the colour table or the 16-bit masks, the XOR bitmap and the
// AND mask, rows bottom-up and padded to 32 bits) or a whole PNG file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFile;

class CIconFile {
public:
    class CIconImage {
    public:
        // A zeroed bitmap block for 1, 4, 8, 15 (stored as 16), 16 (5:6:5
        // fields), 24 or 32 bits; false for any other bit count.
        bool Create(int width, int height, int bitCount, int colorCount);
        // Some pixel of the AND mask is set (transparent); false for a PNG
        // block or one whose layout is not sound.
        bool HasMask() const;
        void SetBlock(std::vector<uint8_t> block) { m_block = std::move(block); }
        const std::vector<uint8_t>& GetBlock() const { return m_block; }
        std::vector<uint8_t>& GetBlock() { return m_block; }

    private:
        std::vector<uint8_t> m_block;
    };

    // One 16-byte directory entry.
    struct CIconDirEntry {
        uint8_t width = 0, height = 0, colorCount = 0, reserved = 0;
        uint16_t planes = 1, bitCount = 0;
        uint32_t bytesInRes = 0, imageOffset = 0;
    };

    virtual ~CIconFile() = default;

    // Reads every image of the file; false with the error text.
    bool Read(const std::string& path);
    bool ReadFromBytes(const uint8_t* file, size_t size);
    void AddImage(std::unique_ptr<CIconImage> image) { m_images.push_back(std::move(image)); }
    // Writes through a temporary file that replaces the target only when
    // complete; false with the error text.
    bool Write(const std::string& path);
    bool WriteTo(CFile& file);

    int GetImageCount() const { return int(m_images.size()); }
    const CIconImage& GetImage(int index) const { return *m_images[size_t(index)]; }
    const std::string& GetErrorText() const { return m_errorText; }

private:
    std::string m_errorText;
    std::vector<std::unique_ptr<CIconImage>> m_images;
};

// Where the parts of an icon image lie in its block, once every part is
// known to lie inside it.
struct IconImageLayout {
    bool png = false;
    int width = 0, height = 0;  // the icon's (half the header's height)
    int bitCount = 0;           // 32 for a PNG block
    int colorCount = 0;         // colour table entries (up to 8 bits)
    bool fields565 = false;     // 16 bits with 5:6:5 masks
    size_t tableOffset = 0, xorOffset = 0, xorStride = 0, andOffset = 0, andStride = 0;
};
// False for a block that is neither a sound bitmap (header, table and both
// bitmaps inside the block, a positive width, a positive even height, 1, 4,
// 8, 16, 24 or 32 bits, no compression but the 16-bit 5:6:5 or 5:5:5 masks)
// nor a block starting with the PNG signature and its header.
bool GetIconImageLayout(const CIconFile::CIconImage& image, IconImageLayout& layout);
