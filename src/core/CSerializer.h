#pragma once
// One file format: what it can do (read, write), its file-dialog filters,
// and the error text of its last failure. Readers and writers show nothing
// for an ordinary failure; they leave one sentence in the error text and
// return false, and the caller decides whether to show it.
#include <string>

class CSerializer {
public:
    enum : int { kCapsRead = 1, kCapsWrite = 2 };

    CSerializer() = default;
    virtual ~CSerializer() = default;
    CSerializer(const CSerializer&) = delete;
    CSerializer& operator=(const CSerializer&) = delete;

    virtual int GetCaps() const { return 0; }
    // Filter number index: its description and its extensions (lower case,
    // without dots, separated by commas); false past the last filter.
    virtual bool GetFilter(int index, std::string& description, std::string& extensions) const;

    // Whether any filter lists the extension (given without its dot; case
    // does not matter).
    bool MatchesExtension(const std::string& extension) const;
    // A message box with the error text, followed by a blank line and the path
    // unless the text holds it already; nothing for an empty error text.
    void ShowError(const std::string& path) const;

    const std::string& GetErrorText() const { return m_errorText; }
    void SetErrorText(const std::string& text) { m_errorText = text; }

protected:
    std::string m_errorText;
};

// The text after the last "." of the path's file name; empty without one.
std::string GetExtensionOfPath(const std::string& path);
// The text followed by a blank line and the path, unless the path is empty or
// the text already holds it.
std::string AppendPathUnlessPresent(const std::string& text, const std::string& path);
