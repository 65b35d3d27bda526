#pragma once
// One settings file below the per-user settings folder. Every call goes to the
// file; nothing is cached, except while a CIniWriteBatch lives (below). An
// empty section means "General".
//
// Values are UTF-8 text. Reads never fail: a missing file, section or key (or a
// malformed colour, point, size or rectangle) yields the default, and an
// exchange on load leaves its variable unchanged. Only GetStruct reports a
// missing or damaged block. Writes replace the file only once the new text is
// completely on disk.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/Geometry.h"

class CItemIDList;
class CUnicodeString;
class CPlusMinus;

class CIniFile {
public:
    // relativeName like "Config\\General.ini" or "Config/General.ini".
    explicit CIniFile(std::string_view relativeName);
    virtual ~CIniFile() = default;

    // The settings folder every relative name is taken from, with a trailing
    // '/'. Unless a root was set, it is the program folder's "IniFiles/<user>/".
    static std::string GetSettingsFolder();
    // Points every CIniFile at another folder (tests); empty restores the default.
    static void SetRootFolder(const std::string& folder);

    void SetPath(std::string_view relativeName);
    const std::string& GetPath() const { return m_path; }

    bool Exists() const;
    bool RemoveFile() const;
    // Removes the section and every section below it ("A\B" also removes
    // "A\B\C", keeps "A\BC"), and every blank line of the file.
    bool DeleteSection(std::string_view section) const { return DeleteSections(section, true); }
    // Removes that one section only; the sections below it stay.
    bool DeleteOwnSection(std::string_view section) const { return DeleteSections(section, false); }

    std::string GetString(std::string_view section, std::string_view key, std::string_view def = {},
                          bool lineBreaks = false) const;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value,
                     bool lineBreaks = false) const;

    bool GetBool(std::string_view section, std::string_view key, bool def) const;
    bool WriteBool(std::string_view section, std::string_view key, bool value) const;

    int GetInt(std::string_view section, std::string_view key, int def) const;
    bool WriteInt(std::string_view section, std::string_view key, int value) const;

    double GetDouble(std::string_view section, std::string_view key, double def) const;
    bool WriteDouble(std::string_view section, std::string_view key, double value) const;

    // Byte block in the hexadecimal form with checksum; false when missing,
    // of another size or damaged (the buffer is then untouched).
    bool GetStruct(std::string_view section, std::string_view key, void* buffer, size_t size) const;
    bool WriteStruct(std::string_view section, std::string_view key, const void* bytes, size_t size) const;

    // 0xAARRGGBB stored as "RRGGBBAA".
    uint32_t GetColorRgba(std::string_view section, std::string_view key, uint32_t def) const;
    bool WriteColorRgba(std::string_view section, std::string_view key, uint32_t color) const;

    // Colour number with blue in the low byte, under the key "BGColor".
    uint32_t GetBGColor(std::string_view section, uint32_t def) const;
    bool WriteBGColor(std::string_view section, uint32_t color) const;

    // The path as text under dataKey and its byte length under sizeKey; the
    // hexadecimal block of earlier files is read too. An empty list when
    // missing or when the two do not agree.
    CItemIDList GetItemIDList(std::string_view section, std::string_view sizeKey, std::string_view dataKey) const;
    bool WriteItemIDList(std::string_view section, std::string_view sizeKey, std::string_view dataKey,
                         const CItemIDList& list) const;

    // Exchanges: save writes the variable; load reads with the variable as the
    // default, so a missing key leaves it unchanged.
    void ExchangeBool(bool save, std::string_view section, std::string_view key, bool& value) const;
    void ExchangeInt(bool save, std::string_view section, std::string_view key, int& value) const;
    void ExchangeByte(bool save, std::string_view section, std::string_view key, uint8_t& value) const;
    void ExchangeWord(bool save, std::string_view section, std::string_view key, uint16_t& value) const;
    void ExchangeShort(bool save, std::string_view key, int16_t& value) const;  // in "General"
    void ExchangeChar(bool save, std::string_view key, char& value) const;      // in "General"
    void ExchangeFloat(bool save, std::string_view section, std::string_view key, float& value) const;
    void ExchangeString(bool save, std::string_view section, std::string_view key, std::string& value,
                        bool lineBreaks = false) const;
    // Three bytes blue, green, red, stored as "RRGGBB".
    void ExchangeColor(bool save, std::string_view section, std::string_view key, uint8_t* bgr) const;
    template <class T>
    requires(sizeof(T) == 3 && std::is_trivially_copyable_v<T>) void ExchangeColor(bool save, std::string_view section,
                                                                                   std::string_view key,
                                                                                   T& color) const {
        uint8_t bytes[3];
        std::memcpy(bytes, &color, 3);
        ExchangeColor(save, section, key, bytes);
        std::memcpy(&color, bytes, 3);
    }
    void ExchangeOffset(bool save, std::string_view section, CPoint& point) const;  // key "Offset"
    void ExchangeFixedSize(bool save, CSize& size) const;                           // "General", "FixedSize"
    void ExchangeRect(bool save, std::string_view key, CRect& rect) const;          // in "General"
    void ExchangeRandom(bool save, std::string_view key, CPlusMinus& range) const;  // in "Random"
    // A check box's state (0, 1, 2) in "General"; on load set only when stored.
    void ExchangeCheck(bool save, std::string_view key, int& checkState) const;
    void ExchangeUnicodeString(bool save, CUnicodeString& text) const;  // in "General"

    // Point and size as "x,y"; false (value unchanged) unless exactly 2 fields.
    bool GetPoint(std::string_view section, std::string_view key, POINT& point) const;
    bool WritePoint(std::string_view section, std::string_view key, const POINT& point) const;

private:
    bool DeleteSections(std::string_view section, bool withSubsections) const;
    bool RemoveSections(std::string_view section, bool withSubsections) const;
    std::string m_path;
};

// While one lives, each settings file is read once and kept in memory, where
// writes (values and section deletions) go and reads find them, and each
// changed file is replaced once when the outermost batch ends: the start reads
// hundreds of values from a few files, and storing them on exit costs one safe
// replacement per file instead of one per value. Batches nest.
class CIniWriteBatch {
public:
    CIniWriteBatch();
    ~CIniWriteBatch();
    CIniWriteBatch(const CIniWriteBatch&) = delete;
    CIniWriteBatch& operator=(const CIniWriteBatch&) = delete;
    // Writes the changed files now; false when any could not be replaced.
    static bool Flush();
};

// Start-up write test of the settings folder: creates "<folder>Test.dat" with
// one byte and deletes it. On failure it tells the user that the program must
// sit in a writable folder and returns false.
bool TestSettingsFolderWritable(const std::string& path, const std::string& appTitle);
