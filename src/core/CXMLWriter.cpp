/*
 * Builds an XML file line by line in a temporary file and swaps it in for the target at the end.
 * Open starts the file, the element calls turn their values into text for PutLine, and Close
 * decides whether the result replaces the target. The stack of open element names supplies both
 * the indentation and the end tags. A failed write does not interrupt the caller; it is remembered
 * until Close reports it.
 */
#include "core/CXMLWriter.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "core/XMLText.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/SafeSave.h"

namespace {

std::string VFormat(const char* format, va_list args) {
    va_list copy;
    // The measuring call uses up its argument list, so it gets a copy and args stays fresh for the
    // second call.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    // One byte more than the text, for the terminator vsnprintf writes; the resize below drops it
    // again.
    std::string text(size_t(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(size_t(n));
    return text;
}

}  // namespace

CXMLWriter::~CXMLWriter() { Close(); }

bool CXMLWriter::Open(const std::string& path) {
    // A file still open from an earlier Open is dropped here, and its target stays as it was.
    Discard();
    m_openElements.clear();
    m_failed = false;
    std::error_code ec;
    const std::string target = ResolveSaveTarget(path);
    if (!std::filesystem::is_directory(target, ec)) m_tempPath = CreateSaveTemporary(target);
    if (!m_tempPath.empty() && !(m_file = std::fopen(m_tempPath.c_str(), "wb"))) {
        std::remove(m_tempPath.c_str());
        m_tempPath.clear();
    }
    if (!m_file) {
        AfxMessageBox("ファイルのオープンに失敗しました。\n\n" + path, MB_OK);
        return false;
    }
    m_path = path;
    m_target = target;
    PutLine("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>");
    PutLine("");
    return true;
}

bool CXMLWriter::Close() {
    if (!m_file) return true;
    bool ok = !m_failed && std::fflush(m_file) == 0 && !std::ferror(m_file);
    // The close comes before "&& ok" so that the file is closed even after an earlier failure;
    // only then may it be moved or removed.
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    ok = ok && ReplaceWithSaveTemporary(m_tempPath, m_target) == SafeSaveResult::ok;
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(m_tempPath, ec);
        AfxMessageBox("ファイルの書き込みに失敗しました。\n\n" + m_path, MB_OK);
    }
    m_tempPath.clear();
    return ok;
}

void CXMLWriter::Discard() {
    if (!m_file) return;
    std::fclose(m_file);
    m_file = nullptr;
    std::error_code ec;
    std::filesystem::remove(m_tempPath, ec);
    m_tempPath.clear();
}

void CXMLWriter::PutLine(const std::string& text) {
    if (!m_file) return;
    std::string line(m_openElements.size(), '\t');
    // Every line feed, also one inside a value, becomes CR LF on disk.
    for (char c : text) {
        // Only the first line of a value with line feeds is indented, as tabs inside it would
        // become part of the value.
        if (c == '\n') line += '\r';
        line += c;
    }
    line += "\r\n";
    const std::string bytes = Utf8ToCp932(line);
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) m_failed = true;
}

void CXMLWriter::WriteLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = VFormat(format, args);
    va_end(args);
    PutLine(text);
}

void CXMLWriter::BeginElement(const std::string& name) {
    PutLine("<" + name + ">");
    // Pushed after the start tag is written, and popped before the end tag, so both tags get the
    // same indentation and the content one tab more.
    m_openElements.push_back(name);
}

void CXMLWriter::EndElement() {
    if (m_openElements.empty()) return;
    const std::string name = std::move(m_openElements.back());
    m_openElements.pop_back();
    PutLine("</" + name + ">");
}

void CXMLWriter::WriteElement(const std::string& name, const std::string& value) {
    PutLine("<" + name + ">" + XmlEscape(value) + "</" + name + ">");
}

void CXMLWriter::WriteElementFormat(const std::string& name, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string value = VFormat(format, args);
    va_end(args);
    // Escaping follows formatting, so markup characters that come from the arguments are escaped
    // too; WriteLine escapes nothing.
    WriteElement(name, value);
}

void CXMLWriter::WriteInt(const std::string& name, int value) { WriteElement(name, std::to_string(value)); }

void CXMLWriter::WriteByte(const std::string& name, uint8_t value) {
    WriteElement(name, std::to_string(unsigned(value)));
}

void CXMLWriter::WriteDestPos(const CPoint& point) {
    WriteElementFormat("DestPos", "%d,%d", int(point.x), int(point.y));
}

void CXMLWriter::WriteRect(const std::string& name, const CRect& rect) {
    // A rectangle with left 10, top 20, right 110 and bottom 70 is written as "10,20,100,50".
    WriteElementFormat(name, "%d,%d,%d,%d", int(rect.left), int(rect.top), int(rect.Width()), int(rect.Height()));
}
