#pragma once
// The formats of the decoder plug-ins, registered after every other image
// format: their file types as filters, read with the first plug-in that
// claims the extension.
#include "core/CSerializerImage.h"

class CSusiePluginManager;

class CSerializerImageSPI : public CSerializerImage {
public:
    explicit CSerializerImageSPI(const CSusiePluginManager& manager) : m_manager(manager) {}

    int GetCaps() const override { return kCapsRead; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    bool Read(const std::string& path, CRuvo2Data& data, bool interactive) override;
    bool Write(const std::string&, CRuvo2Data&) override { return false; }

private:
    const CSusiePluginManager& m_manager;
};
