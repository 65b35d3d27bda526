#pragma once
// An image format of one file-dialog filter whose Read opens the file and
// hands it to ReadOpened. A format derives from it, passes its filter to the
// constructor and implements ReadOpened (usually by calling its ReadFrom on
// the open stream); formats with several filters or a reader of their own
// derive from CSerializerImage directly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CSerializerImage.h"

class CFile;

class CSerializerImageFile : public CSerializerImage {
public:
    // description: the filter's text ("PNG - Portable Network Graphics");
    // extension: its one extension, lower case and without the dot.
    CSerializerImageFile(const char* description, const char* extension)
        : m_description(description), m_extension(extension) {}

    bool GetFilter(int index, std::string& description, std::string& extensions) const override;
    // Clears the error text, opens the path with OpenFileForReading and reads
    // it with ReadOpened; when it cannot be opened, the error text is
    // GetOpenFailedText.
    bool Read(const std::string& path, CRuvo2Data& data, bool interactive) override;

protected:
    virtual bool ReadOpened(CFile& file, CRuvo2Data& data, bool interactive) = 0;
    // "ファイルのオープンに失敗しました。" unless the format says otherwise.
    virtual std::string GetOpenFailedText(const std::string& path) const;

private:
    const char* m_description;
    const char* m_extension;
};

// The same for a format that parses the whole file from memory.
class CSerializerImageWholeFile : public CSerializerImageFile {
public:
    using CSerializerImageFile::CSerializerImageFile;

    virtual bool ReadFromBytes(const uint8_t* file, size_t size, CRuvo2Data& data) = 0;

protected:
    bool ReadOpened(CFile& file, CRuvo2Data& data, bool interactive) final;
};
