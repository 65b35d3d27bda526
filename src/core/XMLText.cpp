#include "core/XMLText.h"

namespace {

// Every occurrence of from (never empty), left to right, in one pass.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    size_t hit = text.find(from);
    if (hit == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (; hit != std::string::npos; pos = hit + from.size(), hit = text.find(from, pos)) {
        out.append(text, pos, hit - pos);
        out += to;
    }
    out.append(text, pos);
    text.swap(out);
}

}  // namespace

std::string XmlEscape(const std::string& text) {
    std::string out = text;
    ReplaceAll(out, "&", "&amp;");
    // A blank is written as a character reference so that standard XML readers
    // accept the file; "&nbsp;" of older files is still read as a blank.
    ReplaceAll(out, " ", "&#32;");
    ReplaceAll(out, "<", "&lt;");
    ReplaceAll(out, ">", "&gt;");
    ReplaceAll(out, "\"", "&quot;");
    ReplaceAll(out, "'", "&apos;");
    return out;
}

std::string XmlDecode(const std::string& text) {
    std::string out = text;
    ReplaceAll(out, "&lt;", "<");
    ReplaceAll(out, "&gt;", ">");
    ReplaceAll(out, "&quot;", "\"");
    ReplaceAll(out, "&apos;", "'");
    ReplaceAll(out, "&nbsp;", " ");
    ReplaceAll(out, "&#32;", " ");
    ReplaceAll(out, "&amp;", "&");
    return out;
}
