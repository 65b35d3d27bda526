#pragma once
// A capture document: patterns of frames of parts cut from open images, the
// unit delays are shown in, the coordinate rule of destinations and the
// counter that names new patterns. Stored as "RUVO2ANM" files (the reader
// also takes two older forms) and exchanged as XML.
#include <cstdint>
#include <functional>
#include <string>

#include "capture/CCaptureBaseData.h"
#include "capture/CCaptureFrameDestWndInfo.h"
#include "capture/CCapturePart.h"
#include "core/CBaseDataPtrArray.h"
#include "core/CFrameCoordinateSystem.h"

class CCapturePattern;
class CRuvo2View;

class CCaptureData : public CCaptureBaseData {
public:
    CCaptureData();
    ~CCaptureData() override;

    CBaseDataPtrArray& GetPatterns() { return m_patterns; }
    const CBaseDataPtrArray& GetPatterns() const { return m_patterns; }
    int GetPatternCount() const { return m_patterns.GetSize(); }
    CCapturePattern* GetPattern(int index) const;
    // Appends "Pattern%02d" of the incremented counter; returns its index.
    int AddPattern();
    void AppendPattern(CCapturePattern* pattern);
    void SelectPattern(int index, bool onlyIfChanged);
    CCapturePattern* GetCurrentPattern() const;

    uint8_t GetDelayUnit() const { return m_delayUnit; }
    void SetDelayUnit(int unit);
    // The user's unit choice: no command records it, so the document stays
    // modified until it is saved. False when the unit was already that.
    bool ChangeDelayUnit(int unit);
    CFrameCoordinateSystem& GetCoordinateSystem() { return m_coordinates; }
    const CFrameCoordinateSystem& GetCoordinateSystem() const { return m_coordinates; }
    int32_t GetPatternNameCounter() const { return m_patternNameCounter; }
    void SetPatternNameCounter(int32_t counter) { m_patternNameCounter = counter; }

    // Sources: see the capture frame window for when each runs.
    void BindSourceImages(const std::string& filePath);
    void BindOpenSources(CaptureViewCache& cache);
    void BindOpenSourcesAndRelink(CaptureViewCache& cache);
    void RelinkSources(CRuvo2View* view);
    // Unbinds the parts from a closing view and clears the undo history.
    void ReleaseView(CRuvo2View* view);
    void UpdateAllBounds();
    void ResolveLegacyLinks();
    void ResolveXmlLinks();

    // Loads into an empty document only; the older forms too.
    bool LoadFile(const std::string& path) override;
    void WriteBody(CFileOperatorChunk& writer) override;
    void ReadBody(CFileOperator& reader, uint32_t bodySize) override;
    std::string GetWrongFormatMessage() const override;
    std::string GetMagic() const override { return "RUVO2ANM"; }
    void WriteXml(CXMLWriter& writer) override;
    bool ReadXml(const std::string& path, const CXMLParser_& root) override;

    // Every part of every pattern and frame.
    void ForEachPart(const std::function<void(CCapturePart&)>& fn) const;

    // The destination pane's zoom and scroll for this document (memory only).
    CCaptureFrameDestWndInfo& GetDestWndInfo() { return m_destWndInfo; }

protected:
    void ClearContent() override;

private:
    void ReadXmlPattern(const CXMLParser_& node);

    CBaseDataPtrArray m_patterns;
    uint8_t m_delayUnit;
    CFrameCoordinateSystem m_coordinates;
    int32_t m_patternNameCounter = 0;
    CCaptureFrameDestWndInfo m_destWndInfo;
};

// 0 not recognised, 1 the older fixed-layout form, 2 the older text form,
// 3 the current form.
enum : int { kAnmUnknown = 0, kAnmOldBinary = 1, kAnmOldText = 2, kAnmCurrent = 3 };
int DetectAnmFormat(const std::string& path);
// False for a file cut inside a record (nothing of it is kept then).
bool LoadOldBinaryAnm(CCaptureData& data, const std::string& path);
// False when the file has no "ANIME_VERSION=" line.
bool LoadOldTextAnm(CCaptureData& data, const std::string& path);
