/*
 * Implements three separate pieces of process-wide state: a list of format names whose positions
 * give the format numbers, memory blocks backed by byte vectors, and a pointer to the clipboard in
 * use. The in-process clipboard maps format names, not numbers, to byte copies, and its open flag
 * guards reading and changing data. Nothing here takes a lock.
 */
#include "platform/Clipboard.h"

#include <exception>
#include <map>

struct GlobalBlock {
    std::vector<uint8_t> bytes;
    int locks = 0;
};

namespace {

constexpr unsigned kFirstRegisteredFormat = 0xC000;

std::vector<std::string>& RegisteredNames() {
    static std::vector<std::string> names;
    return names;
}

class ProcessClipboard : public IClipboard {
public:
    // Opening does not nest: a second Open fails until Close clears the flag.
    bool Open() override {
        if (m_open) return false;
        m_open = true;
        return true;
    }
    // The stored formats stay, so the next Open can read them.
    void Close() override { m_open = false; }
    bool Empty() override {
        if (!m_open) return false;
        m_formats.clear();
        return true;
    }
    bool SetData(const std::string& format, const uint8_t* data, size_t size) override {
        if (!m_open || format.empty()) return false;
        // Data already stored under the same name is replaced.
        m_formats[format].assign(data, data + size);
        return true;
    }
    bool GetData(const std::string& format, std::vector<uint8_t>& bytes) override {
        const auto it = m_formats.find(format);
        if (!m_open || it == m_formats.end()) return false;
        bytes = it->second;
        return true;
    }
    bool IsFormatAvailable(const std::string& format) override { return m_formats.count(format) != 0; }
    int CountFormats() override { return int(m_formats.size()); }

private:
    bool m_open = false;
    std::map<std::string, std::vector<uint8_t>> m_formats;
};

ProcessClipboard g_processClipboard;
IClipboard* g_clipboard = &g_processClipboard;

}  // namespace

unsigned RegisterClipboardFormat(const std::string& name) {
    if (name.empty()) return 0;
    auto& names = RegisteredNames();
    // Names are only appended, never removed, so a position stays valid as a number: the third
    // distinct name is at index 2 and gets 0xC002.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return kFirstRegisteredFormat + unsigned(i);
    names.push_back(name);
    return kFirstRegisteredFormat + unsigned(names.size() - 1);
}

std::string GetClipboardFormatName(unsigned format) {
    const auto& names = RegisteredNames();
    // The lower bound is tested first because the unsigned subtraction would wrap for smaller
    // numbers.
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= names.size()) return {};
    return names[format - kFirstRegisteredFormat];
}

// The flags are ignored; every block is zero-filled because resize value-initialises the bytes.
HGLOBAL GlobalAlloc(unsigned, size_t size) {
    try {
        auto* block = new GlobalBlock;
        try {
            block->bytes.resize(size);
        } catch (...) {
            delete block;
            throw;
        }
        return block;
    } catch (const std::exception&) {  // bad_alloc, or a size the vector cannot hold
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL block) {
    if (!block) return nullptr;
    ++block->locks;
    // The vector is not resized after allocation, so the address holds until GlobalFree whatever
    // the lock count. For a block of size zero it may be null.
    return block->bytes.data();
}

bool GlobalUnlock(HGLOBAL block) {
    if (!block) return false;
    if (block->locks > 0) --block->locks;
    return block->locks > 0;
}

size_t GlobalSize(HGLOBAL block) { return block ? block->bytes.size() : 0; }

HGLOBAL GlobalFree(HGLOBAL block) {
    delete block;
    return nullptr;
}

IClipboard& Clipboard() { return *g_clipboard; }

IClipboard* SetClipboard(IClipboard* clipboard) {
    // The built-in clipboard is reported as null, so passing the result back to SetClipboard
    // restores the earlier state.
    IClipboard* previous = g_clipboard == &g_processClipboard ? nullptr : g_clipboard;
    g_clipboard = clipboard ? clipboard : &g_processClipboard;
    return previous;
}
