#pragma once
// What every exporter shares: the error text, the choice of a writable image
// format by the file's extension, and the write with its error captured.
#include <string>

class CRuvo2Data;
class CSerializerImage;
class CSerializerList;

class CExporter {
public:
    // formats: the image format registry the exporter chooses from.
    explicit CExporter(const CSerializerList& formats) : m_formats(formats) {}
    virtual ~CExporter() = default;

    // The first format that can write the path's extension; null with the
    // error text set when there is none.
    CSerializerImage* GetSerializer(const std::string& path);
    // The format's Write; on false the error text says why (never empty).
    bool WriteImage(CRuvo2Data& data, const std::string& path, CSerializerImage& format);

    const std::string& GetErrorText() const { return m_errorText; }

protected:
    const CSerializerList& m_formats;
    std::string m_errorText;
};

// Success: "書き出しました - <path>" in the status bar. Failure: a message box
// with ExportFailureText.
void ReportExportResult(bool success, const std::string& path, const std::string& errorText);
// The error text (a general one when empty) and the path.
std::string ExportFailureText(const std::string& path, const std::string& errorText);
