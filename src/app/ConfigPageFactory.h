#pragma once
// The pages of the settings dialog: their numbers, tree texts in display
// order, and the factory that makes one. A new page is one row of the table
// in ConfigPageFactory.cpp.
#include <array>
#include <memory>

class CConfigSheet;
class QWidget;

constexpr int kConfigPageCount = 19;

struct ConfigPageInfo {
    int page;          // 1..19: apply order and the stored "Sheet"
    const char* name;  // tree text and title band text
};

// In display order.
const std::array<ConfigPageInfo, kConfigPageCount>& ConfigPages();
const char* ConfigPageName(int page);

// The page of that number as a child of parent; null for a number outside 1..19.
std::unique_ptr<CConfigSheet> ConfigPageFactory(QWidget* parent, int page);
