#include "files/CSerializerImageJpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

#include <jerror.h>  // after jpeglib.h, whose types its macros use

#include "core/CLayer.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "files/SerializerFunctions.h"
#include "platform/CFile.h"

namespace {
const char kFullColorOnly[] = "現在のバージョンではフルカラーJPEG以外は読み込めません。";
const char kLibraryError[] = "JPEGファイル読み込み中にエラーが発生しました。\n原文：%s";
// A progressive file of more scans than this is damage, not a picture (each
// scan costs a pass over the whole image).
constexpr int kMaxScans = 1000;
constexpr size_t kSourceBufferSize = 64 * 1024;

// libjpeg's error exit must not return: JpegErrorExit keeps the library's
// text and jumps back to the read, which then destroys the decompressor.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    longjmp(errors->jump, 1);
}

// Warnings (recoverable damage) are not shown; errors end the read above.
void JpegOutputMessage(j_common_ptr) {}

void StopAfterTooManyScans(j_common_ptr cinfo) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number <= kMaxScans) return;
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    std::snprintf(errors->message, sizeof(errors->message), "Too many scans (more than %d)", kMaxScans);
    longjmp(errors->jump, 1);
}

// A source manager over CFile. The end of the file before the image's end is
// an error: a truncated file is refused rather than shown half grey.
struct JpegFileSource {
    jpeg_source_mgr pub;
    CFile* file;
    JOCTET buffer[kSourceBufferSize];
};

void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    auto* source = reinterpret_cast<JpegFileSource*>(cinfo->src);
    uint32_t got = 0;
    try {
        got = source->file->Read(source->buffer, kSourceBufferSize);
    } catch (...) {
        got = 0;
    }
    if (got == 0) ERREXIT(cinfo, JERR_INPUT_EOF);
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = got;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    auto* source = reinterpret_cast<JpegFileSource*>(cinfo->src);
    while (count > 0) {
        if (source->pub.bytes_in_buffer == 0) FillInputBuffer(cinfo);
        const size_t step = std::min(size_t(count), source->pub.bytes_in_buffer);
        source->pub.next_input_byte += step;
        source->pub.bytes_in_buffer -= step;
        count -= long(step);
    }
}

void TermSource(j_decompress_ptr) {}

// The decoding itself; only plain values live in this frame across libjpeg
// calls, so the error jump skips no destructor.
bool Decode(jpeg_decompress_struct& cinfo, JpegErrorManager& errors, jpeg_source_mgr* source,
            jpeg_progress_mgr* progress, CRuvo2Data& data, std::string& errorText) {
    if (setjmp(errors.jump)) {
        char text[JMSG_LENGTH_MAX + 128];
        std::snprintf(text, sizeof(text), kLibraryError, errors.message);
        errorText = text;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.src = source;
    cinfo.progress = progress;
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.out_color_space != JCS_RGB || cinfo.quantize_colors) {
        errorText = kFullColorOnly;
        return false;
    }
    if (!CheckCanvasSize(cinfo.image_width, cinfo.image_height, &errorText)) return false;
    if (!CreateImageData(data, int(cinfo.image_width), int(cinfo.image_height), 24, 256, errorText)) return false;
    data.SetLoadDefaultPalette(true);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    CLayer& layer = *data.GetCurrentPage()->GetEditLayer();
    const size_t rowBytes = size_t(layer.GetWidth()) * 3;
    if (size_t(cinfo.output_width) * size_t(cinfo.output_components) != rowBytes ||
        int(cinfo.output_height) != layer.GetHeight())
        ERREXIT(&cinfo, JERR_EMPTY_IMAGE);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = layer.GetPixels() + size_t(cinfo.output_scanline) * rowBytes;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}
}  // namespace

bool CSerializerImageJpeg::ReadFrom(CFile& file, CRuvo2Data& data) {
    m_errorText.clear();
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JpegErrorExit;
    errors.pub.output_message = JpegOutputMessage;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = StopAfterTooManyScans;
    auto source = std::make_unique<JpegFileSource>();
    source->file = &file;
    source->pub.init_source = InitSource;
    source->pub.fill_input_buffer = FillInputBuffer;
    source->pub.skip_input_data = SkipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = TermSource;
    const bool ok = Decode(cinfo, errors, &source->pub, &progress, data, m_errorText);
    jpeg_destroy_decompress(&cinfo);
    return ok;
}
