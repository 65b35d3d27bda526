#pragma once
// The menus of the program as text resources of type "MENU", written like a
// resource script:
//
//   POPUP "ファイル(&F)"
//       MENUITEM "開く(&O)...", 57601
//       MENUITEM SEPARATOR
//       POPUP "最近使ったファイル"
//           ...
//       END
//   END
//
// One statement a line; "//" begins a comment line; a double quote inside a
// text is written twice. A text behind a tab is cut off (menus show the key
// of the program's own shortcut table there). Popups nest at most
// kMaxMenuDepth deep.
#include <string>
#include <string_view>
#include <vector>

constexpr int kMaxMenuDepth = 8;

struct MenuItem {
    enum Kind { Command, Separator, Popup };
    Kind kind = Command;
    std::string text;
    int id = 0;
    std::vector<MenuItem> items;  // of a popup
};

// The top-level popups; false with a message naming the line when the text
// is not a menu.
bool ParseMenuResource(std::string_view text, std::vector<MenuItem>& menus, std::string* error = nullptr);
// The top-level popups of the program's "MENU" resource; false when it is
// missing or not a menu.
bool LoadMenuResource(int resourceId, std::vector<MenuItem>& menus);
