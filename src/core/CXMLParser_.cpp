/*
 * Parses a small XML subset into a tree of nodes that refer to one shared UTF-8 text by offsets
 * instead of copying their names and contents. Load reads a file and hands it to LoadText, which
 * converts the text, makes this object the nameless root and starts the recursive descent. The
 * getters then cut names and contents out of the shared text on demand, so the nodes are usable
 * only while the root's text lives. A failure leaves its message in a global string shared by all
 * parsers and returns false up through the recursion; nodes added before it stay in the tree.
 */
#include "core/CXMLParser_.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "core/MessageFunctions.h"
#include "core/TextFunctions.h"
#include "core/XMLText.h"
#include "platform/CFile.h"
#include "platform/CodePage.h"

std::string g_strXMLErrorText;

namespace {

const char* const kUnknownError = "原因不明のエラーが発生しました。\n\n読み込みを中断します。";
const char* const kReadError = "ファイルの読み込みに失敗しました。\n\n";
const char* const kNoEndTag = "閉じるタグが見つかりません。\n\nタグ : %s\n行数 : %d";
const char* const kNoCommentEnd = "コメントの閉じタグが見つかりません。\n\n行数 : %d";
const char* const kBadAttribute = "属性の解析に失敗しました。\n\nタグ : %s\n行数 : %d";
const char* const kTooDeep = "要素の階層が深すぎます。\n\nタグ : %s\n行数 : %d";
const char* const kTooMany = "要素または属性の数が多すぎます。\n\n行数 : %d";
const char* const kTooLarge = "ファイルが大きすぎます。\n\n";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// atol, saturated to the range of int instead of overflowing.
int Atol(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (IsBlank(text[i]) || text[i] == '\v' || text[i] == '\f')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The cap of 2^32 lies beyond int but leaves room for the next multiplication by 10, so
        // long digit strings cannot overflow; "99999999999" ends as INT_MAX.
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 32);
    }
    if (negative) value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Adds in 64 bits, since the 32-bit sum could overflow before it was clamped.
int32_t ClampedSum(int32_t a, int32_t b) { return int32_t(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX)); }

}  // namespace

CXMLParser_::CXMLParser_(const std::string* source, size_t nameStart, size_t nameEnd, size_t contentStart)
    : m_source(source), m_nameStart(nameStart), m_nameEnd(nameEnd), m_contentStart(contentStart) {}

const std::string& CXMLParser_::Source() const {
    static const std::string empty;
    return m_source ? *m_source : empty;
}

bool CXMLParser_::Fail(const std::string& message) const {
    g_strXMLErrorText = message;
    return false;
}

bool CXMLParser_::Load(const std::string& path) {
    g_strXMLErrorText.clear();
    std::error_code ec;
    // Only a regular file: a pipe or device would block or never end.
    if (!std::filesystem::is_regular_file(path, ec)) return Fail(kReadError + path);
    const uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) return Fail(kReadError + path);
    if (size > kMaxFileSize) return Fail(kTooLarge + path);
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareExclusive)) return Fail(kReadError + path);
    try {
        std::string bytes(size_t(size), '\0');
        // Cuts the buffer to the count Read reports, so no zero padding reaches the parser.
        bytes.resize(file.Read(bytes.data(), uint32_t(size)));
        return LoadText(bytes);
    } catch (const CFileException& e) {
        return Fail(GetExceptionMessage(e));
    } catch (...) {
        return Fail(kUnknownError);
    }
}

bool CXMLParser_::LoadText(const std::string& bytes) {
    g_strXMLErrorText.clear();
    // The old children point into the old text, so they go before it is replaced.
    m_children.DeleteAll();
    m_attributes.clear();
    m_ownedSource = std::make_unique<std::string>(Cp932ToUtf8(bytes));
    m_source = m_ownedSource.get();
    m_nameStart = m_nameEnd = 0;
    m_contentStart = 0;
    // The root has no end tag to set this, so its content is the whole text.
    m_contentEnd = m_source->size();
    return Parse(true);
}

