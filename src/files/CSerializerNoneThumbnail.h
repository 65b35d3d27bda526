#pragma once
// A filter-only entry for file dialogs of files that the image and palette
// registries do not handle (capture data, capture groups, XML, ...).
#include <string>
#include <vector>

#include "core/CSerializer.h"

class CSerializerNoneThumbnail : public CSerializer {
public:
    void AddFilter(const std::string& description, const std::string& extensions);
    void SetCaps(int caps) { m_caps = caps; }

    int GetCaps() const override { return m_caps; }
    bool GetFilter(int index, std::string& description, std::string& extensions) const override;

private:
    std::vector<std::string> m_descriptions;
    std::vector<std::string> m_extensions;
    int m_caps = kCapsRead | kCapsWrite;
};
