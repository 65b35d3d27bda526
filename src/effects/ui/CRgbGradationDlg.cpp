/*
 * Edits a colour gradation made of stops, each with a position and a colour. The strip, the stop
 * list and the colour bars are three views of the one CRgbGradationData given to Create, and the
 * strip holds the selected index that the others follow. Button handlers and strip callbacks
 * change the data first, then bring the views up to date and ask the host for a refresh.
 * SelectStop does this in full after stops are added, removed or reordered; changes of colour or
 * position alone only repaint.
 */
#include "effects/ui/CRgbGradationDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "controls/CButtonFlat.h"
#include "controls/CCellEditRouter.h"
#include "controls/ColorPickers.h"
#include "core/CIniFile.h"
#include "core/ui/DialogFunctions.h"
#include "effects/CRgbGradationData.h"
#include "effects/RenderGradation.h"
#include "effects/ui/CGradationColorPosWnd.h"
#include "effects/ui/CGradationDlg.h"
#include "effects/ui/CRgbGradationListCtrl.h"
#include "effects/ui/CRgbGradationPresetComboBox.h"

namespace {

enum : int {
    kPresetLabel = 1078,
    kPresetCombo = 1062,
    kSavePreset = 1063,
    kDeletePreset = 1064,
    kAddColor = 1065,
    kDeleteColor = 1066,
    kReverse = 1067,
    kFromPalette = 1074,
    kFromImage = 1075,
};

const char kStripTip[] = "左ドラッグで単一移動\nシフト + 左ドラッグで比率保持移動";

}  // namespace

CRgbGradationDlg::CRgbGradationDlg(const CIniFile& hostSettings) : m_settings(hostSettings) {}

CRgbGradationDlg::~CRgbGradationDlg() = default;

// Fails before touching anything when there is no gradation. The pointer is kept and edited in
// place, so the gradation must outlive the editor. The host may be null, in which case no refresh
// is requested.
bool CRgbGradationDlg::Create(QWidget* parent, CRgbGradationData* gradation, CGradationDlg* host) {
    if (!gradation) return false;
    m_gradation = gradation;
    m_host = host;
    setParent(parent);
    CGradationDlg::PlaceEditor(parent, this);
    // Comes after m_gradation is set, because the list, the bars and the button states are set up
    // from it.
    InitDialog();
    return true;
}

