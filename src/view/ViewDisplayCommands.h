#pragma once
// The display commands of the view menu that the view handles: the grids
// (32797, 33900, 32798-32800, 32966), the 1:1 toggle (33562), the automatic
// window size and its clipping (33550, 33582), the onion skin (its switch,
// modes, image, loop, skip and opacity items), the pale display of the other
// layers and its density, fitting the window (33741), scrolling by edit
// unit or by one dot and centring (33551, 33559-33561, 34103-34106, 34056).
// None is recorded in the history.
#include <optional>
#include <string>

#include "platform/CCmdUI.h"

class CRuvo2View;
struct OnionskinSettings;

// The dialogs of the "その他(&O)..." items (33875, 33987), of the onion page
// counts (33885), of the grid and tone settings (32967, 33409) and of the
// presets (33082); without them those commands do nothing.
class IViewDisplayDialogs {
public:
    virtual ~IViewDisplayDialogs() = default;
    // A percentage 0 to 100 starting at value; none: cancelled.
    virtual std::optional<int> AskPercent(const std::string& title, const std::string& label, int value) = 0;
    // The page counts, fading and edge opacity; false: cancelled.
    virtual bool EditOnionPages(OnionskinSettings& settings) = 0;
    // The settings dialog opened at a page (grid 6, tone 9).
    virtual void OpenSettingsPage(int page) = 0;
    // The grid and edit-unit preset dialog.
    virtual void EditGridPresets() = 0;
};
IViewDisplayDialogs* SetViewDisplayDialogs(IViewDisplayDialogs* dialogs);

bool IsViewDisplayCommand(int id);
void RunViewDisplayCommand(CRuvo2View& view, int id);
void UpdateViewDisplayCommand(CRuvo2View& view, CCmdUI& ui);

// Scrolls to the image's centre; the position navigator follows.
void CenterViewImage(CRuvo2View& view);
