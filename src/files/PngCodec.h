#pragma once
// A thin layer over libpng that turns its errors into results: a damaged
// file, a short read or a failed write ends the operation with false and a
// message, never the program. Rows go straight into the caller's buffers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <png.h>

class CAlphaKeyCheck;
class CFile;

class CPngDecoder {
public:
    // Reads from the file's current position, where the signature begins.
    explicit CPngDecoder(CFile& file);
    ~CPngDecoder();
    CPngDecoder(const CPngDecoder&) = delete;
    CPngDecoder& operator=(const CPngDecoder&) = delete;

    // Creates libpng's structures and reads everything up to the pixels.
    bool ReadHeader();
    uint32_t GetWidth() const { return m_width; }
    uint32_t GetHeight() const { return m_height; }
    int GetBitDepth() const { return m_bitDepth; }
    int GetColorType() const { return m_colorType; }
    bool IsInterlaced() const { return m_interlace != PNG_INTERLACE_NONE; }
    // PLTE entries (red, green, blue); empty without a PLTE chunk.
    const std::vector<png_color>& GetPalette() const { return m_palette; }
    // tRNS of a palette image: one alpha per leading palette entry; empty
    // without one (and always for grey and RGB images, whose tRNS names one
    // colour value instead).
    const std::vector<uint8_t>& GetPaletteAlpha() const { return m_paletteAlpha; }

    // Output transformations, before ReadImage: samples of 1, 2 and 4 bits
    // become bytes (grey values scaled to 8 bits); RGB comes out blue first.
    void SetUnpack();
    void SetBgr();
    // Every colour type comes out as 8-bit red, green, blue and alpha.
    void SetRgba();
    // Reads every row into rows[y] (each GetRowBytes() long) and the end of
    // the file; interlaced images are put together here.
    bool ReadImage(uint8_t* const* rows);
    // Reads the next row of a non-interlaced image.
    bool ReadRow(uint8_t* row);
    bool ReadEnd();
    // Bytes a row of output takes with the transformations set.
    size_t GetRowBytes();

    // The reason of the last failure: libpng's text, or "" for a failure
    // before libpng ran.
    const std::string& GetError() const { return m_error; }
    // True when the failure was that structures could not be created, the
    // read structure (1) or the info structure (2).
    int GetCreateFailure() const { return m_createFailure; }

private:
    static void OnError(png_structp png, png_const_charp message);
    static void OnWarning(png_structp png, png_const_charp message);
    static void OnRead(png_structp png, png_bytep data, size_t length);
    bool ReadBytes(uint8_t* data, size_t length) noexcept;
    bool UpdateInfo();

    CFile& m_file;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    bool m_infoUpdated = false;
    char m_message[256] = {};
    std::string m_error;
    int m_createFailure = 0;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int m_bitDepth = 0;
    int m_colorType = 0;
    int m_interlace = 0;
    std::vector<png_color> m_palette;
    std::vector<uint8_t> m_paletteAlpha;
};

// What a PNG is written as.
struct PngImageHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    std::vector<png_color> palette;     // colour type 3
    std::vector<uint8_t> paletteAlpha;  // tRNS of colour type 3; none when empty
};

class CPngEncoder {
public:
    explicit CPngEncoder(CFile& file);
    ~CPngEncoder();
    CPngEncoder(const CPngEncoder&) = delete;
    CPngEncoder& operator=(const CPngEncoder&) = delete;

    // False when libpng's structures cannot be made.
    bool Create();
    // No interlace, default compression and filtering.
    bool WriteHeader(const PngImageHeader& header);
    // One row in the file's own packing (sub-byte samples packed most
    // significant bits first).
    bool WriteRow(const uint8_t* row);
    bool WriteEnd();
    const std::string& GetError() const { return m_error; }

private:
    static void OnError(png_structp png, png_const_charp message);
    static void OnWarning(png_structp png, png_const_charp message);
    static void OnWrite(png_structp png, png_bytep data, size_t length);
    static void OnFlush(png_structp png);
    bool WriteBytes(const uint8_t* data, size_t length) noexcept;

    CFile& m_file;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    char m_message[256] = {};
    std::string m_error;
};

// Reads an RGBA image (SetRgba set, rgbaRow bytes a row) flattened by the
// alpha mode into blue-green-red rows of bgrRow bytes at bgr, feeding the
// clear-pixel check with each row.
bool ReadPngFlattened(CPngDecoder& decoder, size_t rgbaRow, uint8_t* bgr, size_t bgrRow, int width, int height,
                      int alphaMode, CAlphaKeyCheck& key);