void CRgbGradationDlg::InitDialog() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    auto* presetRow = new QHBoxLayout;
    m_presets = new CRgbGradationPresetComboBox(this);
    auto* label = new QLabel("プリセット(&P) :", this);
    label->setBuddy(m_presets);
    SetDlgItemId(label, kPresetLabel);
    SetDlgItemId(m_presets, kPresetCombo);
    presetRow->addWidget(label);
    presetRow->addWidget(m_presets, 1);
    auto flat = [this, presetRow](int id, const char* text, int image, const char* tip,
                                  void (CRgbGradationDlg::*handler)()) {
        CButtonFlat* button = CButtonFlat::Make(this, text, image, tip);
        button->setFixedSize(22, 22);
        SetDlgItemId(button, id);
        connect(button, &QPushButton::clicked, this, handler);
        presetRow->addWidget(button);
        return button;
    };
    flat(kSavePreset, "S", 2, "現在のデータをプリセットへ保存", &CRgbGradationDlg::SavePreset);
    flat(kDeletePreset, "D", 50, "選択したデータをプリセットから削除", &CRgbGradationDlg::DeletePreset);
    column->addLayout(presetRow);

    m_stops = new CGradationColorPosWnd(this);
    m_stops->SetSelection(0, false);
    m_stops->CreateAt(this, QRect(0, 0, 330, 40), this, 24);
    m_stops->setFixedSize(330, 40);
    m_stops->setToolTip(kStripTip);
    column->addWidget(m_stops);

    auto* lower = new QHBoxLayout;
    m_list = new CRgbGradationListCtrl(this);
    m_list->setMinimumHeight(110);
    m_list->Create(m_gradation, this);
    lower->addWidget(m_list);
    // A press on a stop or a button first ends the position being typed.
    (new CCellEditRouter(this))->AddEditor([this] { return m_list->Editor(); });

    auto* right = new QVBoxLayout;
    m_bars = new CColorScrollBarDlg(this, nullptr, this, 0, nullptr);
    m_bars->setMinimumSize(190, 100);
    // The strip must already exist here, as it supplies the selection. A negative selection shows
    // the first stop, and an empty gradation shows none.
    if (m_gradation->GetStopCount() > 0) ShowStopColor(std::max(m_stops->GetSelection(), 0));
    // A stored mode outside 0 to 3 is brought to the nearest end.
    m_bars->SetMode(std::clamp(m_settings.GetInt(kGradationSettingsSection, "ColorMode", 0), 0, 3));
    right->addWidget(m_bars, 1);
    auto* buttons = new QHBoxLayout;
    auto push = [this, buttons](int id, const char* text, const char* tip, void (CRgbGradationDlg::*handler)()) {
        auto* button = new QPushButton(text, this);
        button->setToolTip(tip);
        button->setAutoDefault(false);
        SetDlgItemId(button, id);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    };
    push(kAddColor, "色追加", "最後の色の手前に色を追加します", &CRgbGradationDlg::AddColor);
    push(kDeleteColor, "色削除", "現在選択されている色を削除します", &CRgbGradationDlg::DeleteColor);
    push(kReverse, "方向反転", "グラデーションを構成する色要素の位置を全て反転させます",
         &CRgbGradationDlg::ReverseColors);
    for (auto [id, tip] :
         {std::pair{kFromPalette, "パレットから色を選ぶ"}, std::pair{kFromImage, "画像から色を選ぶ"}}) {
        CButtonFlat* button =
            CButtonFlat::Make(this, id == kFromPalette ? "パ" : "画", id == kFromPalette ? 9 : 36, tip);
        SetDlgItemId(button, id);
        button->setVisible(ColorPickersAvailable());
        // The init capture gives each button its own copy of the id, which is a structured binding
        // local to the loop.
        connect(button, &QPushButton::clicked, this, [this, id = id] { PickStopColor(id == kFromImage); });
        buttons->addWidget(button);
    }
    right->addLayout(buttons);
    lower->addLayout(right, 1);
    column->addLayout(lower);

    m_presets->LoadPresets();
    // The activated signal comes only from a user's choice, so filling the combo box does not
    // overwrite the gradation being edited.
    connect(m_presets, &QComboBox::activated, this, &CRgbGradationDlg::OnPresetChosen);
    m_stops->Redraw();
    UpdateButtons();
}

// The index must be that of an existing stop; callers check this first.
void CRgbGradationDlg::ShowStopColor(int index) {
    m_bars->color = m_gradation->GetColor(index);
    m_bars->UpdateControls();
}

void CRgbGradationDlg::ScheduleRefresh() {
    if (m_host) m_host->ScheduleRefresh(false);
}

// Used when the stops may have changed, so the rows are rebuilt before one of them is made
// current. An index of -1, as after deleting the last remaining stop, leaves the colour bars as
// they are.
void CRgbGradationDlg::SelectStop(int index) {
    m_stops->SetSelection(index, false);
    m_stops->Redraw();
    m_list->Rebuild();
    m_list->SetCurrent(index);
    if (m_gradation->GetStopCount() > 0 && index >= 0) ShowStopColor(index);
    ScheduleRefresh();
}

// Needed after each change that can make the gradation empty or give it its first stop.
void CRgbGradationDlg::UpdateButtons() {
    const bool any = m_gradation->GetStopCount() > 0;
    for (int id : {kDeleteColor, kReverse, kFromPalette, kFromImage}) EnableDlgItem(this, id, any);
    m_bars->EnablePanel(any);
    m_bars->setEnabled(any);
}

void CRgbGradationDlg::SaveSettings() {
    m_settings.WriteInt(kGradationSettingsSection, "ColorMode", m_bars->GetModeId());
    m_presets->SavePresets();
}

// The first stop is black at 0 and the second black at 100. From then on the new stop goes halfway
// between the last two: with stops at 60 and 100 it lands on 80. Its colour is read from the
// gradation at that place before the stop is added, so it blends in.
void CRgbGradationDlg::AddColor() {
    const int n = m_gradation->GetStopCount();
    int position = 0;
    CRgb color{0, 0, 0};
    if (n == 1) {
        position = 100;
    } else if (n >= 2) {
        position = (m_gradation->GetPosition(n - 2) + m_gradation->GetPosition(n - 1)) / 2;
        color = m_gradation->GetColorAt(float(position));
    }
    const int index = m_gradation->AddStop(position, color);
    UpdateButtons();
    // A negative index means there is no new stop to select.
    if (index >= 0) SelectStop(index);
}

