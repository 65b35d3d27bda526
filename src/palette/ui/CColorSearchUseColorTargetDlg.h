#pragma once
// "使用・未使用色検索対象の設定（画像ごと）": which pages, layers and area the
// used/unused colour search reads, and whether to ask every time. Opened by
// the search it may end at once with OK (see ColorSearchTarget.h); opened
// from the menu it always shows.
#include <QDialog>

#include "palette/ColorSearchTarget.h"

class QButtonGroup;
class QCheckBox;

class CColorSearchUseColorTargetDlg : public QDialog {
    Q_OBJECT
public:
    CColorSearchUseColorTargetDlg(const CColorSearchUseColorTarget& target, const CRuvo2Data& data, bool fromMenu,
                                  QWidget* parent = nullptr);

    // Ends at once with OK when the rules allow it, else runs modally.
    int DoModal();
    const CColorSearchUseColorTarget& GetResult() const { return m_result; }
    QButtonGroup* GetPagesGroup() const { return m_pages; }
    QButtonGroup* GetLayersGroup() const { return m_layers; }
    QButtonGroup* GetAreaGroup() const { return m_area; }
    QCheckBox* GetEveryTimeBox() const { return m_everyTime; }

    void accept() override;

private:
    ColorSearchTargetGroups ReadControls() const;

    CColorSearchUseColorTarget m_result;
    const CRuvo2Data& m_data;
    bool m_fromMenu;
    QButtonGroup* m_pages = nullptr;
    QButtonGroup* m_layers = nullptr;
    QButtonGroup* m_area = nullptr;
    QCheckBox* m_everyTime = nullptr;
};

// Installs the dialog the search command asks (once).
void InstallColorSearchTargetDialog();
