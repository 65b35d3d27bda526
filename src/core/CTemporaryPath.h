#pragma once
// The name of a new, empty temporary file that is deleted with this object.
// The file is created exclusively (never an existing name) with mode 0600.
#include <string>

class CTemporaryPath {
public:
    // In the system's temporary folder ($TMPDIR or /tmp), or in folder when
    // one is given; the path stays empty when no file could be made.
    explicit CTemporaryPath(const std::string& folder = {});
    virtual ~CTemporaryPath();
    CTemporaryPath(const CTemporaryPath&) = delete;
    CTemporaryPath& operator=(const CTemporaryPath&) = delete;

    const std::string& GetPath() const { return m_path; }
    bool IsEmpty() const { return m_path.empty(); }

private:
    std::string m_path;
};
