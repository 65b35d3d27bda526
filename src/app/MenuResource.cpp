/*
 * Reads a line-based menu description into a tree of MenuItem. ParseMenuResource cuts the text
 * into trimmed lines and keeps a stack of the popups still open: POPUP pushes, END pops, and
 * MENUITEM goes into the innermost one. The helpers consume a line from the left through string
 * views, so text is copied only when it enters an item. LoadMenuResource feeds the same parser
 * from the program's resources.
 */
#include "app/MenuResource.h"

#include <charconv>

#include "core/IResourceProvider.h"

namespace {

// Carriage returns count as blanks too, so lines ending in CR LF parse like those ending in LF.
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The word must be followed by a blank or the end of the line, so "POPUPS" is not taken for
// "POPUP".
bool StartsWithWord(std::string_view text, std::string_view word) {
    return text.substr(0, word.size()) == word &&
           (text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '\t');
}

// A quoted text at the start of rest; rest is left behind its closing quote.
bool TakeQuoted(std::string_view& rest, std::string& text) {
    rest = Trim(rest);
    if (rest.empty() || rest.front() != '"') return false;
    text.clear();
    for (size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] != '"') {
            text += rest[i];
            continue;
        }
        // A doubled quote stands for one quote and does not end the text: "a""b" yields a"b.
        if (i + 1 < rest.size() && rest[i + 1] == '"') {
            text += '"';
            ++i;
            continue;
        }
        rest = rest.substr(i + 1);
        // The cut comes after the closing quote has been found, so whatever stands behind the tab
        // must still be correctly quoted.
        if (const size_t tab = text.find('\t'); tab != std::string::npos) text.resize(tab);
        return true;
    }
    return false;
}

bool TakeId(std::string_view rest, int& id) {
    rest = Trim(rest);
    if (rest.empty() || rest.front() != ',') return false;
    rest = Trim(rest.substr(1));
    // The number must use up the whole remainder and lie in 1 to 65535; "57601 x" and 0 are both
    // refused.
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
    return error == std::errc() && end == rest.data() + rest.size() && id > 0 && id <= 0xFFFF;
}

}  // namespace

bool ParseMenuResource(std::string_view text, std::vector<MenuItem>& menus, std::string* error) {
    menus.clear();
    // Pointers into the growing vectors stay valid because new items go only into the innermost
    // open popup, or into menus when none is open. The vector that may reallocate thus never holds
    // an element this stack points to.
    std::vector<MenuItem*> open;
    int lineNumber = 0;
    // Clears the result as well, so a failed parse leaves no half-built tree behind.
    auto fail = [&](const char* what) {
        if (error) *error = "メニューリソースの" + std::to_string(lineNumber) + "行目: " + what;
        menus.clear();
        return false;
    };
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (line.empty() || line.substr(0, 2) == "//") continue;

        if (StartsWithWord(line, "POPUP")) {
            // With a limit of 8, the eighth nested popup is accepted while seven are open, and a
            // ninth is refused.
            if (int(open.size()) >= kMaxMenuDepth) return fail("ポップアップの入れ子が深すぎます。");
            MenuItem popup;
            popup.kind = MenuItem::Popup;
            std::string_view rest = line.substr(5);
            if (!TakeQuoted(rest, popup.text) || !Trim(rest).empty()) return fail("POPUPの書式が不正です。");
            std::vector<MenuItem>& siblings = open.empty() ? menus : open.back()->items;
            siblings.push_back(std::move(popup));
            open.push_back(&siblings.back());
        } else if (line == "END") {
            if (open.empty()) return fail("対応するPOPUPがありません。");
            open.pop_back();
        } else if (StartsWithWord(line, "MENUITEM")) {
            if (open.empty()) return fail("MENUITEMがPOPUPの外にあります。");
            MenuItem item;
            std::string_view rest = Trim(line.substr(8));
            if (rest == "SEPARATOR") {
                item.kind = MenuItem::Separator;
            } else if (!TakeQuoted(rest, item.text) || !TakeId(rest, item.id)) {
                return fail("MENUITEMの書式が不正です。");
            }
            open.back()->items.push_back(std::move(item));
        } else {
            return fail("不明な行です。");
        }
    }
    if (!open.empty()) return fail("ENDが足りません。");
    return true;
}

bool LoadMenuResource(int resourceId, std::vector<MenuItem>& menus) {
    IResourceProvider* resources = ResourceProvider();
    const auto bytes = resources ? resources->GetResource(resourceId, "MENU") : std::nullopt;
    // The view refers to memory held by bytes, which lives until the parser has copied the texts
    // it needs.
    return bytes &&
           ParseMenuResource(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), menus);
}
