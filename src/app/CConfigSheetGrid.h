#pragma once
// The "グリッド" page of the settings dialog and the grid settings panel it
// holds. The panel shows the four grids of the editing views (small, medium,
// large, quarter); other owners embed it too, switch it as a whole and
// listen to its spacing fields.
#include <array>
#include <optional>

#include "app/CConfigSheet.h"
#include "engine/CGridInfo.h"

class QCheckBox;
class QLabel;
class QPushButton;
class CColorWnd;
class CConfigSheetGridParts;
class CImageLineComboBox;
class CUpDown;

// The settings-file section of a grid kind: "Small", "Medium", "Large",
// "Quarter" for 0 to 3; null for any other kind.
const char* GetGridKindName(int kind);

class CConfigSheetGridPartsEvent {
public:
    virtual ~CConfigSheetGridPartsEvent() = default;
    virtual void OnGridSpacingChanged(CConfigSheetGridParts& panel, int kind) = 0;
};

class CConfigSheetGridParts : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGridCount = 4;
    explicit CConfigSheetGridParts(QWidget* parent = nullptr);

    // Copies the grid into the record; with updateControls the controls show it.
    void SetGridInfo(int kind, const CGridInfo& grid, bool updateControls);
    // The record's grid after reading the controls back into it.
    CGridInfo GetGridInfo(int kind);
    // Switches every grid control; on, each grid follows its use check.
    void EnableGrids(bool enable);
    void SetListener(CConfigSheetGridPartsEvent* listener) { m_listener = listener; }

private:
    struct Record {
        std::optional<CGridInfo> grid;
        QCheckBox* use = nullptr;
        QCheckBox* divide = nullptr;
        CEditInt* spacingX = nullptr;
        CEditInt* spacingY = nullptr;
        CColorWnd* color0 = nullptr;
        CColorWnd* color1 = nullptr;
        QPushButton* button1 = nullptr;
        CImageLineComboBox* style = nullptr;
        QComboBox* limit = nullptr;
        std::vector<QWidget*> dependents;  // enabled with the use check
    };
    void BuildGrid(int kind);
    void ShowGrid(int kind);
    void ApplyEnabling(int kind);
    void ApplyColor1Rule(int kind);

    std::array<Record, kGridCount> m_records;
    bool m_enabled = true;
    CConfigSheetGridPartsEvent* m_listener = nullptr;
};

class CConfigSheetGrid : public CConfigSheet {
    Q_OBJECT
public:
    explicit CConfigSheetGrid(QWidget* parent = nullptr);
    void ApplyConfigPage() override;
    CConfigSheetGridParts* GetParts() const { return m_parts; }

private:
    CConfigSheetGridParts* m_parts;
};
