/*
 * Turns a plug-in's numbered texts and picture blocks into file types, an extension test and a
 * document. GetFilter builds type n from two texts fetched by GetInfo, and SupportsExtension
 * counts n up from 0 until GetFilter fails, so the first pair of empty texts ends the list. Read
 * passes the two blocks from GetPicture on to ReadBitmapInfoImage.
 */
#include "files/CSusiePlugin.h"

#include <cctype>
#include <cstdio>

#include "files/CSerializerImageBmp.h"

namespace {

const char kReadFailed[] = "Susie Plug-inによる読み込みに失敗しました。";

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Makes "mag,mki" of "*.mag;*.mki;". The extra ++i together with the loop's own step skips both
// characters of "*.", and one trailing comma is dropped.
std::string ExtensionList(std::string text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "*.") == 0) {
            ++i;
            continue;
        }
        result += text[i] == ';' ? ',' : text[i];
    }
    if (!result.empty() && result.back() == ',') result.pop_back();
    return result;
}

}  // namespace

std::string CSusiePlugin::GetInfo(int number) const {
    std::string text;
    if (GetPluginInfo(number, text) == 0) return std::string();
    if (text.size() > 254) text.resize(254);
    return text;
}

bool CSusiePlugin::GetFilter(int n, std::string& description, std::string& extensions) const {
    // Type 0 uses texts 3 and 2, type 1 texts 5 and 4.
    const std::string text = GetInfo(2 * n + 3);
    const std::string list = GetInfo(2 * n + 2);
    if (text.empty() && list.empty()) return false;
    description = "[SPI] " + text;
    extensions = ExtensionList(list);
    return true;
}

bool CSusiePlugin::SupportsExtension(const std::string& extension) const {
    std::string description, extensions;
    for (int n = 0; GetFilter(n, description, extensions); ++n) {
        size_t start = 0;
        // For "mag,mki" start runs 0, 4, 8, and 8 is past the length of 7, which ends the loop.
        while (start <= extensions.size()) {
            size_t end = extensions.find(',', start);
            if (end == std::string::npos) end = extensions.size();
            if (EqualNoCase(extensions.substr(start, end - start), extension)) return true;
            start = end + 1;
        }
    }
    return false;
}

bool CSusiePlugin::Read(const std::string& path, CRuvo2Data& data, std::string& errorText) const {
    CGlobalMemory info, bits;
    const int code = GetPicture(path, info, bits);
    if (code != 0) {
        char head[64];
        std::snprintf(head, sizeof head, "\nCode : %d\nSPI : ", code);
        errorText = kReadFailed + std::string(head) + GetInfo(1);
        return false;
    }
    // A success code does not prove that both blocks were filled in.
    if (!info.GetHandle() || !bits.GetHandle()) {
        errorText = kReadFailed;
        return false;
    }
    const size_t infoSize = info.GetSize(), bitsSize = bits.GetSize();
    // Both blocks are locals of this method, so they outlive the call that reads through these
    // pointers.
    const uint8_t* infoBytes = info.Lock();
    const uint8_t* bitsBytes = bits.Lock();
    return ReadBitmapInfoImage(std::string(), data, infoBytes, infoSize, bitsBytes, bitsSize, &errorText);
}
