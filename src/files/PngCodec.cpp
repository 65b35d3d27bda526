/*
 * Reads and writes PNG images through libpng, whose error jumps end here as a false result with
 * the message kept in m_error. A decoder goes through ReadHeader, then the wanted transformations,
 * then the rows; the first call that needs row bytes or pixels fixes the transformations. An
 * encoder goes through Create, WriteHeader, WriteRow for each row and WriteEnd. Both hand their
 * own address to libpng as error and io pointer, which is how the static callbacks get back to the
 * file and the message buffer. ReadPngFlattened drives a decoder whose header has been read and
 * turns its RGBA rows into blue-green-red ones.
 */
#include "files/PngCodec.h"

#include <csetjmp>
#include <cstdio>

#include "files/AlphaChannel.h"
#include "files/CPageWarmer.h"
#include "platform/CFile.h"

// libpng reports errors through a callback that must not return; it jumps
// back to the setjmp of the method that called libpng. Those methods hold
// only plain values across libpng calls, so the jump skips no destructor.

namespace {
// Ancillary chunks libpng knows, as 4-letter names each ended by a zero.
const png_byte kIgnoredChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
// Upper limit of 8 MiB (8388608 bytes) for the memory libpng may take for one chunk, whatever
// length the chunk claims.
constexpr png_alloc_size_t kMaxChunkAllocation = 8 * 1024 * 1024;
}  // namespace

CPngDecoder::CPngDecoder(CFile& file) : m_file(file) {}

CPngDecoder::~CPngDecoder() {
    // The info structure is null when ReadHeader failed between the two creations, so it is passed
    // on only when it exists.
    if (m_png) png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
}

void CPngDecoder::OnError(png_structp png, png_const_charp message) {
    auto* self = static_cast<CPngDecoder*>(png_get_error_ptr(png));
    // The text goes into a fixed member buffer, cut to 255 characters, because a std::string built
    // here would lose its destructor to the jump. The method that is jumped back to copies it into
    // m_error.
    std::snprintf(self->m_message, sizeof(self->m_message), "%s", message ? message : "");
    png_longjmp(png, 1);
}

// Warnings are dropped; with no callback given, libpng would print them to stderr.
void CPngDecoder::OnWarning(png_structp, png_const_charp) {}

void CPngDecoder::OnRead(png_structp png, png_bytep data, size_t length) {
    auto* self = static_cast<CPngDecoder*>(png_get_io_ptr(png));
    // The error is raised after ReadBytes has returned, so the jump leaves no try block behind.
    if (!self->ReadBytes(data, length)) png_error(png, "Read Error");
}

