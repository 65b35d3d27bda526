/*
 * Reserves a temporary path, then opens the file there for exclusive reading and writing; each
 * step that fails leaves its own error text.
 */
#include "core/CTemporaryFile.h"

CTemporaryFile::CTemporaryFile(const std::string& folder) : m_path(folder) {
    if (m_path.IsEmpty()) {
        m_error = "テンポラリファイルの作成に失敗しました。";
        return;
    }
    if (!Open(m_path.GetPath(), modeCreate | modeReadWrite | shareExclusive)) {
        m_error = "テンポラリファイルのオープンに失敗しました。";
        return;
    }
    m_opened = true;
}

// The file is closed before m_path deletes it.
CTemporaryFile::~CTemporaryFile() { Abort(); }
