// The loading dispatch of ".anm" files and the readers of the two older
// forms, which nothing writes any more.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "capture/CCaptureData.h"
#include "capture/CCaptureFrame.h"
#include "capture/CCapturePart.h"
#include "capture/CCapturePattern.h"
#include "capture/CaptureLimits.h"
#include "core/CFileOperator.h"
#include "core/DelayUnit.h"
#include "core/MessageFunctions.h"
#include "platform/CFile.h"
#include "platform/CodePage.h"
#include "platform/Host.h"

namespace {

const char kOpenFailed[] = "ファイルのオープンに失敗しました。";
const char kOldBinaryMagic[] = "RUVO ANM";  // and a zero byte
constexpr int kOldBinaryDelay = 33;
// The older text reader took lines in pieces of this many bytes.
constexpr int kTextPiece = 1022;

// The error_code overload reports a missing path as false instead of throwing, and directories are
// turned away before the open.
bool OpenRegular(CFile& file, const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && file.Open(path, CFile::modeRead | CFile::shareDenyWrite);
}

const std::string& TextMagic() {
    // The files hold this text in code page 932, so the literal is converted before comparing,
    // once, on first use.
    static const std::string magic = Utf8ToCp932(";RUVO用アニメーションデータ");
    return magic;
}

bool BeginsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// The leading decimal integer (after blanks, with a sign), saturated; 0 when
// there is none.
int64_t LeadingInt(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    bool negative = false;
    // Either sign is stepped over, but only a minus negates: "-12px" gives -12.
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    int64_t value = 0;
    // Once the value reaches 2^40, further digits are passed over but not added, so it stays below
    // 10 * 2^40 and cannot overflow. Callers clamp it to their own range.
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value < (int64_t(1) << 40)) value = value * 10 + (*text - '0');
    return negative ? -value : value;
}

// One line of the text form applied to the document.
class COldTextReader {
public:
    explicit COldTextReader(CCaptureData& data) : m_data(data) {}

    void Apply(const std::string& line);
    bool SawVersion() const { return m_started; }

private:
    CCapturePart* CurrentPart() const;
    CCaptureFrame* CurrentFrame() const;

    CCaptureData& m_data;
    // Set by the version line; until then other lines have no effect, and a file that never sets
    // it fails to load.
    bool m_started = false;
};

// Lines carry no index, so they apply to the last frame of the last pattern. A pattern just added
// has no frame yet and gives null.
CCaptureFrame* COldTextReader::CurrentFrame() const {
    const int patterns = m_data.GetPatternCount();
    if (patterns == 0) return nullptr;
    const CCapturePattern& pattern = *m_data.GetPattern(patterns - 1);
    return pattern.GetFrameCount() ? pattern.GetFrame(pattern.GetFrameCount() - 1) : nullptr;
}

CCapturePart* COldTextReader::CurrentPart() const {
    const CCaptureFrame* frame = CurrentFrame();
    return frame && frame->GetPartCount() ? frame->GetPart(frame->GetPartCount() - 1) : nullptr;
}

void COldTextReader::Apply(const std::string& line) {
    // The file's first line, the magic, starts with a semicolon and is skipped here as well.
    if (line.empty() || line[0] == ';') return;
    // Gives the text after the key, or null when the line does not start with it. The tabs belong
    // to the key, and an empty value still matches, because it points at an empty string and is
    // not null.
    auto value = [&line](const char* key) -> const char* {
        const size_t n = std::strlen(key);
        return line.compare(0, n, key) == 0 ? line.c_str() + n : nullptr;
    };
    if (value("ANIME_VERSION=")) {
        m_started = true;
        return;
    }
    if (!m_started) return;
    if (const char* v = value("PATTERN_NAME=")) {
        auto* pattern = new CCapturePattern;
        pattern->m_name = Cp932ToUtf8(v);
        m_data.AppendPattern(pattern);
        return;
    }
    if (value("\tFRAME_NUMBER=")) {
        // A frame before any pattern has nowhere to go and is dropped.
        if (m_data.GetPatternCount() == 0) return;
        auto* frame = new CCaptureFrame;
        // The part is added at once because the lines that follow fill it in; the frame number
        // itself is not used.
        frame->AppendPart(new CCapturePart);
        m_data.GetPattern(m_data.GetPatternCount() - 1)->AppendFrame(frame);
        return;
    }
    CCapturePart* part = CurrentPart();
    // Past this check CurrentFrame cannot be null either, which the delay line below relies on.
    if (!part) return;
    // Width and height are added to the left and top already read, so the source position has to
    // come first: SRC_X=10 and then WIDTH=32 gives a right edge of 42.
    CRect& rect = part->m_srcRect;
    if (const char* v = value("\t\tFILENAME="))
        part->m_path = Cp932ToUtf8(v);
    else if (const char* v = value("\t\tWIN_TITLE=")) {
        // The title only fills an empty path, while a file name always replaces it, so a non-empty
        // file name wins in either order.
        if (part->m_path.empty()) part->m_path = Cp932ToUtf8(v);
    } else if (const char* v = value("\t\tSRC_X="))
        rect.left = ClampCaptureX(LeadingInt(v));
    else if (const char* v = value("\t\tSRC_Y="))
        rect.top = ClampCaptureY(LeadingInt(v));
    else if (const char* v = value("\t\tWIDTH="))
        rect.right = ClampCaptureX(rect.left + LeadingInt(v));
    else if (const char* v = value("\t\tHEIGHT="))
        rect.bottom = ClampCaptureY(rect.top + LeadingInt(v));
    else if (const char* v = value("\t\tLAYER_NUM="))
        part->m_layerLink.SetIndex(ClampRange(LeadingInt(v), -1, std::numeric_limits<int>::max()));
    else if (const char* v = value("\t\tDEST_X="))
        part->m_dest.x = ClampCaptureX(LeadingInt(v));
    else if (const char* v = value("\t\tDEST_Y="))
        part->m_dest.y = ClampCaptureY(LeadingInt(v));
    else if (const char* v = value("\t\tDELAY="))
        CurrentFrame()->SetDelay(ClampDelayInUnit(ClampRange(LeadingInt(v), 0, kMaxDelayRaw), 2), 2);
    else if (const char* v = value("\t\tLAYER_ADD="))
        part->m_visibleLayer = LeadingInt(v) != 0 ? 1 : 0;
    else if (const char* v = value("\t\tCKEY_ENABLE="))
        part->SetTransparent(LeadingInt(v) != 0 ? 1 : 0, true);
}

