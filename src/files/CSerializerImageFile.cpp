/*
 * Supplies the steps shared by single-filter image formats: answering the filter query, opening
 * the path and passing the open stream to the format's ReadOpened.
 */
#include "files/CSerializerImageFile.h"

#include <memory>
#include <vector>

#include "files/SerializerFunctions.h"
#include "platform/CFile.h"

bool CSerializerImageFile::GetFilter(int index, std::string& description, std::string& extensions) const {
    if (index != 0) return false;
    description = m_description;
    extensions = m_extension;
    return true;
}

bool CSerializerImageFile::Read(const std::string& path, CRuvo2Data& data, bool interactive) {
    m_errorText.clear();
    CFile file;
    if (!OpenFileForReading(file, path)) {
        m_errorText = GetOpenFailedText(path);
        return false;
    }
    // The file is a local object, so ReadOpened must finish with the stream before it returns.
    return ReadOpened(file, data, interactive);
}

std::string CSerializerImageFile::GetOpenFailedText(const std::string&) const {
    return "ファイルのオープンに失敗しました。";
}

// The buffer is released on return, so ReadFromBytes must not leave pointers into it in the
// document.
bool CSerializerImageWholeFile::ReadOpened(CFile& file, CRuvo2Data& data, bool) {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    return ReadWholeFile(file, bytes, size, m_errorText) && ReadFromBytes(bytes.get(), size, data);
}
