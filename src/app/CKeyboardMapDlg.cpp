/*
 * Fills a read-only table by walking the menu resource and asking the accelerator for each
 * command's key text. The constructor sets up the columns but adds no rows. The first show sets
 * m_filled and calls FillList, which from then on rebuilds all rows whenever it is called. The
 * accelerator is held by reference and so must outlive the panel.
 */
#include "app/CKeyboardMapDlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include "app/MenuResource.h"
#include "controls/CAccelerator.h"
#include "core/CommandState.h"
#include "core/DpiInfo.h"

namespace {

// The first panel made, not owned here. A second one does not replace it, and the destructor
// clears it just for the panel it points to.
CKeyboardMapDlg* g_instance = nullptr;

// The order ties together kColumns, the header and the cells array in FillList; a new column needs
// its place in all three.
enum Column { kCategory, kCommand, kKeys, kDescription, kColumnCount };

struct ColumnDef {
    const char* title;
    int width;  // at 96 dpi
};
constexpr ColumnDef kColumns[kColumnCount] = {{"カテゴリ", 80}, {"コマンド名", 150}, {"キー", 90}, {"説明", 320}};

}  // namespace

CKeyboardMapDlg* CKeyboardMapDlg::GetInstance() { return g_instance; }

CKeyboardMapDlg::CKeyboardMapDlg(const CAccelerator& accelerator, QWidget* parent)
    : CFloatingWnd(kTemplateId, parent), m_accelerator(accelerator), m_list(new QTableWidget(0, kColumnCount, this)) {
    setWindowTitle(QString::fromUtf8("キーボードマップ"));
    m_list->setObjectName("list");
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    // One line of text a row, as a report list has.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + ScaleByDpi(4));
    m_list->horizontalHeader()->setHighlightSections(false);
    for (int column = 0; column < kColumnCount; ++column) {
        m_list->setHorizontalHeaderItem(column, new QTableWidgetItem(QString::fromUtf8(kColumns[column].title)));
        m_list->setColumnWidth(column, ScaleByDpi(kColumns[column].width));
    }
    resize(ScaleByDpi(560), ScaleByDpi(300));
    SetInitialised();
    LayoutChildren(false);
    if (!g_instance) g_instance = this;
}

CKeyboardMapDlg::~CKeyboardMapDlg() {
    if (g_instance == this) g_instance = nullptr;
}

void CKeyboardMapDlg::LayoutChildren(bool fromSize) {
    (void)fromSize;
    m_list->setGeometry(rect());
}

// m_filled is set before the call because FillList returns at once while it is false. Later shows
// keep the rows they find.
void CKeyboardMapDlg::OnShowChanged(bool shown) {
    if (!shown || m_filled) return;
    m_filled = true;
    FillList();
}

// "コピー(&C)" gives "コピー". A text that starts with "(&" stays whole, as cutting it would leave an
// empty label.
std::string CKeyboardMapDlg::MenuLabel(const std::string& text) {
    const size_t cut = text.find("(&");
    return cut == std::string::npos || cut == 0 ? text : text.substr(0, cut);
}

void CKeyboardMapDlg::FillList() {
    if (!m_filled) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Keeps the table from repainting for each inserted row; it has to be switched on again before
    // the repaint below.
    m_list->setUpdatesEnabled(false);
    m_list->setRowCount(0);
    std::vector<MenuItem> menus;
    LoadMenuResource(kMenuResource, menus);
    const auto addRow = [this](const std::string& category, const MenuItem& item, const std::string& keys) {
        const int row = m_list->rowCount();
        m_list->insertRow(row);
        const std::string cells[kColumnCount] = {category, MenuLabel(item.text), keys, GetCommandPrompt(item.id)};
        for (int column = 0; column < kColumnCount; ++column)
            m_list->setItem(row, column, new QTableWidgetItem(QString::fromStdString(cells[column])));
    };
    // Takes itself as self, since a lambda cannot call itself by name. Submenus pass the category
    // on unchanged, so a command two levels down is still listed under its top menu. Separators,
    // ids of 0 or less and commands without keys add no row.
    const auto walk = [this, &addRow](const auto& self, const std::string& category,
                                      const std::vector<MenuItem>& items) -> void {
        for (const MenuItem& item : items) {
            if (item.kind == MenuItem::Popup) {
                self(self, category, item.items);
            } else if (item.kind == MenuItem::Command && item.id > 0) {
                const std::string keys = m_accelerator.GetCommandKeyText(item.id, false);
                if (!keys.empty()) addRow(category, item, keys);
            }
        }
    };
    for (const MenuItem& top : menus) {
        if (top.kind != MenuItem::Popup) continue;
        const size_t cut = top.text.find("(&");
        walk(walk, cut == std::string::npos ? top.text : top.text.substr(0, cut), top.items);
    }
    m_list->setUpdatesEnabled(true);
    repaint();
    QApplication::restoreOverrideCursor();
}
