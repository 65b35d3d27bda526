/*
 * Builds and runs a panel of settings for four grids, and the dialog page around it. One table row
 * per grid kind decides which controls BuildGrid creates; a control that a grid lacks stays null
 * in its Record, and the other methods test for that. Values go in through SetGridInfo and
 * ShowGrid, and come back through GetGridInfo, which lays the controls' values over the stored
 * grid. ApplyEnabling and ApplyColor1Rule keep the enabled and visible states in step. The page
 * compares the result with the engine settings and saves only the grids that changed.
 */
#include "app/CConfigSheetGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/CColorWnd.h"
#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/CanvasLimits.h"
#include "engine/CImageLine.h"
#include "engine/EngineSettings.h"
#include "undo/CUndoRedoImagePaste.h"
#include "view/ui/CImageLineComboBox.h"
#include "view/ui/ZoomComboBox.h"

namespace {

// The panel's controls per grid kind; 0 where the grid has no such control.
struct GridControlRow {
    int use;
    const char* useText;
    int spacingLabel, divide, spacingX, upDownX, spacingY, upDownY, times;
    int styleLabel, style;
    int colorLabel, color0, button0, color1, button1;
    int limitLabel, limit;
    int defaultX, defaultY;
    // Handed to FillZoomComboBox as the lower end of the display limit list.
    int lowestZoom;
};

// The row index is the grid kind, so the order must match the engine's grids and section names.
// The first row has no spacing, style or second color; its default spacing of 1 by 1 is therefore
// not used. The last row has spacing but no divide check, style or second color.
constexpr GridControlRow kGridControls[CConfigSheetGridParts::kGridCount] = {
    {1246, "小グリッドを使う(&S) :", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1243, 1245, 1247, 0, 0, 1244, 1248, 1, 1, 2},
    {1249, "中グリッドを使う(&M) :",
     1250, 1060,
     1251, 1253,
     1254, 1255,
     1252, 1256,
     1257, 1258,
     1259, 1260,
     1261, 1262,
     1263, 1264,
     16,   16,
     -100},
    {1265, "大グリッドを使う(&B) :",
     1266, 1061,
     1267, 1268,
     1269, 1270,
     1291, 1271,
     1272, 1273,
     1274, 1275,
     1276, 1277,
     1278, 1279,
     64,   64,
     -100},
    {1280, "クォーターグリッドを使う(&Q) :",
     1281, 0,
     1282, 1283,
     1284, 1285,
     1292, 0,
     0,    1286,
     1287, 1288,
     0,    0,
     1289, 1290,
     16,   16,
     1},
};

constexpr const char* kGridIni = "Config\\Grid.ini";

QColor ToQColor(const RGBTRIPLE& c) { return QColor(c.rgbtRed, c.rgbtGreen, c.rgbtBlue); }

// RGBTRIPLE stores its bytes as blue, green, red, so the initializers run in that order and not in
// QColor's.
RGBTRIPLE ToTriple(const QColor& c) { return RGBTRIPLE{uint8_t(c.blue()), uint8_t(c.green()), uint8_t(c.red())}; }

int ReadValue(CEditInt* edit) {
    // Takes over text that was typed but not yet turned into a value; m_value is read only after
    // that.
    edit->UpdateFromText();
    return edit->m_value;
}

// Uses the number as the Qt object name, so a control can be found with findChild, for example
// under "1251".
template <typename T>
T* Named(T* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

}  // namespace

const char* GetGridKindName(int kind) {
    // This bound is the engine's own count, while ApplyConfigPage loops over the panel's count.
    // The two must agree, or a kind could reach ExchangeIni with a null section name.
    if (kind < 0 || kind >= EngineSettings::kGridCount) return nullptr;
    return EngineSettings::kGridSections[kind];
}

CConfigSheetGridParts::CConfigSheetGridParts(QWidget* parent) : QWidget(parent) {
    // The layout must exist before the loop, because BuildGrid adds its box to layout(). The
    // stretch goes in last to keep the boxes at the top.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int kind = 0; kind < kGridCount; ++kind) BuildGrid(kind);
    layout->addStretch();
}

void CConfigSheetGridParts::BuildGrid(int kind) {
    const GridControlRow& row = kGridControls[kind];
    Record& record = m_records[size_t(kind)];
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 4, 0, 4);
    record.use = Named(new QCheckBox(row.useText, box), row.use);
    grid->addWidget(record.use, 0, 0, 1, 4);
    // Qt emits clicked for user actions but not for setChecked, so code that sets the check itself
    // must call ApplyEnabling, as ShowGrid does.
    connect(record.use, &QCheckBox::clicked, this, [this, kind] { ApplyEnabling(kind); });
    // Registers a widget for ApplyEnabling. The use check is left out on purpose of the list: if
    // it were disabled along with the rest, the user could not switch the grid on again.
    auto depend = [&](QWidget* widget) {
        record.dependents.push_back(widget);
        return widget;
    };
    auto label = [&](int id, const char* text) { return depend(Named(new QLabel(text, box), id)); };

