/*
 * Turns a settings page number into its tree text or into a newly built page. Two tables carry the
 * data: kPages holds the texts in display order and is searched by number, while kMakers is
 * addressed directly by page number. A page number therefore has to agree in both tables, and
 * kConfigPageCount sets the size of both. A table with too few rows still compiles, and its last
 * entries are then zero or null.
 */
#include "app/ConfigPageFactory.h"

#include "app/CConfigSheet.h"
#include "app/CConfigSheetAccelerator.h"
#include "app/CConfigSheetAssociation.h"
#include "app/CConfigSheetBackup.h"
#include "app/CConfigSheetDesign.h"
#include "app/CConfigSheetEdit.h"
#include "app/CConfigSheetGeneral.h"
#include "app/CConfigSheetGrid.h"
#include "app/CConfigSheetPalette.h"
#include "app/CConfigSheetPopupMenu.h"
#include "app/CConfigSheetWindow.h"

namespace {

// Row order and page numbers are independent: the third row shown is page 17, so a position here
// must not be used as an index into kMakers.
constexpr std::array<ConfigPageInfo, kConfigPageCount> kPages{{
    {1, "全般"},
    {2, "ウィンドウ (1)"},
    {17, "ウィンドウ (2)"},
    {3, "編集 (1)"},
    {19, "編集 (2)"},
    {4, "マウス操作 (1)"},
    {18, "マウス操作 (2)"},
    {5, "カラーパレット"},
    {15, "ポジション"},
    {16, "アニメーションプレイヤ"},
    {6, "グリッド"},
    {8, "バックアップ"},
    {7, "デザイン"},
    {9, "トーン"},
    {10, "関連付け"},
    {11, "Susie Plug-in"},
    {12, "ショートカットキー"},
    {13, "マウス補助キー"},
    {14, "ポップアップメニュー"},
}};

// Gives the page classes one common signature, so that each instance fits the Maker pointer type.
template <typename T>
std::unique_ptr<CConfigSheet> Make(QWidget* parent) {
    return std::make_unique<T>(parent);
}

using Maker = std::unique_ptr<CConfigSheet> (*)(QWidget*);

// Indexed by page number.
constexpr std::array<Maker, kConfigPageCount + 1> kMakers{
    nullptr,
    Make<CConfigSheetGeneral>,          // 1
    Make<CConfigSheetWindow>,           // 2
    Make<CConfigSheetEdit>,             // 3
    Make<CConfigSheetEditMouse>,        // 4
    Make<CConfigSheetPalette>,          // 5
    Make<CConfigSheetGrid>,             // 6
    Make<CConfigSheetDesign>,           // 7
    Make<CConfigSheetBackup>,           // 8
    Make<CConfigSheetTone>,             // 9
    Make<CConfigSheetAssociation>,      // 10
    Make<CConfigSheetSusiePlugin>,      // 11
    Make<CConfigSheetAccelerator>,      // 12
    Make<CConfigSheetMouseKey>,         // 13
    Make<CConfigSheetPopupMenu>,        // 14
    Make<CConfigSheetPosition>,         // 15
    Make<CConfigSheetAnimationPlayer>,  // 16
    Make<CConfigSheetWindow2>,          // 17
    Make<CConfigSheetEditMouse2>,       // 18
    Make<CConfigSheetEdit2>,            // 19
};

}  // namespace

const std::array<ConfigPageInfo, kConfigPageCount>& ConfigPages() { return kPages; }

// An unknown number gives an empty text rather than null, so the result can go straight into a
// string.
const char* ConfigPageName(int page) {
    for (const ConfigPageInfo& info : kPages)
        if (info.page == page) return info.name;
    return "";
}

std::unique_ptr<CConfigSheet> ConfigPageFactory(QWidget* parent, int page) {
    // Keeps slot 0, which holds a null pointer, and numbers past the end of kMakers from being
    // called.
    if (page < 1 || page > kConfigPageCount) return nullptr;
    return kMakers[size_t(page)](parent);
}
