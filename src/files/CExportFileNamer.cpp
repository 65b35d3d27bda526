/*
 * Builds the paths of one export: the constructor splits the stored path once, and each call of
 * Next puts a new middle part between title and extension. The running number and the set of paths
 * given out live in the object, so one object must serve the whole export.
 */
#include "files/CExportFileNamer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/TextFunctions.h"

namespace {

struct Replacement {
    char from;
    const char* to;
};
// In this order, as the names have always been written.
const Replacement kReplacements[] = {
    {'\\', "￥"}, {'/', "／"}, {':', "："}, {'?', "？"}, {'"', "”"},
    {'<', "＜"},  {'>', "＞"}, {'.', "．"}, {'*', "＊"}, {'|', "｜"},
};

// The longest beginning of whole UTF-8 characters of at most limit bytes.
std::string CutUtf8(const std::string& text, size_t limit) {
    // With a limit of 5, a one-byte character followed by two three-byte ones is cut to 4 bytes,
    // since the third would end at 7.
    size_t end = 0;
    while (end < text.size()) {
        const size_t length = Utf8CharLengthAt(text, end);
        if (end + length > limit) break;
        end += length;
    }
    return text.substr(0, end);
}

}  // namespace

CExportFileNamer::CExportFileNamer(const std::string& storedPath, int nameFormat) : m_format(nameFormat) {
    // "out/walk.png" gives "out/", "walk" and ".png".
    const std::filesystem::path path(storedPath);
    if (path.has_parent_path()) m_folder = path.parent_path().string() + "/";
    m_title = path.stem().string();
    m_extension = path.extension().string();
}

// Going byte by byte is enough: the bytes of a multi-byte UTF-8 character are all 0x80 or above
// and match none of the tests.
std::string CExportFileNamer::ReplaceUnsafeCharacters(const std::string& name) {
    std::string safe;
    for (const char c : name) {
        const auto* r = std::find_if(std::begin(kReplacements), std::end(kReplacements),
                                     [c](const Replacement& x) { return x.from == c; });
        if (r != std::end(kReplacements))
            safe += r->to;
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            safe += '_';
        else
            safe += c;
    }
    return safe;
}

std::string CExportFileNamer::Compose(const std::string& middle, const std::string& suffix) const {
    // The page name is the part that gives way when the name is too long.
    const size_t fixed = m_title.size() + suffix.size() + m_extension.size();
    // A title of 10 bytes, the suffix "_2" and ".png" leave 239 bytes for the middle. When the
    // fixed parts already fill the limit, the middle disappears.
    const size_t room = fixed < kMaxComponentBytes ? kMaxComponentBytes - fixed : 0;
    return m_folder + m_title + CutUtf8(middle, room) + suffix + m_extension;
}

std::string CExportFileNamer::Next(const std::string& pageName) {
    std::string middle;
    switch (m_format) {
    // The number stands before the page name, so cutting takes the end of the name first. Numbers
    // start at 0: "_000_".
    case kNumberAndName: middle = FormatString("_%03d_", m_number++) + ReplaceUnsafeCharacters(pageName); break;
    case kName:
        middle = "_";
        middle += ReplaceUnsafeCharacters(pageName);
        break;
    default: middle = FormatString("_%03d", m_number++); break;
    }
    std::string path = Compose(middle, {});
    // The suffix is added after the cut, so long names that become equal by cutting still get
    // different paths.
    for (int n = 2; m_used.count(path); ++n) path = Compose(middle, FormatString("_%d", n));
    m_used.insert(path);
    return path;
}
