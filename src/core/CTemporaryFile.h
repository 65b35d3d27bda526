#pragma once
// A read-write file on a new temporary path, deleted when the object goes.
// A file that could not be made or opened leaves WasOpened false and an error
// text for the caller to report.
#include <string>

#include "core/CTemporaryPath.h"
#include "platform/CFile.h"

class CTemporaryFile : public CFile {
public:
    explicit CTemporaryFile(const std::string& folder = {});
    ~CTemporaryFile() override;

    bool WasOpened() const { return m_opened; }
    const std::string& GetErrorText() const { return m_error; }
    const std::string& GetTemporaryPath() const { return m_path.GetPath(); }

private:
    CTemporaryPath m_path;
    bool m_opened = false;
    std::string m_error;
};