    if (row.spacingX) {
        auto* spacing = new QHBoxLayout;
        spacing->addWidget(label(row.spacingLabel, "間隔 :"));
        if (row.divide) {
            record.divide = Named(new QCheckBox("分割", box), row.divide);
            spacing->addWidget(depend(record.divide));
        }
        // The canvas size is the upper bound of the spacing: cx for the horizontal field, cy for
        // the vertical one.
        const CSize limits = GetCanvasLimits().Size();
        auto field = [&](int id, int upDownId, int fieldDefault, int maximum) {
            auto* edit = Named(new CEditInt(box), id);
            auto* upDown = Named(new CUpDown(box), upDownId);
            edit->Init({}, {}, nullptr, fieldDefault, 1, maximum, upDown);
            spacing->addWidget(depend(edit));
            spacing->addWidget(depend(upDown));
            // Both fields report the same kind, so the listener learns which grid changed but not
            // which axis. The listener is tested when the signal arrives, so it may be set after
            // the panel is built.
            connect(edit, &CEditInt::valueEdited, this, [this, kind] {
                if (m_listener) m_listener->OnGridSpacingChanged(*this, kind);
            });
            return edit;
        };
        record.spacingX = field(row.spacingX, row.upDownX, row.defaultX, limits.cx);
        spacing->addWidget(label(row.times, "×"));
        record.spacingY = field(row.spacingY, row.upDownY, row.defaultY, limits.cy);
        spacing->addStretch();
        grid->addLayout(spacing, 1, 1, 1, 3);
    }
    auto* colors = new QHBoxLayout;
    if (row.style) {
        colors->addWidget(label(row.styleLabel, "線種 :"));
        record.style = Named(new CImageLineComboBox(box), row.style);
        colors->addWidget(depend(record.style));
        connect(record.style, &QComboBox::currentIndexChanged, this, [this, kind] { ApplyColor1Rule(kind); });
    }
    colors->addWidget(label(row.colorLabel, "色 :"));
    auto swatch = [&](int id, int buttonId, QPushButton*& buttonOut) {
        auto* color = Named(new CColorWnd(box), id);
        color->setFixedSize(40, 20);
        auto* button = Named(new QPushButton("...", box), buttonId);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance("....") + 12);
        connect(button, &QPushButton::clicked, color, [color] { color->PickColor(); });
        colors->addWidget(depend(color));
        colors->addWidget(depend(button));
        buttonOut = button;
        return color;
    };
    // The first button is only needed locally, since it is never hidden. The second one is kept in
    // the record because ApplyColor1Rule hides it together with its color.
    QPushButton* button0 = nullptr;
    record.color0 = swatch(row.color0, row.button0, button0);
    if (row.color1) record.color1 = swatch(row.color1, row.button1, record.button1);
    colors->addSpacing(12);
    colors->addWidget(label(row.limitLabel, "表示制限 :"));
    record.limit = Named(new QComboBox(box), row.limit);
    FillZoomComboBox(*record.limit, row.lowestZoom);
    colors->addWidget(depend(record.limit));
    colors->addStretch();
    grid->addLayout(colors, 2, 1, 1, 3);
    grid->setColumnMinimumWidth(0, 16);
    // The cast holds because the constructor installs a QVBoxLayout before it calls this method.
    static_cast<QVBoxLayout*>(layout())->addWidget(box);
    // A new check box is unchecked, so the dependent controls start out disabled until ShowGrid or
    // a click changes that.
    ApplyEnabling(kind);
}

void CConfigSheetGridParts::SetGridInfo(int kind, const CGridInfo& grid, bool updateControls) {
    if (kind < 0 || kind >= kGridCount) return;
    // Stored even when the controls are left alone. GetGridInfo later overwrites the fields that
    // have a control, so what lasts from this copy is the rest, such as the spacing of a grid
    // without spacing fields.
    m_records[size_t(kind)].grid = grid;
    if (updateControls) ShowGrid(kind);
}

