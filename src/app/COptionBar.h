#pragma once
// The option bar: the controls of every tool in one docked bar. Each tool
// names the controls it shows (LayoutOptionBar); the geometry comes from
// COptionBarLayout. A change in a control goes to the active view's tool.
#include <QToolBar>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/ChangeNotifications.h"
#include "view/COptionBarLayout.h"
#include "view/CViewShell.h"

class CEditInt;
class CRuvo2View;
class CUnicodeEditWnd;
class QAbstractButton;
class QComboBox;
class QKeyEvent;
class CImageTool;

class COptionBar : public QToolBar, public IOptionBar, private IChangeSubscriber {
    Q_OBJECT
public:
    enum : int { kControlId = 137, ID_VIEW_OPTIONBAR = 32961 };
    struct Owner {
        std::function<CRuvo2View*()> activeView;
        std::function<void()> focusActiveView;  // empty when no view is open
    };
    COptionBar(Owner owner, QWidget* parent);
    ~COptionBar() override;

    // "OptBarOld": one row instead of two.
    void SetOldLayout(bool singleRow);
    bool IsOldLayout() const { return m_metrics.singleRow; }
    QWidget* GetControl(int id) const;
    CEditInt* GetEditInt(int id) const;

    void LayoutOptionBar(const std::vector<int>& controls) override;
    int GetOptionBarZoomIndex() override;
    std::vector<int> GetChangedToolBarZoomIndices(int current) override;
    void SetEffectField(const EffectFieldState& field) override;
    void SetOptionBarCheck(int control, bool checked) override;
    void SelectOptionBarComboData(int control, int value) override;
    void SyncEditUnitChecks(bool use1, bool use2) override;
    void SetPenSize(int change, bool relative) override;
    void TakeFocusFromOptionBar(CRuvo2View& view) override;
    bool GetOptionBarComboData(int control, int& value) override;
    void SetOptionBarText(int control, const std::u16string& text) override;
    void SetOptionBarNumber(int control, int value) override;
    // The focus leaves the bar for window when a control of the bar has it.
    void ReleaseFocusTo(QWidget* window);

    // Every setting-backed control from its setting, without change signals.
    void RefreshFromSettings();
    // The texture list (164) follows the open views; a closed texture view
    // leaves "無し", reported as a choice of it.
    void SyncTextureViews();
    void OnViewRemoved(const void* view);
    const CRuvo2View* GetTextureView() const { return m_textureView; }
    // 207 is enabled exactly while "AutoWindowSize" is on.
    void UpdateClipFloatWndCheck();
    CUnicodeEditWnd& GetTextField() { return *m_textField; }
    // A key typed with the focus inside the bar: whether it is the mnemonic
    // of a shown and enabled button, and pressing that button.
    bool IsMnemonic(const QKeyEvent& key) const;
    bool PressMnemonic(const QKeyEvent& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void InitControls();
    void TakeMnemonic(QWidget* control);
    QAbstractButton* MnemonicButton(const QKeyEvent& key) const;
    void Connect();
    // Combine mode, colour filter and corner radius of the selection tools.
    void ConnectSelectionControls();
    OptionBarControl PixelControl(int id) const;
    void ApplySize();
    CImageTool* ActiveTool() const;
    // COptionBarSettings.cpp: the handlers of zoom, degree, the plain setting
    // checks, the dash and step histories and the texture views.
    void ConnectSettings();
    void ConnectPatterns();
    void CommitPattern(int id, bool fromSelection);
    void LoadPatternHistories();
    void ShowActiveZoom();
    void OnChange(const ChangeEvent& event) override;
    QComboBox* Combo(int id) const;
    // The shape, polygon, Bezier, fill, spray and blur tools' controls
    // (COptionBarDrawTools.cpp).
    void ConnectDrawToolOptions();
    void ConnectStampOptions();
    // The text tool's controls (COptionBarDrawText.cpp); true when control is one of its fields.
    void ConnectDrawTextOptions();
    bool SetDrawTextField(int control, const QString& value);
    void RefreshDrawToolOptions();
    void ApplyFillSourceRules();
    void EnableBlurStrength();
    void EditFillGradation();

    Owner m_owner;
    QWidget* m_page;
    std::map<int, QWidget*> m_controls;
    OptionBarMetrics m_metrics;
    std::vector<int> m_lastLayout;
    std::unique_ptr<CUnicodeEditWnd> m_textField;
    std::unique_ptr<CUnicodeEditWnd> m_quickTextField;  // made but never placed
    const CRuvo2View* m_textureView = nullptr;
    CChangeSubscription m_subscription{this};
};

// "OptBarOld" of "Config\Design.ini".
bool ReadOptionBarOldLayout();
void WriteOptionBarOldLayout(bool singleRow);
