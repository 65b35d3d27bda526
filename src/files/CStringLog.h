#pragma once
// Remarks of a batch over many files (a file skipped, a format not
// supported), collected instead of a message box each and shown together at
// the end. Reading the text takes it out of the log.
#include <string>

class CStringLog {
public:
    virtual ~CStringLog() = default;
    bool IsEmpty() const { return m_text.empty(); }
    // The collected text with each line feed as carriage return + line feed,
    // for an edit control; the log is empty afterwards.
    std::string GetText();
    void Append(const std::string& text) { m_text += text; }

private:
    std::string m_text;
};

// Appends the printf-style formatted arguments.
void WriteFormatted(CStringLog& log, const char* format, ...) __attribute__((format(printf, 2, 3)));
