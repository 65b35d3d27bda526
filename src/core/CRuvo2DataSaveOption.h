#pragma once
// The save dialog's two check boxes, remembered with the document.
#include <cstdint>

class CFileOperator;
class CFileOperatorChunk;
class CRuvo2DataExportOption;

class CRuvo2DataSaveOption {
public:
    CRuvo2DataSaveOption() = default;
    CRuvo2DataSaveOption(const CRuvo2DataSaveOption&) = default;
    CRuvo2DataSaveOption& operator=(const CRuvo2DataSaveOption&) = default;
    virtual ~CRuvo2DataSaveOption() = default;

    void CopyFrom(const CRuvo2DataSaveOption& other) { *this = other; }
    // The option of a copy written by an export: no rename, the export's
    // transparency.
    void InitForExport(const CRuvo2DataExportOption& exportOption);

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    bool operator==(const CRuvo2DataSaveOption& other) const = default;

    uint8_t m_updateFileName = 1;  // "作業ファイル名を更新(&U)"
    uint8_t m_transparent = 0;     // "背景色を透過(&T)"
};
