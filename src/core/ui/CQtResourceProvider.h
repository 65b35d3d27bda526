#pragma once
// The built-in resources as Qt resources: resource id of a type is the file
// "<root><type>/<id>" (":/INI/401"), and the string table is "<root>strings.tsv",
// one "<id><TAB><text>" per line with "\n", "\t" and "\\" escaped.
#include <QString>
#include <map>

#include "core/IResourceProvider.h"

class CQtResourceProvider : public IResourceProvider {
public:
    explicit CQtResourceProvider(QString root = QStringLiteral(":/"));

    std::optional<std::vector<uint8_t>> GetResource(int id, const std::string& type) const override;
    std::optional<std::string> GetString(int id) const override;

private:
    void LoadStrings() const;

    QString m_root;
    mutable bool m_stringsLoaded = false;
    mutable std::map<int, std::string> m_strings;
};