void CRgbGradationDlg::DeleteColor() {
    const int n = m_gradation->GetStopCount();
    const int selected = m_stops->GetSelection();
    if (n == 0 || selected < 0 || selected >= n) return;
    m_gradation->RemoveStop(selected);
    // After the removal the highest index is n - 2. Deleting stop 2 of 3 selects stop 1, deleting
    // stop 0 of 3 keeps index 0, and deleting the only stop gives -1.
    SelectStop(std::min(selected, n - 2));
    UpdateButtons();
}

void CRgbGradationDlg::ReverseColors() {
    const int n = m_gradation->GetStopCount();
    if (n < 2) return;
    m_gradation->Reverse();
    // Mirrors the index so that the same stop stays selected: with 4 stops, 1 becomes 2.
    SelectStop(n - 1 - m_stops->GetSelection());
}

void CRgbGradationDlg::SavePreset() { m_presets->SaveCurrent(*m_gradation); }

void CRgbGradationDlg::DeletePreset() { m_presets->DeleteNamed(); }

void CRgbGradationDlg::OnPresetChosen(int) {
    const CRgbGradationData* preset = m_presets->GetSelectedPreset();
    if (!preset) return;
    // Copies into the existing object, because the list holds the same pointer. The preset may
    // have a different number of stops, hence the full reselection and the button update.
    m_gradation->CopyFrom(*preset);
    SelectStop(0);
    UpdateButtons();
}

// The picked colour goes through the bars, because OnColorChanged takes the stop's new colour from
// there. If PickColor returns false, nothing changes.
void CRgbGradationDlg::PickStopColor(bool fromImage) {
    const int selected = m_stops->GetSelection();
    if (selected < 0 || selected >= m_gradation->GetStopCount()) return;
    ColorPickRequest request;
    request.showFullValues = true;
    PickedColor picked;
    if (!PickColor(this, fromImage, request, picked)) return;
    m_bars->color = picked.color;
    m_bars->UpdateControls();
    OnColorChanged();
}

// Stop count and order stay the same, so repainting the list is enough and its rows are not
// rebuilt.
void CRgbGradationDlg::OnColorChanged() {
    const int selected = m_stops->GetSelection();
    if (selected < 0 || selected >= m_gradation->GetStopCount()) return;
    m_gradation->SetColor(selected, m_bars->color);
    m_list->viewport()->update();
    m_stops->Redraw();
    ScheduleRefresh();
}

int CRgbGradationDlg::GetStopPosition(int index) { return m_gradation->GetPosition(index); }

int CRgbGradationDlg::GetStopCount() { return m_gradation->GetStopCount(); }

void CRgbGradationDlg::DrawStrip(CDibSection& strip) { DrawRgbGradationStrip(strip, *m_gradation); }

CRgb CRgbGradationDlg::GetStopColor(CRgb& color, int index) { return color = m_gradation->GetColor(index); }

// Only the selection changes here, so no refresh is scheduled.
void CRgbGradationDlg::OnStopClicked(int index) {
    m_stops->SetSelection(index, false);
    m_stops->Redraw();
    m_list->SetCurrent(index);
    if (index >= 0 && index < m_gradation->GetStopCount()) ShowStopColor(index);
}

void CRgbGradationDlg::OnDragStart() { m_list->setFocus(); }

bool CRgbGradationDlg::MoveStopTo(int& index, int position) { return m_gradation->MoveStop(index, position); }

// Returns false when the stop is already at that position, so the caller can tell whether anything
// changed.
bool CRgbGradationDlg::SetStopPosition(int index, int position) {
    if (m_gradation->GetPosition(index) == position) return false;
    m_gradation->SetPosition(index, position);
    return true;
}

// A changed order invalidates the list's rows and the selected index, so this takes the full path
// through SelectStop.
void CRgbGradationDlg::OnStopReordered(int index) { SelectStop(index); }

// The order is unchanged, so the strip and the list are only repainted and the selection stays.
void CRgbGradationDlg::OnStopMoved() {
    m_stops->Redraw();
    m_list->viewport()->update();
    ScheduleRefresh();
}

void CRgbGradationDlg::OnAllStopsMoved() { OnStopMoved(); }
