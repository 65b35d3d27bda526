#pragma once
// The settings of the document's last export, kept so that it can be run
// again; stored with the document.
#include <cstdint>
#include <memory>
#include <string>

class CFileOperator;
class CFileOperatorChunk;

// The text drawn under every page of an export.
class CExportPageDrawInfo {
public:
    enum : uint8_t { kTextPageName = 0, kTextNumber = 1 };

    bool operator==(const CExportPageDrawInfo& other) const = default;

    uint8_t m_draw = 0;
    uint8_t m_textKind = kTextPageName;
    uint16_t m_firstNumber = 0;
    std::string m_fontFace = "ＭＳ ゴシック";
    uint8_t m_fontSize = 12;  // character cell height in pixels
};

class CRuvo2DataExportOption {
public:
    enum : uint8_t { kMergeEditLayer = 0, kMergeVisibleLayers = 1, kMergeAllLayers = 2 };
    enum : uint8_t { kNameNumber = 0, kNameNumberAndLayer = 1, kNameLayer = 2 };

    CRuvo2DataExportOption() = default;
    CRuvo2DataExportOption(const CRuvo2DataExportOption& other) { CopyFrom(other); }
    CRuvo2DataExportOption& operator=(const CRuvo2DataExportOption& other) {
        CopyFrom(other);
        return *this;
    }
    virtual ~CRuvo2DataExportOption() = default;

    // Every field and the page information (created here when the source has
    // one and this option does not).
    void CopyFrom(const CRuvo2DataExportOption& other);
    CExportPageDrawInfo* GetPageDrawInfo() const { return m_pageInfo.get(); }
    // Created with its defaults on first use.
    CExportPageDrawInfo& GetOrCreatePageDrawInfo();

    void WriteChunks(CFileOperatorChunk& writer) const;
    void ReadChunks(CFileOperator& reader, uint32_t blockSize);

    bool operator==(const CRuvo2DataExportOption& other) const;

    int32_t m_kind = 0;  // 0: nothing exported yet; stored in 16 bits
    std::string m_path;
    uint8_t m_transparent = 0;
    uint8_t m_mergeLayers = 0;
    uint8_t m_mergeKind = kMergeVisibleLayers;
    uint16_t m_columns = 9;    // of a sheet; never 0
    uint16_t m_loopCount = 0;  // 0: endless
    uint16_t m_zoom = 1;       // 1 to 8
    uint8_t m_nameFormat = kNameNumber;
    uint8_t m_writeXml = 0;  // a page sheet also writes its XML index

private:
    std::unique_ptr<CExportPageDrawInfo> m_pageInfo;
};
