#pragma once
// The clipboard on QClipboard: a registered format is the MIME type
// "application/x-ruvo2-<format name>". What is put on it while open is
// published in one piece when it is closed, as one clipboard change.
#include <QString>
#include <memory>

#include "platform/Clipboard.h"

class QMimeData;

class CQtClipboard : public IClipboard {
public:
    CQtClipboard();
    ~CQtClipboard() override;

    static QString MimeType(const std::string& format);

    bool Open() override;
    void Close() override;
    bool Empty() override;
    bool SetData(const std::string& format, const uint8_t* data, size_t size) override;
    bool GetData(const std::string& format, std::vector<uint8_t>& bytes) override;
    bool IsFormatAvailable(const std::string& format) override;
    int CountFormats() override;

private:
    // The data to publish: starts empty after Empty, else as a copy of what
    // the clipboard holds.
    QMimeData& Pending();

    bool m_open = false;
    std::unique_ptr<QMimeData> m_pending;
};
