#pragma once
// Writes the program's own XML files: a "Shift_JIS" declaration, one element
// per line indented by tabs, values as element text, CR LF line ends, texts
// in code page 932. The data goes to a temporary file beside the target,
// which replaces the target only once everything is written.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Geometry.h"

class CXMLWriter {
public:
    CXMLWriter() = default;
    CXMLWriter(const CXMLWriter&) = delete;
    CXMLWriter& operator=(const CXMLWriter&) = delete;
    // Closes the file when it is open; writes no end tags of its own.
    virtual ~CXMLWriter();

    // Begins the file and writes the declaration; a message box tells when
    // the file cannot be made.
    bool Open(const std::string& path);
    // Puts the written file in place of the target; a message box tells when
    // it could not be written. True when nothing was open.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }

    void BeginElement(const std::string& name);
    void EndElement();
    void WriteLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteElement(const std::string& name, const std::string& value);
    void WriteElementFormat(const std::string& name, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void WriteInt(const std::string& name, int value);
    void WriteByte(const std::string& name, uint8_t value);
    void WriteDestPos(const CPoint& point);
    // left, top, width, height
    void WriteRect(const std::string& name, const CRect& rect);

private:
    void PutLine(const std::string& text);
    void Discard();

    std::FILE* m_file = nullptr;
    std::string m_path;
    std::string m_target;  // m_path, or the file a symbolic link there names
    std::string m_tempPath;
    std::vector<std::string> m_openElements;
    bool m_failed = false;
};
