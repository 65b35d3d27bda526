#pragma once
// The status bar of the main frame and of the floating windows that have
// one: a fixed table of panes, each with a width given at 96 DPI (-1 keeps
// the width the bar gives it) and an optional command icon. A pane is
// addressed by its slot in the table, which never changes; hiding a pane
// takes it out of the bar until it is shown and the bar rebuilt. Slot 0 is
// the message pane: it stretches, and the progress bar of long operations
// sits after its text.
#include <QStatusBar>
#include <string>
#include <vector>

class QLabel;
class QHBoxLayout;

struct StatusPaneRow {
    int id = 0;      // the pane's string id (0: the message pane)
    int width = -1;  // at 96 DPI; -1 keeps the bar's width
    int icon = -1;   // command image; -1 none
};

class CRuvo2StatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kMaxPanes = 127;

    explicit CRuvo2StatusBar(QWidget* parent = nullptr);
    ~CRuvo2StatusBar() override;

    // False when the table is empty or longer than kMaxPanes.
    bool CreateWithPanes(const std::vector<StatusPaneRow>& table);
    // True when the shown flag changed; the bar follows at RebuildPanes.
    bool ShowPane(int slot, bool show);
    // Every shown pane gets its default text (its id's string) again.
    void RebuildPanes();
    // False, and nothing happens, for a hidden pane or a slot outside the table.
    bool SetPaneTextAt(int slot, const std::string& text);
    void SetSecondPaneIcon(int image);

    int GetShownPaneCount() const;
    // The pane's index in the bar while shown, else -1.
    int GetPaneIndex(int slot) const;
    std::string GetPaneText(int slot) const;
    // The pane's window at a bar index; null when none.
    QWidget* GetPaneWidget(int index) const;
    // The message pane's row, where the progress bar goes after the text.
    QWidget* GetMessagePane() const { return m_messagePane; }

private:
    struct Pane {
        StatusPaneRow row;
        bool shown = true;
        int index = -1;
        QLabel* label = nullptr;
    };
    QWidget* MakePane(Pane& pane);

    std::vector<Pane> m_panes;
    std::vector<QWidget*> m_widgets;
    QWidget* m_messagePane = nullptr;
    QLabel* m_messageLabel = nullptr;
};