bool CXMLParser_::Parse(bool isRoot, size_t* endOffset) {
    // One budget serves the whole descent, so the item limit holds for the tree and not for each
    // element.
    Budget budget;
    return ParseNode(isRoot, endOffset, 0, budget);
}

long CXMLParser_::FindTag(std::string& tag, long start) const {
    const std::string& text = Source();
    if (start < 0 || size_t(start) >= text.size()) return -1;
    const size_t open = text.find('<', size_t(start));
    // At least one character must follow the "<"; a tag returned from here thus has two or more
    // characters, and callers may read tag[1] unchecked.
    if (open == std::string::npos || open + 1 >= text.size()) return -1;
    const size_t close = text.find('>', open + 1);
    if (close == std::string::npos) return -1;
    tag.assign(text, open, close - open + 1);
    return long(open);
}

// Walks the content from tag to tag. A start tag adds a child, which parses itself up to its own
// end tag and reports the offset behind it, where this loop goes on. Text between tags is not
// stored; GetText takes it from the offsets later.
bool CXMLParser_::ParseNode(bool isRoot, size_t* endOffset, int depth, Budget& budget) {
    const std::string& text = Source();
    const std::string name = GetName();
    const std::string expectedEnd = "</" + name + ">";
    size_t pos = m_contentStart;
    std::string tag;
    for (;;) {
        const long found = FindTag(tag, long(pos));
        if (found < 0) {
            // For the root, running out of tags is the normal end; any other element is still
            // waiting for its end tag.
            if (isRoot) return true;
            return Fail(FormatString(kNoEndTag, name.c_str(), GetLineNumber(m_contentStart)));
        }
        const size_t at = size_t(found);
        const size_t tagEnd = at + tag.size();
        if (tag[1] == '?') {
            pos = tagEnd;
        } else if (tag.compare(0, 4, "<!--") == 0) {
            // FindTag stops at the first ">", which may lie inside the comment: "<!-- a > b -->"
            // arrives as "<!-- a >". The real end is therefore searched for in the text.
            const size_t close = text.find("-->", at + 4);
            if (close == std::string::npos) return Fail(FormatString(kNoCommentEnd, GetLineNumber(at)));
            pos = close + 3;
        } else if (tag[1] == '/') {
            // The match is exact, including case and blanks, so "</a >" does not close "a". The
            // line reported is where the open element's content begins, not where the wrong tag
            // stands.
            if (tag != expectedEnd) return Fail(FormatString(kNoEndTag, name.c_str(), GetLineNumber(m_contentStart)));
            m_contentEnd = at;
            if (endOffset) *endOffset = tagEnd;
            return true;
        } else {
            size_t nameLength = 1;
            while (nameLength < tag.size() && !IsBlank(tag[nameLength]) && tag[nameLength] != '>' &&
                   tag[nameLength] != '/') {
                ++nameLength;
            }
            const std::string childName = tag.substr(1, nameLength - 1);
            if (depth + 1 > kMaxDepth) return Fail(FormatString(kTooDeep, childName.c_str(), GetLineNumber(at)));
            // Elements and attributes draw on the same count.
            if (++budget.items > kMaxItems) return Fail(FormatString(kTooMany, GetLineNumber(at)));
            CXMLParser_& child = *m_children.AddTail(
                std::unique_ptr<CXMLParser_>(new CXMLParser_(m_source, at + 1, at + nameLength, tagEnd)));
            if (!child.ParseAttributes(tag, at, budget)) return false;
            if (tag.size() >= 3 && tag.compare(tag.size() - 2, 2, "/>") == 0) {
                // Equal offsets mark the content as empty, so GetText gives the default for it.
                child.m_contentEnd = child.m_contentStart;
                pos = tagEnd;
            } else {
                size_t childEnd = 0;
                if (!child.ParseNode(false, &childEnd, depth + 1, budget)) return false;
                pos = childEnd;
            }
        }
    }
}

