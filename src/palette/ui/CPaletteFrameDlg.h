#pragma once
// The palette-frame panel "パレットフレーム": the palettes of the active
// document as the frames of a palette animation, with menu 224 and a main
// tool bar. Its list commands run here; every other command goes to the
// colour palette panel first.
#include <functional>

#include "controls/CFloatingWnd.h"
#include "palette/CPaletteListRules.h"

class CPaletteListWnd;
class QMenuBar;

class CPaletteFrameDlg : public CFloatingWnd {
    Q_OBJECT
public:
    enum : int {
        ID_VIEW_PALETTE_FRAME = 32914,
        ID_TEMPLATE = 222,
        ID_MENU = 224,
        ID_MAIN_TOOLBAR = 33451,
        ID_LIST_HEADER = 33653,
        ID_THUMBNAIL_AUTO = 33652,
        ID_THUMBNAIL_UPDATE = 33430,
        ID_EXPORT_GIF = 33780,
        ID_PROPERTIES = 32832,
        ID_CONTEXT_MENU = 14,
    };

    explicit CPaletteFrameDlg(QWidget* parent = nullptr);
    ~CPaletteFrameDlg() override;

    // The one panel the main frame made; none before or after.
    // Builds the panel through the builder when there is none yet.
    static CPaletteFrameDlg* GetInstance();
    static void SetBuilder(std::function<CPaletteFrameDlg*()> builder);
    // The panel when it was built; builds none.
    static CPaletteFrameDlg* FindInstance();

    CPaletteListWnd& GetList() const { return *m_list; }
    CPaletteListRules& GetRules() { return m_rules; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    // After the edit palette changed: the rows again, the edit palette
    // scrolled into view when asked.
    void FollowEditPalette(bool scroll);

    // ---- CFloatingWnd ----
    unsigned GetViewCommandId() const override { return ID_VIEW_PALETTE_FRAME; }
    std::string GetKeyName() const override { return "PaletteFrame"; }
    bool RestoresWindowSize() const override { return true; }
    bool IsVisibleByDefault() const override { return false; }
    void AttachView(CRuvo2View* view) override;
    void DetachView() override;
    void LayoutChildren(bool fromSize) override;
    void ExchangeSettings(bool save) override;
    void OnShowChanged(bool shown) override;
    bool OnCommand(int id) override;
    void UpdateCommandUI(CCmdUI& ui) override;

protected:
    void OnChange(const ChangeEvent& event) override;
    void changeEvent(QEvent* event) override;

private:
    CRuvo2View* m_view = nullptr;
    CPaletteListRules m_rules;
    CPaletteListWnd* m_list = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenuBar* m_menuBar = nullptr;
    bool m_visibleMainToolBar = true;
};
