#pragma once
// "環境設定": a tree of the setting pages beside the selected page under a
// title band. Pages are made on first selection and kept until the dialog
// closes; OK applies every page made, in page-number order, and redraws the
// views. Start page 0 opens the page stored as "Sheet" of
// "Dialog\Config.ini" and stores the selected one on OK.
#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "app/ConfigPageFactory.h"
#include "core/CIniFile.h"

class CConfigSheet;
class QTreeWidget;
class QTreeWidgetItem;
class QStackedLayout;

// The band's 256 colours: entry 0 the text colour, 255 the face colour, on a
// quarter circle between them. Colours are 0xRRGGBB.
std::array<uint32_t, 256> MakeConfigBandColors(uint32_t text, uint32_t face);

class CConfigTitleBand : public QWidget {
    Q_OBJECT
public:
    explicit CConfigTitleBand(QWidget* parent = nullptr);
    void SetText(const QString& text);
    QString GetText() const { return m_text; }
    // The text as drawn: elided to the band's width.
    QString GetShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

class CConfigDlg : public QDialog {
    Q_OBJECT
public:
    explicit CConfigDlg(int startPage, QWidget* parent = nullptr);
    ~CConfigDlg() override;

    int GetCurrentPage() const { return m_current; }
    CConfigSheet* GetPage(int page) const;
    void SelectPage(int page);
    CConfigTitleBand* GetTitleBand() const { return m_band; }
    // Page numbers in the order of the last OK's applies.
    const std::vector<int>& GetAppliedPages() const { return m_applied; }

    void accept() override;

private:
    static constexpr int kShortcutKeyPage = 12;
    static constexpr int kMouseKeyPage = 13;
    // The page of that number, made (hidden) when it is not yet.
    CConfigSheet* MakePage(int page);
    void ShowSelectedPage();

    int m_startPage;
    CIniFile m_ini{"Dialog\\Config.ini"};
    QTreeWidget* m_tree;
    CConfigTitleBand* m_band;
    QWidget* m_pageArea;
    QStackedLayout* m_stack;
    std::array<std::unique_ptr<CConfigSheet>, kConfigPageCount + 1> m_pages;
    std::array<QTreeWidgetItem*, kConfigPageCount + 1> m_items{};
    int m_current = -1;
    std::vector<int> m_applied;
};
