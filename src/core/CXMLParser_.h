#pragma once
// Reads the program's own XML files back: a tree of element nodes that refer
// to ranges of the file's text. Not a general XML processor: no DTD, no
// namespaces, no character references, no CDATA. The file's code page 932
// bytes become UTF-8 once, when it is loaded.
//
// The file is outside input: nesting, the number of elements and attributes
// and the file size are limited, and every failure leaves its message in
// g_strXMLErrorText and a false result.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/CAutoDeletePtrList.h"
#include "platform/Geometry.h"

// The message of the last failed load, for the caller's message box.
extern std::string g_strXMLErrorText;

class CXMLParser_ {
public:
    static constexpr int kMaxDepth = 256;
    static constexpr size_t kMaxItems = 1000000;  // elements and attributes
    static constexpr uint64_t kMaxFileSize = 64ull << 20;

    using Children = CAutoDeletePtrList<CXMLParser_>;
    using Attributes = std::unordered_map<std::string, std::string>;

    // An empty root.
    CXMLParser_() = default;
    CXMLParser_(const CXMLParser_&) = delete;
    CXMLParser_& operator=(const CXMLParser_&) = delete;
    virtual ~CXMLParser_() = default;

    // Reads and parses a whole file into this root, replacing what it held.
    bool Load(const std::string& path);
    // Parses a file's bytes (code page 932) into this root.
    bool LoadText(const std::string& bytes);
    // Parses this node's content; endOffset receives the end of its end tag.
    bool Parse(bool isRoot, size_t* endOffset = nullptr);
    // Offset of the next tag at or after start, -1 when there is none.
    long FindTag(std::string& tag, long start) const;

    std::string GetName() const;
    // 1-based line of an offset of the text.
    int GetLineNumber(size_t offset) const;
    // The first direct child of exactly this name.
    const CXMLParser_* FindChild(const std::string& name) const;
    // Decoded content of the named child (of this node when name is empty);
    // the default when there is no such child or its content is empty.
    std::string GetText(const std::string& name, const std::string& defaultText = {}) const;
    int GetInt(const std::string& name, int defaultValue) const;
    CPoint GetDestPos(const CPoint& defaultPoint) const;
    // "left,top,width,height" of the child "SrcRect".
    CRect GetSrcRect(const CRect& defaultRect) const;

    const Children& GetChildren() const { return m_children; }
    // Attribute names are lower-cased, values decoded.
    const Attributes& GetAttributes() const { return m_attributes; }

private:
    struct Budget {
        size_t items = 0;
    };

    CXMLParser_(const std::string* source, size_t nameStart, size_t nameEnd, size_t contentStart);
    bool ParseNode(bool isRoot, size_t* endOffset, int depth, Budget& budget);
    bool ParseAttributes(const std::string& tag, size_t tagOffset, Budget& budget);
    bool Fail(const std::string& message) const;
    const std::string& Source() const;

    std::unique_ptr<std::string> m_ownedSource;  // set on a loaded root
    const std::string* m_source = nullptr;
    Children m_children;
    size_t m_nameStart = 0, m_nameEnd = 0;
    size_t m_contentStart = 0, m_contentEnd = 0;
    Attributes m_attributes;
};
