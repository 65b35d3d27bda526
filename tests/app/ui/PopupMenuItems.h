#pragma once
// Customised pop-up menus written out item by item.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CPopupMenuData.h"

namespace apptest {

// A sub-menu item titled title holding items.
inline CPopupMenuData::ITEM SubMenuItem(const std::string& title, std::vector<CPopupMenuData::ITEM> items) {
    CPopupMenuData::ITEM item(CPopupMenuData::kSubMenu);
    item.subList = std::make_unique<CPopupMenuData::ITEMLIST>();
    item.subList->title = title;
    item.subList->items = std::move(items);
    return item;
}

// A root list of items.
inline CPopupMenuData::ITEMLIST ItemList(std::vector<CPopupMenuData::ITEM> items) {
    CPopupMenuData::ITEMLIST list;
    list.items = std::move(items);
    return list;
}

}  // namespace apptest
