#pragma once
// The "関連付け" page of the settings dialog: which image extensions open with
// this program, and the "Susie Plug-in" page, which only shows its settings
// (plug-ins are never loaded here).
#include <functional>
#include <string>
#include <vector>

#include "app/CConfigSheet.h"

class QTreeWidget;
class CSerializerList;

struct AssociationRow {
    std::string extension;  // lower case, without the dot
    std::string description;
};

// One row per extension in registration order of the formats and their
// filters; an extension listed again later keeps its first row.
std::vector<AssociationRow> ListAssociationRows(const CSerializerList& formats);

class CConfigSheetAssociation : public CConfigSheet {
    Q_OBJECT
public:
    static constexpr const char* kDocumentType = "MK_Ruvo2.Document";

    explicit CConfigSheetAssociation(QWidget* parent = nullptr);
    void ApplyConfigPage() override;
    // Tells the desktop that associations changed (NotifyAssociationChanged by default).
    void SetNotifier(std::function<void()> notify) { m_notify = std::move(notify); }
    QTreeWidget* GetList() const { return m_list; }

private:
    QTreeWidget* m_list;
    std::vector<bool> m_associated;  // per row, when the page was built
    std::function<void()> m_notify;
};

class CConfigSheetSusiePlugin : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetSusiePlugin(QWidget* parent = nullptr);
};
