#pragma once
// The tool bar of the frame, the panels and the dialogs. CRuvo2ToolBar keeps its
// default buttons, default caption and the name of its saved layout file,
// reads and writes that file, shows a "more" button with a popup of the cut-off
// buttons when it sits in a dialog too narrow for it, supplies its tips on
// demand and changes the clicks: with "TBLBtnDownExec" a button runs on the
// press (the arrow part of a drop-down button and a disabled button do not).
// Buttons carry their command id as their action's data; a separator that
// keeps an id (a command missing from the table) is a separator action.
#include <QPointer>
#include <QToolBar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CToolBarBugfix.h"
#include "controls/CButtonMoreTool.h"

class COwnerDrawMenu;
class QMenu;
class QToolButton;

class CRuvo2ToolBar : public CToolBarBugfix {
    Q_OBJECT
public:
    static constexpr int kMoreButtonId = 3000;
    static constexpr int kMoreButtonWidth = 12;

    explicit CRuvo2ToolBar(QWidget* parent = nullptr);
    ~CRuvo2ToolBar() override;

    // The window text once the bar is set up, else the default caption.
    std::string GetCaption() const;
    std::string GetDefaultCaption() const { return m_defaultCaption; }
    // The window text; from now on it is the caption, even when empty.
    void SetCaption(const std::string& caption);
    const std::vector<int>& GetDefaultButtons() const { return m_defaultButtons; }
    const std::string& GetLayoutFileName() const { return m_layoutFileName; }
    char GetMnemonic() const { return m_mnemonic; }
    void SetDefaults(std::vector<int> buttons, std::string caption, std::string layoutFileName, char mnemonic);

    // The layout file below the settings folder; false (reported) on failure.
    bool SaveLayout(const std::vector<int>& ids, const std::string& caption) const;
    // False without a message when there is no file; a damaged file is
    // reported (once, however often it is read), gives false and leaves ids
    // and caption alone.
    bool LoadLayout(std::vector<int>& ids, std::string& caption) const;

    // Every button's command (separators and combo boxes left out).
    std::vector<int> GetButtonCommands() const;
    int GetButtonCount() const { return int(GetButtonCommands().size()); }
    QToolButton* GetButton(int command) const;

    // Runs the enabled button under the point (bar coordinates); its arrow
    // part does not count. True when a command ran.
    bool ExecuteButtonAt(const QPoint& point);
    // For bars in a dialog: shows the more button at the dialog's right edge
    // while the buttons do not fit, removes it when they do.
    void UpdateMoreButton();
    QWidget* FindParentDialog() const;
    CButtonMoreTool* GetMoreButton() const { return m_moreButton; }
    // The overflow popup's items: the cut-off buttons (no combo boxes, no
    // leading separator); a separator is 0.
    std::vector<int> GetOverflowCommands() const;
    // Lays the bar out again after its buttons changed.
    void Relayout();
    // Sizes the buttons for the icon cell: larger cells than the classic
    // 16 x 15 make buttons of the cell and the classic 7 x 6 border (the arrow
    // of a drop-down button beside it); with captions every button takes
    // one size, the widest caption's. Runs again when the captions show
    // or hide.
    void FitButtons();

    // Where the commands of the buttons go, where the tips come from and who
    // fills a drop-down button's menu (false: nothing to show).
    void SetCommandSink(std::function<void(int)> sink) { m_sink = std::move(sink); }
    void SetTipProvider(std::function<std::string(int)> tips) { m_tips = std::move(tips); }
    void SetDropDownHandler(std::function<bool(QMenu*, int)> handler) { m_dropDown = std::move(handler); }
    void RunCommand(int id) const;
    std::string GetTipText(int id) const;
    bool FillDropDownMenu(QMenu* menu, int id) const;
    // The owner's drawing of the overflow popup, with its update rules and
    // prompts; made for each popup. Without one a dialog that has update
    // rules gives them.
    void SetOverflowDrawing(std::function<std::unique_ptr<COwnerDrawMenu>()> make) {
        m_overflowDrawing = std::move(make);
    }

    // "TBLBtnDownExec" of "Config\General.ini": run a button on the press.
    static bool IsExecuteOnPress();
    static void SetExecuteOnPress(bool on);
    static void ExchangeExecuteOnPress(bool save);

    // Takes over the mouse of a button or box of this bar: its command's
    // prompt while the pointer rests on it, whichever window the bar is in,
    // and for a button the press and the tip. Every item that joins the bar
    // is taken over; its action's data is its command.
    void AdoptItem(QWidget* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void actionEvent(QActionEvent* event) override;
    // A bar of the framework's clicks: its buttons run on the release
    // whatever "TBLBtnDownExec" says.
    void KeepFrameworkClicks() { m_frameworkClicks = true; }

private:
    void ShowOverflowPopup();
    // The command of a button or box of the bar; 0 for none.
    int CommandOfItem(const QObject* item) const;

    std::vector<int> m_defaultButtons;
    std::string m_defaultCaption;
    std::string m_layoutFileName;
    char m_mnemonic = 0;
    bool m_captionSet = false;
    mutable bool m_damageReported = false;
    bool m_frameworkClicks = false;
    QPointer<CButtonMoreTool> m_moreButton;
    std::function<void(int)> m_sink;
    std::function<std::string(int)> m_tips;
    std::function<bool(QMenu*, int)> m_dropDown;
    std::function<std::unique_ptr<COwnerDrawMenu>()> m_overflowDrawing;
};

// The View menu item of a bar: checked while visible and enabled when the
// bar has buttons; else unchecked and disabled. Its text is "%s(&%c)" with
// the bar's caption and mnemonic.
class CCmdUI;
void UpdateToolBarMenuItem(const CRuvo2ToolBar& bar, CCmdUI& ui, bool visible);