// Exceptions of the file class stop here, since they must not travel through libpng's C frames.
bool CPngDecoder::ReadBytes(uint8_t* data, size_t length) noexcept {
    try {
        while (length > 0) {
            // Pieces of at most 1 GiB keep the count within 32 bits: 0x40000001 bytes are read as
            // 0x40000000 and then 1.
            const uint32_t piece = length > 0x40000000 ? 0x40000000 : uint32_t(length);
            if (m_file.Read(data, piece) != piece) return false;
            data += piece;
            length -= piece;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Must succeed once before the other methods, which use m_png unchecked. After a failure the
// destructor frees whatever was created.
bool CPngDecoder::ReadHeader() {
    m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
    if (!m_png) {
        m_createFailure = 1;
        return false;
    }
    m_info = png_create_info_struct(m_png);
    if (!m_info) {
        m_createFailure = 2;
        return false;
    }
    // A jump target is valid only while the method that set it is still running, so each method
    // that calls libpng sets its own.
    if (setjmp(png_jmpbuf(m_png))) {
        m_error = m_message;
        return false;
    }
    png_set_read_fn(m_png, this, OnRead);
    // Only IHDR, PLTE, tRNS and the pixels matter here; every other chunk
    // is skipped unread, so a chunk that claims a huge length costs nothing.
    png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    // The call above covers chunks unknown to libpng; this one names those it would otherwise
    // parse. Each name takes 5 bytes with its zero, the last zero being the literal's own: 85 / 5
    // = 17 names.
    png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, int(sizeof(kIgnoredChunks) / 5));
    png_set_chunk_malloc_max(m_png, kMaxChunkAllocation);
    png_read_info(m_png, m_info);
    png_uint_32 width = 0, height = 0;
    png_get_IHDR(m_png, m_info, &width, &height, &m_bitDepth, &m_colorType, &m_interlace, nullptr, nullptr);
    m_width = width;
    m_height = height;
    png_colorp palette = nullptr;
    int paletteCount = 0;
    // The entries belong to libpng's info structure, hence the copy. An RGB file may carry a PLTE
    // chunk too, so a filled palette does not prove a palette image.
    if (png_get_PLTE(m_png, m_info, &palette, &paletteCount) && palette && paletteCount > 0)
        m_palette.assign(palette, palette + paletteCount);
    png_bytep alpha = nullptr;
    int alphaCount = 0;
    if (m_colorType == PNG_COLOR_TYPE_PALETTE && png_get_valid(m_png, m_info, PNG_INFO_tRNS) &&
        png_get_tRNS(m_png, m_info, &alpha, &alphaCount, nullptr) && alpha && alphaCount > 0)
        m_paletteAlpha.assign(alpha, alpha + alphaCount);
    return true;
}

void CPngDecoder::SetUnpack() {
    if (m_bitDepth >= 8) return;
    // Grey values are scaled, so a 4-bit 9 becomes 153. Palette indices must keep their value, so
    // a 4-bit 9 stays 9 and just gets its own byte.
    if (m_colorType == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(m_png);
    else
        png_set_packing(m_png);
}

void CPngDecoder::SetBgr() { png_set_bgr(m_png); }

void CPngDecoder::SetRgba() {
    // Expanding turns palette entries into RGB, small grey samples into 8 bits and tRNS into an
    // alpha channel. The 0xFF added below therefore reaches only images that still have no alpha,
    // and a row takes width * 4 bytes.
    png_set_expand(m_png);
    png_set_strip_16(m_png);
    png_set_gray_to_rgb(m_png);
    png_set_add_alpha(m_png, 0xFF, PNG_FILLER_AFTER);
}

bool CPngDecoder::UpdateInfo() {
    // libpng accepts the update once per image, so later calls return at once, and a
    // transformation set after the first one comes too late.
    if (m_infoUpdated) return true;
    if (setjmp(png_jmpbuf(m_png))) {
        m_error = m_message;
        return false;
    }
    // Has to precede the update, so that libpng combines the interlace passes itself.
    png_set_interlace_handling(m_png);
    png_read_update_info(m_png, m_info);
    m_infoUpdated = true;
    return true;
}

size_t CPngDecoder::GetRowBytes() {
    // 0 stands for a failure, with the reason in m_error.
    if (!UpdateInfo()) return 0;
    return png_get_rowbytes(m_png, m_info);
}

bool CPngDecoder::ReadImage(uint8_t* const* rows) {
    if (!UpdateInfo()) return false;
    // UpdateInfo may have left its own jump target behind, which died when it returned; this one
    // replaces it before libpng runs again.
    if (setjmp(png_jmpbuf(m_png))) {
        m_error = m_message;
        return false;
    }
    png_read_image(m_png, const_cast<png_bytepp>(rows));
    return true;
}

bool CPngDecoder::ReadRow(uint8_t* row) {
    if (!UpdateInfo()) return false;
    if (setjmp(png_jmpbuf(m_png))) {
        m_error = m_message;
        return false;
    }
    png_read_row(m_png, row, nullptr);
    return true;
}

// To be called after the last row: it reads the remaining chunks up to IEND, so a file cut off
// there gives false.
bool CPngDecoder::ReadEnd() {
    if (setjmp(png_jmpbuf(m_png))) {
        m_error = m_message;
        return false;
    }
    png_read_end(m_png, nullptr);
    return true;
}

CPngEncoder::CPngEncoder(CFile& file) : m_file(file) {}

CPngEncoder::~CPngEncoder() {
    if (m_png) png_destroy_write_struct(&m_png, m_info ? &m_info : nullptr);
}

void CPngEncoder::OnError(png_structp png, png_const_charp message) {
    auto* self = static_cast<CPngEncoder*>(png_get_error_ptr(png));
    std::snprintf(self->m_message, sizeof(self->m_message), "%s", message ? message : "");
    png_longjmp(png, 1);
}

void CPngEncoder::OnWarning(png_structp, png_const_charp) {}

void CPngEncoder::OnWrite(png_structp png, png_bytep data, size_t length) {
    auto* self = static_cast<CPngEncoder*>(png_get_io_ptr(png));
    if (!self->WriteBytes(data, length)) png_error(png, "Write Error");
}

// Has to exist though it does nothing: with a null flush function libpng would use its default,
// which takes the io pointer for a C FILE.
void CPngEncoder::OnFlush(png_structp) {}

bool CPngEncoder::WriteBytes(const uint8_t* data, size_t length) noexcept {
    try {
        while (length > 0) {
            const uint32_t piece = length > 0x40000000 ? 0x40000000 : uint32_t(length);
            // A failed write is noticed through the exception, which becomes false below and then
            // a libpng error in OnWrite.
            m_file.Write(data, piece);
            data += piece;
            length -= piece;
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool CPngEncoder::Create() {
    m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
    if (!m_png) return false;
    m_info = png_create_info_struct(m_png);
    return m_info != nullptr;
}

bool CPngEncoder::WriteHeader(const PngImageHeader& header) {
    if (setjmp(png_jmpbuf(m_png))) {
        m_error = m_message;
        return false;
    }
    png_set_write_fn(m_png, this, OnWrite, OnFlush);
    png_set_IHDR(m_png, m_info, header.width, header.height, header.bitDepth, header.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (header.colorType == PNG_COLOR_TYPE_PALETTE) {
        // libpng copies the entries, so the const_cast changes nothing in the header.
        png_set_PLTE(m_png, m_info, const_cast<png_colorp>(header.palette.data()), int(header.palette.size()));
        if (!header.paletteAlpha.empty())
            png_set_tRNS(m_png, m_info, const_cast<png_bytep>(header.paletteAlpha.data()),
                         int(header.paletteAlpha.size()), nullptr);
    }
    png_write_info(m_png, m_info);
    return true;
}

bool CPngEncoder::WriteRow(const uint8_t* row) {
    if (setjmp(png_jmpbuf(m_png))) {
        m_error = m_message;
        return false;
    }
    // No transformation is set on the encoder, so RGB rows must arrive red first, unlike the
    // blue-first rows used for bitmaps.
    png_write_row(m_png, const_cast<png_bytep>(row));
    return true;
}

bool CPngEncoder::WriteEnd() {
    if (setjmp(png_jmpbuf(m_png))) {
        m_error = m_message;
        return false;
    }
    png_write_end(m_png, nullptr);
    return true;
}

// Expects ReadHeader and SetRgba to have been called. On false, rows finished before the failure
// stay in bgr.
bool ReadPngFlattened(CPngDecoder& decoder, size_t rgbaRow, uint8_t* bgr, size_t bgrRow, int width, int height,
                      int alphaMode, CAlphaKeyCheck& key) {
    if (!decoder.IsInterlaced()) {
        std::vector<uint8_t> rgba(rgbaRow);
        CPageWarmer warmer(bgr, bgrRow * size_t(height));
        for (int y = 0; y < height; ++y) {
            // Passes the end offset of the row about to be filled, before it is written: with
            // bgrRow 300, row 0 gives 300 and row 1 gives 600.
            warmer.Reach(size_t(y + 1) * bgrRow);
            if (!decoder.ReadRow(rgba.data())) return false;
            FlattenAlphaPixels(rgba.data(), bgr + size_t(y) * bgrRow, size_t(width), alphaMode);
            key.Add(rgba.data(), bgr + size_t(y) * bgrRow, size_t(width));
        }
        return true;
    }
    // Interlaced rows are complete only at the end, so the whole image is read first.
    std::vector<uint8_t> rgba(rgbaRow * size_t(height));
    // The passes come back to the same rows several times, so these pointers must lead into one
    // buffer that holds the full image, rgbaRow * height bytes.
    std::vector<uint8_t*> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[size_t(y)] = rgba.data() + size_t(y) * rgbaRow;
    if (!decoder.ReadImage(rows.data())) return false;
    for (int y = 0; y < height; ++y) {
        FlattenAlphaPixels(rows[size_t(y)], bgr + size_t(y) * bgrRow, size_t(width), alphaMode);
        key.Add(rows[size_t(y)], bgr + size_t(y) * bgrRow, size_t(width));
    }
    return true;
}
