/*
 * Finds a readable type name for a file extension, first in a fixed table of the program's own
 * types, then in the MIME database. InstallFileTypeNames hands the lookup to the file lists as a
 * function pointer.
 */
#include "files/ui/FileTypeNames.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <cctype>

#include "files/CFileObject.h"

namespace {

struct OwnType {
    const char* extension;
    const char* name;
};

// No desktop database knows these; the names are those of the file filters.
constexpr OwnType kOwnTypes[] = {
    {"ruv", "RUVO2独自形式"},
    {"anm", "RUVO2キャプチャデータファイル"},
    {"cgg", "キャプチャグループ用グループデータファイル"},
    {"cgs", "キャプチャグループ用シーケンスデータファイル"},
    {"sel", "RUVO独自選択範囲"},
    {"pal", "RUVO2パレット形式"},
    {"grp", "RUVO2 Workgroup File"},
};

}  // namespace

std::string LookUpFileTypeName(const std::string& extension) {
    std::string lower = extension;
    // The table's extensions are lower case, so "RUV" must become "ruv" to match. The cast keeps
    // bytes above 127 from reaching tolower as negative values.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const OwnType& own : kOwnTypes)
        if (lower == own.extension) return own.name;
    const QMimeDatabase database;
    for (const QMimeType& type : database.mimeTypesForFileName(QStringLiteral("a.") + QString::fromStdString(extension)))
        if (!type.isDefault() && !type.comment().isEmpty()) return type.comment().toStdString();
    return {};
}

void InstallFileTypeNames() { SetFileTypeNameLookup(&LookUpFileTypeName); }
