/*
 * Reads resources and strings from files below a root path. Each GetResource call reads its file
 * anew, while the string table is parsed once, on the first GetString, and then served from a map.
 * Whatever can't be found or opened comes back as nullopt.
 */
#include "core/ui/CQtResourceProvider.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::string Unescape(const QByteArray& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A lone backslash at the end is kept as it is; before a character other than n or t the
        // backslash is just dropped.
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

CQtResourceProvider::CQtResourceProvider(QString root) : m_root(std::move(root)) {
    if (!m_root.endsWith('/')) m_root += '/';
}

std::optional<std::vector<uint8_t>> CQtResourceProvider::GetResource(int id, const std::string& type) const {
    // The type has to be a single directory name below the root.
    if (type.empty() || type.find('/') != std::string::npos) return std::nullopt;
    const QString name = m_root + QString::fromStdString(type) + '/' + QString::number(id);
    if (!QFileInfo(name).isFile()) return std::nullopt;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::optional<std::string> CQtResourceProvider::GetString(int id) const {
    LoadStrings();
    const auto it = m_strings.find(id);
    if (it == m_strings.end()) return std::nullopt;
    return it->second;
}

void CQtResourceProvider::LoadStrings() const {
    if (m_stringsLoaded) return;
    // Set before opening, so a missing table is not looked for again.
    m_stringsLoaded = true;
    QFile file(m_root + QStringLiteral("strings.tsv"));
    if (!file.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Skips lines with no tab (-1) or with nothing before it (0).
        if (tab <= 0) continue;
        bool ok = false;
        const int id = line.left(tab).trimmed().toInt(&ok);
        // The carriage return of a CRLF line is cut before unescaping. A repeated id keeps its
        // last text.
        if (ok) m_strings[id] = Unescape(line.mid(tab + 1).chopped(line.endsWith('\r') ? 1 : 0));
    }
}