void CConfigSheetGridParts::ShowGrid(int kind) {
    Record& record = m_records[size_t(kind)];
    if (!record.grid) return;
    const CGridInfo& grid = *record.grid;
    if (record.divide) record.divide->setChecked(grid.Devide);
    if (record.spacingX) {
        record.spacingX->SetValue(grid.CXInt);
        record.spacingY->SetValue(grid.CYInt);
    }
    record.color0->SetColor(ToQColor(grid.Line.GetColor0()));
    if (record.color1) record.color1->SetColor(ToQColor(grid.Line.GetColor1()));
    if (record.style) record.style->SelectStyle(grid.Line.GetStyle());
    SelectZoomInComboBox(*record.limit, grid.Limit);
    record.use->setChecked(grid.Visible);
    // Both rules are applied by hand: selecting a style that is already current emits no index
    // change, and setChecked emits no click.
    ApplyColor1Rule(kind);
    ApplyEnabling(kind);
}

CGridInfo CConfigSheetGridParts::GetGridInfo(int kind) {
    Record& record = m_records[size_t(std::clamp(kind, 0, kGridCount - 1))];
    // A grid that was never set starts from the engine's current values, so fields without a
    // control still have something valid to return.
    if (!record.grid) record.grid = GetEngineSettings().grids[size_t(kind)];
    CGridInfo& grid = *record.grid;
    grid.Visible = record.use->isChecked();
    if (record.divide) grid.Devide = record.divide->isChecked();
    if (record.spacingX) {
        grid.CXInt = ReadValue(record.spacingX);
        grid.CYInt = ReadValue(record.spacingY);
    }
    const RGBTRIPLE color0 = ToTriple(record.color0->GetColor());
    // SetColors takes both colors and the style at once; where a grid has no control for one of
    // them, its present value is passed back unchanged.
    const RGBTRIPLE color1 = record.color1 ? ToTriple(record.color1->GetColor()) : grid.Line.GetColor1();
    grid.Line.SetColors(color0, color1, record.style ? record.style->GetSelectedStyle() : grid.Line.GetStyle());
    if (record.limit->currentIndex() >= 0) grid.Limit = record.limit->currentData().toInt();
    return grid;
}

void CConfigSheetGridParts::EnableGrids(bool enable) {
    if (enable == m_enabled) return;
    // Set before the loop, because ApplyEnabling reads it. The check marks are not touched, so
    // switching the panel on again brings back the state each grid had.
    m_enabled = enable;
    for (int kind = 0; kind < kGridCount; ++kind) {
        m_records[size_t(kind)].use->setEnabled(enable);
        ApplyEnabling(kind);
    }
}

void CConfigSheetGridParts::ApplyEnabling(int kind) {
    const Record& record = m_records[size_t(kind)];
    // Both conditions are needed: with the panel on and the use check clear, the grid's other
    // controls are off, and with the panel off they are off whatever the check says.
    const bool on = m_enabled && record.use->isChecked();
    for (QWidget* widget : record.dependents) {
        // Color swatches are switched through their own Enable instead of QWidget's setEnabled;
        // qobject_cast gives null for the other widgets, which take the plain route.
        if (auto* color = qobject_cast<CColorWnd*>(widget))
            color->Enable(on);
        else
            widget->setEnabled(on);
    }
}

void CConfigSheetGridParts::ApplyColor1Rule(int kind) {
    const Record& record = m_records[size_t(kind)];
    if (!record.style || !record.color1) return;
    // The second color and its button are shown only for styles that draw with two colors. Hiding
    // them does not clear the color, so GetGridInfo still reads it back.
    const bool two = CImageLine::GetColorCount(record.style->GetSelectedStyle()) == 2;
    record.color1->setVisible(two);
    record.button1->setVisible(two);
}

CConfigSheetGrid::CConfigSheetGrid(QWidget* parent) : CConfigSheet(parent), m_parts(new CConfigSheetGridParts(this)) {
    const EngineSettings& engine = GetEngineSettings();
    for (int kind = 0; kind < CConfigSheetGridParts::kGridCount; ++kind)
        m_parts->SetGridInfo(kind, engine.grids[size_t(kind)], true);
    AddWidget(m_parts);
}

void CConfigSheetGrid::ApplyConfigPage() {
    EngineSettings& engine = GetEngineSettings();
    const CIniFile ini(kGridIni);
    for (int kind = 0; kind < CConfigSheetGridParts::kGridCount; ++kind) {
        const CGridInfo grid = m_parts->GetGridInfo(kind);
        CGridInfo& live = engine.grids[size_t(kind)];
        // Comparing with the live grid avoids needless writes: if only the spacing of kind 1 goes
        // from 16 to 8, only that section is saved. Assign has to come before ExchangeIni, which
        // writes from the live grid.
        if (!grid.Differs(live)) continue;
        live.Assign(grid);
        live.ExchangeIni(true, GetGridKindName(kind), ini);
    }
}
