#pragma once
// The version strings of a program file, as the about box and the problem
// report show them. A missing string reads "-".
#include <array>
#include <string>

class CVersionInfo {
public:
    enum Field {
        CompanyName,
        FileDescription,
        FileVersion,
        InternalName,
        LegalCopyright,
        OriginalFileName,
        ProductName,
        ProductVersion,
        Comments,
        LegalTrademarks,
        PrivateBuild,
        SpecialBuild,
        FieldCount
    };
    static constexpr const char* kKeys[FieldCount] = {
        "CompanyName", "FileDescription", "FileVersion", "InternalName",    "LegalCopyright", "OriginalFileName",
        "ProductName", "ProductVersion",  "Comments",    "LegalTrademarks", "PrivateBuild",   "SpecialBuild",
    };

    CVersionInfo() = default;
    virtual ~CVersionInfo() = default;

    void Clear();
    // The strings of the file at path. Only this program carries version
    // strings (built in); any other file gives "-" in every field.
    void Read(const std::string& path);
    // Index 0 to 11 in the order of Field; another index does nothing.
    void SetString(int index, const std::string& text);
    // Empty for an index outside 0 to 11.
    const std::string& GetString(int index) const;

private:
    std::array<std::string, FieldCount> m_strings;
};
