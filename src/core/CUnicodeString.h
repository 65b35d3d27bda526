#pragma once
// UTF-16 text for what the text tools draw: it may hold characters that code
// page 932 cannot, so it never passes through the stored-format conversion.
// Copies are deep; an empty string holds no buffer.
#include <string>
#include <vector>

class CUnicodeString {
public:
    CUnicodeString() = default;
    explicit CUnicodeString(const char16_t* text) { Assign(text, -1); }
    CUnicodeString(const CUnicodeString&) = default;
    CUnicodeString(CUnicodeString&&) noexcept = default;
    CUnicodeString& operator=(const CUnicodeString&) = default;
    CUnicodeString& operator=(CUnicodeString&&) noexcept = default;
    virtual ~CUnicodeString() = default;

    // length -1: up to the terminating zero; a null text or a length below 1
    // (other than -1) gives the empty string.
    void Assign(const char16_t* text, int length = -1);
    void Empty();
    // A fresh zero-filled buffer of n + 1 code units for the caller to fill;
    // ReleaseBuffer then takes the length up to the first zero.
    char16_t* GetBuffer(int n);
    void ReleaseBuffer();

    // Replaces every "\r\n" by "\n"; returns how many were replaced.
    int NormalizeLineBreaks();
    void SetSampleText();
    // Index of the first "\n" at or after start; -1 when there is none.
    int FindLineBreak(int start) const;
    // Negative start or count counts as 0; the count is cut to what is left.
    CUnicodeString Mid(int start, int count) const;
    CUnicodeString Mid(int start) const;
    // Appends the pieces between "\n" characters, the last one included.
    void SplitLines(std::vector<CUnicodeString>& lines) const;

    int GetLength() const { return int(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    // Zero-terminated; "" when empty.
    const char16_t* GetString() const { return m_text.c_str(); }
    const std::u16string& Str() const { return m_text; }

    // Invalid UTF-8 bytes and lone surrogates become U+FFFD.
    static CUnicodeString FromUtf8(const std::string& utf8);
    std::string ToUtf8() const;

    bool operator==(const CUnicodeString& o) const { return m_text == o.m_text; }
    bool operator!=(const CUnicodeString& o) const { return m_text != o.m_text; }

private:
    std::u16string m_text;
};