// Works from one "=" to the next and takes the name backwards from it. In <a x="1"> the "=" is at
// 4, the blank before the name at 2, so the name is "x"; the value lies between the quotes at 5
// and 7, and the search resumes at 8. Blanks around the "=" and values not in double quotes are
// errors.
bool CXMLParser_::ParseAttributes(const std::string& tag, size_t tagOffset, Budget& budget) {
    auto fail = [&] { return Fail(FormatString(kBadAttribute, GetName().c_str(), GetLineNumber(tagOffset))); };
    size_t b = 0;
    while (b < tag.size()) {
        const size_t eq = tag.find('=', b);
        if (eq == std::string::npos) break;
        size_t blank = eq;
        while (blank > b && !IsBlank(tag[blank - 1])) --blank;
        if (blank == b || blank == eq) return fail();  // no blank before the name, or an empty name
        if (eq + 1 >= tag.size() || tag[eq + 1] != '"') return fail();
        const size_t close = tag.find('"', eq + 2);
        if (close == std::string::npos) return fail();
        if (++budget.items > kMaxItems) return Fail(FormatString(kTooMany, GetLineNumber(tagOffset)));
        std::string name = tag.substr(blank, eq - blank);
        // The text is UTF-8 by now, so only ASCII letters have case.
        for (char& c : name) {
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        }
        // A repeated attribute overwrites the earlier value.
        m_attributes[name] = XmlDecode(tag.substr(eq + 2, close - eq - 2));
        b = close + 1;
    }
    return true;
}

std::string CXMLParser_::GetName() const {
    if (m_nameEnd <= m_nameStart) return {};
    return Source().substr(m_nameStart, m_nameEnd - m_nameStart);
}

// Counts from the start of the text on each call, so it suits error messages rather than use per
// tag. Lines start at 1, and an offset past the end counts as the end.
int CXMLParser_::GetLineNumber(size_t offset) const {
    const std::string& text = Source();
    const auto end = text.begin() + long(std::min(offset, text.size()));
    return 1 + int(std::count(text.begin(), end, '\n'));
}

const CXMLParser_* CXMLParser_::FindChild(const std::string& name) const {
    for (const auto& child : m_children) {
        // Only direct children are searched, the first match wins, and case matters, unlike
        // attribute names, which are stored in lower case.
        if (child->GetName() == name) return child.get();
    }
    return nullptr;
}

std::string CXMLParser_::GetText(const std::string& name, const std::string& defaultText) const {
    const CXMLParser_* node = name.empty() ? this : FindChild(name);
    if (!node || node->m_contentEnd <= node->m_contentStart) return defaultText;
    // The content is taken raw, so for an element with children it includes their tags.
    return XmlDecode(node->Source().substr(node->m_contentStart, node->m_contentEnd - node->m_contentStart));
}

int CXMLParser_::GetInt(const std::string& name, int defaultValue) const {
    const std::string text = GetText(name);
    // The default stands in only for missing or empty text; text without a leading number, such as
    // "abc", gives 0.
    return text.empty() ? defaultValue : Atol(text);
}

CPoint CXMLParser_::GetDestPos(const CPoint& defaultPoint) const {
    std::vector<std::string> pieces;
    SplitString(pieces, GetText("DestPos"), ",");
    // Pieces beyond the second are ignored.
    if (pieces.size() < 2) return defaultPoint;
    return CPoint(Atol(pieces[0]), Atol(pieces[1]));
}

CRect CXMLParser_::GetSrcRect(const CRect& defaultRect) const {
    std::vector<std::string> pieces;
    SplitString(pieces, GetText("SrcRect"), ",");
    if (pieces.size() < 4) return defaultRect;
    const int32_t left = Atol(pieces[0]), top = Atol(pieces[1]);
    // The last two numbers are a width and a height: "10,20,30,40" gives right 40 and bottom 60.
    return CRect(left, top, ClampedSum(left, Atol(pieces[2])), ClampedSum(top, Atol(pieces[3])));
}