// One frame record of the fixed-layout form.
void ReadOldBinaryFrame(CFileOperator& reader, CCapturePattern& pattern, CSize size) {
    // The fields must be read in this order. All reads come before the frame is created, so one
    // that throws leaves no half-filled frame in the pattern.
    const uint32_t x = reader.ReadDword();
    const uint32_t y = reader.ReadDword();
    const uint16_t layerIndex = reader.ReadWord();
    const uint16_t pathLength = reader.ReadWord();
    std::string path;
    reader.ReadString(path, pathLength);
    auto frame = std::make_unique<CCaptureFrame>();
    // The record has no delay field, so every frame gets the same one.
    frame->SetDelayRaw(kOldBinaryDelay);
    auto* part = new CCapturePart;
    part->m_path = path;
    // x and y are unsigned and widen to 64 bits, so 0xFFFFFFFF is cut to the canvas limit and is
    // not taken as -1.
    const int left = ClampCaptureX(x), top = ClampCaptureY(y);
    part->m_srcRect = CRect(left, top, ClampCaptureX(int64_t(left) + size.cx), ClampCaptureY(int64_t(top) + size.cy));
    part->m_layerLink.SetIndex(layerIndex);
    part->m_dest = CPoint();
    part->SetTransparent(0, false);
    part->SetVisibleLayer(0, true);
    frame->AppendPart(part);
    pattern.AppendFrame(frame.release());
}

}  // namespace

int DetectAnmFormat(const std::string& path) {
    CFile file;
    if (!OpenRegular(file, path)) {
        AfxMessageBox(kOpenFailed, MB_OK | MB_ICONERROR);
        // The same result as for an unrecognised file, but only this case shows a message.
        return kAnmUnknown;
    }
    std::string head(30, '\0');
    // Cut to the bytes actually read, so a short file is not compared with padding. The 30 bytes
    // are enough for the longest magic, the text one with 27.
    head.resize(file.Read(head.data(), uint32_t(head.size())));
    if (BeginsWith(head, TextMagic())) return kAnmOldText;
    if (BeginsWith(head, kOldBinaryMagic)) return kAnmOldBinary;
    if (BeginsWith(head, "RUVO2ANM")) return kAnmCurrent;
    return kAnmUnknown;
}

bool LoadOldBinaryAnm(CCaptureData& data, const std::string& path) {
    CFile file;
    if (!OpenRegular(file, path)) {
        AfxMessageBox(kOpenFailed, MB_OK | MB_ICONERROR);
        return false;
    }
    try {
        CFileOperator reader(&file);
        char magic[10];
        reader.Read(magic, sizeof magic);
        // Nine bytes are compared, the closing zero included; the tenth is read only to reach the
        // width.
        if (std::memcmp(magic, kOldBinaryMagic, 9) != 0) return false;
        auto* pattern = new CCapturePattern;
        // The pattern joins the data before its frames are read, so after a false return the data
        // may already hold some of them.
        data.GetPatterns().InsertElement(0, pattern, true, true);
        const uint32_t width = reader.ReadDword();
        const uint32_t height = reader.ReadDword();
        // One size for the whole file; each frame record has only a position.
        const CSize size(ClampCaptureX(width), ClampCaptureY(height));
        const uint16_t frames = reader.ReadWord();
        for (int i = 0; i < frames; ++i) ReadOldBinaryFrame(reader, *pattern, size);
    } catch (const CFileException& e) {
        AfxMessageBox(GetExceptionMessage(e), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

bool LoadOldTextAnm(CCaptureData& data, const std::string& path) {
    std::error_code ec;
    std::FILE* file = std::filesystem::is_regular_file(path, ec) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!file) {
        AfxMessageBox(kOpenFailed, MB_OK | MB_ICONERROR);
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
    COldTextReader reader(data);
    char piece[kTextPiece + 1];
    // A line over 1022 bytes arrives in pieces, each applied as a line of its own: one of 1500
    // bytes gives 1022 and then 478.
    while (std::fgets(piece, sizeof piece, file)) {
        std::string line(piece);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        // Binary mode keeps both line end characters, so the carriage return is last only once the
        // newline is gone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        reader.Apply(line);
    }
    return reader.SawVersion();
}
