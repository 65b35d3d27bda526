#pragma once
// One image-input decoder plug-in: its information texts and its picture
// call. This build loads none (its plug-ins would be foreign 32-bit code), so
// only tests make them; the file types, the extension test and the reading
// below work on whatever a plug-in answers.
#include <string>

#include "core/CGlobalMemory.h"

class CRuvo2Data;

class CSusiePlugin {
public:
    virtual ~CSusiePlugin() = default;

    // The information text of the number; empty when the plug-in gives none.
    std::string GetInfo(int number) const;
    // File type n: description ("[SPI] " and information 2n + 3) and the
    // extensions of information 2n + 2 as "mag,mki"; false when both are empty.
    bool GetFilter(int n, std::string& description, std::string& extensions) const;
    // extension without the dot, case ignored.
    bool SupportsExtension(const std::string& extension) const;
    // The picture of the file as a one-page document; false with errorText.
    bool Read(const std::string& path, CRuvo2Data& data, std::string& errorText) const;

protected:
    // The plug-in's GetPluginInfo: the text of the number, 0 when it has none.
    virtual int GetPluginInfo(int number, std::string& text) const = 0;
    // The plug-in's GetPicture from a file at offset 0: the bitmap
    // information and the bits, each put into a block the caller owns;
    // 0 on success.
    virtual int GetPicture(const std::string& path, CGlobalMemory& info, CGlobalMemory& bits) const = 0;
};
