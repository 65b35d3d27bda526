/*
 * Builds the page that ties image extensions to this program and a second page that shows plug-in
 * settings read-only. The rows come from the main frame's image formats: each filter's extension
 * list is split and normalised, and repeats are dropped. The constructor records every row's
 * association state next to its check box, and applying compares the two, so only rows the user
 * flipped reach the desktop. The plug-in page reads its ini file once and has no apply step of its
 * own.
 */
#include "app/CConfigSheetAssociation.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "app/CMainFrame.h"
#include "core/CIniFile.h"
#include "core/CSerializer.h"
#include "core/CSerializerList.h"
#include "files/ui/FileAssociation.h"
#include "platform/Host.h"

namespace {

std::string ToLower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Cuts at commas, strips leading blanks and dots, and lowers the case: "BMP, .Dib" gives "bmp" and
// "dib". Blanks after a name stay in it.
std::vector<std::string> SplitExtensions(const std::string& list) {
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound is inclusive so that the part after the last comma is handled too. With no comma
    // left, the end is clamped to the size and start becomes size + 1, which ends the loop. An
    // empty list makes one round and yields nothing.
    while (start <= list.size()) {
        const size_t comma = std::min(list.find(',', start), list.size());
        std::string part = list.substr(start, comma - start);
        // For a part of only blanks and dots the search returns npos, so the whole part is erased
        // and then skipped as empty.
        part.erase(0, part.find_first_not_of(" ."));
        if (!part.empty()) parts.push_back(ToLower(part));
        start = comma + 1;
    }
    return parts;
}

}  // namespace

std::vector<AssociationRow> ListAssociationRows(const CSerializerList& formats) {
    std::vector<AssociationRow> rows;
    std::set<std::string> seen;
    for (int i = 0; i < formats.GetCount(); ++i) {
        const CSerializer* format = formats.GetAt(i);
        std::string description, extensions;
        // The filter count is not asked for; the loop runs until GetFilter returns false.
        for (int filter = 0; format->GetFilter(filter, description, extensions); ++filter)
            for (const std::string& extension : SplitExtensions(extensions))
                if (seen.insert(extension).second) rows.push_back({extension, description});
    }
    return rows;
}

CConfigSheetAssociation::CConfigSheetAssociation(QWidget* parent)
    : CConfigSheet(parent), m_list(new QTreeWidget(this)), m_notify(NotifyAssociationChanged) {
    m_list->setObjectName("1045");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({"拡張子", "形式の名前"});
    m_list->setMinimumHeight(240);
    const CMainFrame* frame = GetMainFrame();
    if (frame) {
        for (const AssociationRow& row : ListAssociationRows(frame->GetImageSerializers())) {
            auto* item = new QTreeWidgetItem(
                m_list, {QString::fromStdString("." + row.extension), QString::fromStdString(row.description)});
            // The bare extension is kept as item data, so applying does not depend on the
            // displayed text.
            item->setData(0, Qt::UserRole, QString::fromStdString(row.extension));
            const bool associated = IsExtensionAssociated("." + row.extension, kDocumentType);
            item->setCheckState(0, associated ? Qt::Checked : Qt::Unchecked);
            // Pushed once per row, in row order: ApplyConfigPage uses the row number as the index
            // into this vector.
            m_associated.push_back(associated);
        }
    }
    const int width = std::max(100, m_list->viewport()->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The check box, the header "拡張子" and the longest extension all fit.
    m_list->resizeColumnToContents(0);
    m_list->setColumnWidth(0, std::max(m_list->columnWidth(0), width / 5));
    AddWidget(m_list);
}

void CConfigSheetAssociation::ApplyConfigPage() {
    bool changed = false;
    std::string failed;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_list->topLevelItem(row);
        const bool checked = item->checkState(0) == Qt::Checked;
        // An untouched row is left alone, even if its association was changed elsewhere while the
        // page was open.
        if (checked == m_associated[size_t(row)]) continue;
        changed = true;
        const std::string extension = "." + item->data(0, Qt::UserRole).toString().toStdString();
        const bool done = checked ? AssociateExtension(extension, kDocumentType)
                                  : RemoveExtensionAssociation(extension, kDocumentType);
        // Only a success updates the remembered state. A failed row still differs from its check
        // box, so the next apply tries it again.
        if (done)
            m_associated[size_t(row)] = checked;
        else
            failed += (failed.empty() ? "" : " ") + extension;
    }
    // One notification covers the whole batch. It is sent after the loop, and also when the
    // attempted changes failed.
    if (changed && m_notify) m_notify();
    if (!failed.empty())
        AfxMessageBox("次の拡張子の関連付けを変更できませんでした。\n\n" + failed, MB_OK | MB_ICONWARNING);
}

CConfigSheetSusiePlugin::CConfigSheetSusiePlugin(QWidget* parent) : CConfigSheet(parent) {
    const CIniFile ini("Config\\SusiePlugin.ini");
    AddCheck(1060, "Susie Plug-inを使う(&E)　　　※32bit版のRUVO2のみ利用できます",
             ini.GetBool("General", "Enable", false));
    auto* folder = new QLineEdit(QString::fromStdString(ini.GetString("General", "Folder")), this);
    folder->setObjectName("1217");
    auto* folderCaption = new QLabel("Susie Plug-in（*.spi）の置かれているフォルダ(&F) :", this);
    folderCaption->setBuddy(folder);
    AddWidget(folderCaption);
    auto* folderRow = new QWidget(this);
    auto* folderLayout = new QHBoxLayout(folderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->addWidget(folder, 1);
    auto* browse = new QPushButton("参照", folderRow);
    browse->setObjectName("1302");
    folderLayout->addWidget(browse);
    AddWidget(folderRow);
    AddCheck(1304, "サブフォルダの中まで探す(&S)", ini.GetBool("General", "SubFolder", false));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    AddWidget(line);
    auto* plugins = new QListWidget(this);
    plugins->setObjectName("1045");
    auto* listCaption = new QLabel("現在読み込まれているSusie Plug-in 一覧(&L) :", this);
    listCaption->setBuddy(plugins);
    AddWidget(listCaption);
    AddWidget(plugins);
    auto* reload = new QPushButton("反映＆再検索", this);
    reload->setObjectName("1303");
    AddWidget(reload);
    // This has to come last, since it reaches only children that exist by now. The search is
    // recursive, so the button inside the folder row is disabled as well.
    for (QWidget* child : findChildren<QWidget*>()) child->setEnabled(false);
}
