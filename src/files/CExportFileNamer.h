#pragma once
// The file names of a numbered export: the stored path's folder, title and
// extension around a running number, a page name or both. A page name comes
// from the document, so it is made one safe file-name piece: the characters
// a file name cannot hold become their full-width forms, control characters
// become "_", and it is cut (between characters) so that the whole name fits
// a file-name component. No two pages of one export get the same file: a
// name met before gets "_2", "_3" ... before its extension.
#include <set>
#include <string>

class CExportFileNamer {
public:
    // The name formats of the export option.
    enum : int { kNumber = 0, kNumberAndName = 1, kName = 2 };
    // The longest file-name component this system takes, in bytes.
    static constexpr size_t kMaxComponentBytes = 255;

    CExportFileNamer(const std::string& storedPath, int nameFormat);
    virtual ~CExportFileNamer() = default;

    // The path for the next page written; the number counts the formats that
    // show it.
    std::string Next(const std::string& pageName);

    // \ / : ? " < > . * | as ￥ ／ ： ？ ” ＜ ＞ ． ＊ ｜, control characters
    // as "_".
    static std::string ReplaceUnsafeCharacters(const std::string& name);

private:
    std::string Compose(const std::string& middle, const std::string& suffix) const;

    std::string m_folder;  // with its closing "/", or empty
    std::string m_title;
    std::string m_extension;  // with its dot, or empty
    int m_format;
    int m_number = 0;
    std::set<std::string> m_used;
};
