/*
 * Lets the user choose how a document's colours are reduced and turns the choices into a
 * CReduceColor. The constructor builds the controls, fills them from the settings file and then
 * sets which are enabled; clicks on the mode radios or the speed box repeat that last step. OK
 * stores the settings, after which CreateReduceColor reads the same controls, so the dialog object
 * must still exist then. Radio positions 0 to 2 serve as the mode numbers in the settings file, in
 * the enabling rules and in the parameters.
 */
#include "effects/ui/CReduceColorDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/CNumericEdit.h"
#include "core/CIniFile.h"
#include "core/IRegisteredPaletteList.h"
#include <QPushButton>
#include <algorithm>

namespace {

constexpr const char* kSection = "General";

// The group id is the button's position in the list, starting at 0, while the number from the list
// becomes only the object name. Reordering the items would therefore change the meaning of stored
// settings and of each checkedId() comparison.
QButtonGroup* AddRadios(QWidget* owner, QBoxLayout* layout, std::initializer_list<std::pair<int, const char*>> items) {
    auto* group = new QButtonGroup(owner);
    int index = 0;
    for (const auto& [id, text] : items) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), owner);
        radio->setObjectName(QString::number(id));
        group->addButton(radio, index++);
        layout->addWidget(radio);
    }
    return group;
}

QCheckBox* MakeCheck(QWidget* owner, int id, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), owner);
    box->setObjectName(QString::number(id));
    return box;
}

bool SamePath(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

CReduceColorDlg::CReduceColorDlg(int colorCount, int pageCount, const IRegisteredPaletteList* palettes, QWidget* parent)
    : QDialog(parent), m_colorCount(colorCount), m_pageCount(pageCount), m_palettes(palettes) {
    setWindowTitle(QString::fromUtf8("減色設定"));
    auto* layout = new QVBoxLayout(this);

    auto* paletteBox = new QGroupBox(QString::fromUtf8("パレット"), this);
    auto* paletteLayout = new QVBoxLayout(paletteBox);
    m_paletteMode =
        AddRadios(this, paletteLayout,
                  {{1320, "今のまま(&S)"}, {1426, "最適化パレット(&M)"}, {1425, "既存のパレットを使う(&E)"}});
    m_perPage = MakeCheck(this, 1060, "ページ毎に最適化する(&G)");
    // Index 2 places the box right below the second radio, the optimised palette it belongs to.
    paletteLayout->insertWidget(2, m_perPage);
    m_paletteList = new QComboBox(this);
    m_paletteList->setObjectName("33310");
    // Entries are added in list order, so a combo index is also an index into m_palettes.
    // LoadSettings, SaveSettings and CreateReduceColor depend on that.
    if (m_palettes)
        for (int i = 0; i < m_palettes->GetCount(); ++i)
            m_paletteList->addItem(QString::fromStdString(m_palettes->GetName(i)));
    paletteLayout->addWidget(m_paletteList);
    layout->addWidget(paletteBox);

    auto* ditherBox = new QGroupBox(QString::fromUtf8("ディザ"), this);
    auto* ditherLayout = new QVBoxLayout(ditherBox);
    m_ditherKind =
        AddRadios(this, ditherLayout, {{1427, "無し(&N)"}, {1059, "パターン(&T)"}, {1098, "誤差拡散法(&U)"}});
    m_speed = MakeCheck(this, 1212, "速度優先(&H)");
    // Index 1 places the box below the first radio, as it applies only without dithering.
    ditherLayout->insertWidget(1, m_speed);
    m_wide = MakeCheck(this, 1213, "広域に拡散(&L)");
    ditherLayout->addWidget(m_wide);
    auto* levelRow = new QHBoxLayout;
    m_levelLabel = new QLabel(QString::fromUtf8("拡散レベル(&V) : "), this);
    m_levelLabel->setObjectName("1428");
    m_level = new CEditInt(this);
    m_level->setObjectName("1134");
    m_levelUpDown = new CUpDown(this);
    m_levelUpDown->setObjectName("1040");
    m_level->Init(kSection, "", nullptr, 70, 1, 100, m_levelUpDown);
    m_levelLabel->setBuddy(m_level);
    levelRow->addWidget(m_levelLabel);
    levelRow->addWidget(m_level);
    levelRow->addWidget(m_levelUpDown);
    levelRow->addStretch();
    ditherLayout->addLayout(levelRow);
    layout->addWidget(ditherBox);

    m_protect = MakeCheck(this, 1061, "背景色を保護(&B)");
    layout->addWidget(m_protect);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Setting the controls from code emits no clicked signals, so the enabled states need the
    // explicit EnableControls call at the end.
    LoadSettings();
    connect(m_paletteMode, &QButtonGroup::idClicked, this, [this] { EnableControls(); });
    connect(m_ditherKind, &QButtonGroup::idClicked, this, [this] { EnableControls(); });
    connect(m_speed, &QCheckBox::clicked, this, [this] { EnableControls(); });
    EnableControls();
}

CReduceColorDlg::~CReduceColorDlg() = default;

void CReduceColorDlg::LoadSettings() {
    const CIniFile ini(kSettingsFile);
    const auto check = [](QButtonGroup* group, int id) {
        // A stored number outside 0 to 2 selects the first radio, so one button of the group ends
        // up checked. For example, 7 becomes 0.
        if (QAbstractButton* button = group->button(id < 0 || id > 2 ? 0 : id)) button->setChecked(true);
    };
    check(m_paletteMode, ini.GetInt(kSection, "PaletteMode", 1));
    check(m_ditherKind, ini.GetInt(kSection, "DitherKind", 0));
    m_perPage->setChecked(ini.GetInt(kSection, "PaletteOptimizeEveryPage", 0) != 0);
    m_speed->setChecked(ini.GetInt(kSection, "BetaSpeed", 0) != 0);
    m_wide->setChecked(ini.GetInt(kSection, "ErrorDiffusionLarge", 0) != 0);
    m_protect->setChecked(ini.GetInt(kSection, "ProtectBGColor", 1) != 0);
    m_level->SetValue(std::clamp(ini.GetInt(kSection, "ErrorDiffusionLevel", 70), 1, 100));
    const std::string path = ini.GetString(kSection, "PalettePath");
    // Without a matching path the first palette is selected, or -1 when the list is empty.
    int selected = m_paletteList->count() > 0 ? 0 : -1;
    for (int i = 0; m_palettes && i < m_palettes->GetCount(); ++i)
        if (SamePath(m_palettes->GetPath(i), path)) {
            selected = i;
            break;
        }
    m_paletteList->setCurrentIndex(selected);
}

void CReduceColorDlg::SaveSettings() const {
    const CIniFile ini(kSettingsFile);
    ini.WriteInt(kSection, "PaletteMode", m_paletteMode->checkedId());
    ini.WriteInt(kSection, "PaletteOptimizeEveryPage", m_perPage->isChecked() ? 1 : 0);
    ini.WriteInt(kSection, "DitherKind", m_ditherKind->checkedId());
    ini.WriteInt(kSection, "BetaSpeed", m_speed->isChecked() ? 1 : 0);
    ini.WriteInt(kSection, "ErrorDiffusionLarge", m_wide->isChecked() ? 1 : 0);
    ini.WriteInt(kSection, "ProtectBGColor", m_protect->isChecked() ? 1 : 0);
    ini.WriteInt(kSection, "ErrorDiffusionLevel", m_level->m_value);
    const int index = m_paletteList->currentIndex();
    ini.WriteString(kSection, "PalettePath", m_palettes && index >= 0 ? m_palettes->GetPath(index) : std::string());
}

// Protection needs a new palette (mode not 0) and is ruled out by the speed option, which counts
// only without dithering. With mode 1 and dither 2 the result is true even if the speed box is
// still checked; with mode 1, dither 0 and speed checked it is false.
bool CReduceColorDlg::CanProtectBGColor() const {
    const int mode = m_paletteMode->checkedId(), dither = m_ditherKind->checkedId();
    return mode != 0 && !(dither == 0 && m_speed->isChecked());
}

// Disabled boxes keep their check marks, so a choice comes back when its mode is selected again.
// Code that reads the boxes must therefore test the mode as well where it matters.
void CReduceColorDlg::EnableControls() {
    const int mode = m_paletteMode->checkedId(), dither = m_ditherKind->checkedId();
    // Optimising per page makes a difference only with more than one page.
    m_perPage->setEnabled(mode == 1 && m_pageCount > 1);
    m_paletteList->setEnabled(mode == 2);
    m_protect->setEnabled(CanProtectBGColor());
    m_speed->setEnabled(dither == 0);
    for (QWidget* w : {static_cast<QWidget*>(m_wide), static_cast<QWidget*>(m_levelLabel),
                       static_cast<QWidget*>(m_level), static_cast<QWidget*>(m_levelUpDown)})
        w->setEnabled(dither == 2);
}

void CReduceColorDlg::accept() {
    // The typed level is taken over before saving, because SaveSettings and CreateReduceColor read
    // m_value and not the text.
    m_level->UpdateFromText();
    SaveSettings();
    QDialog::accept();
}

// Can be called after the dialog has closed, since it only reads the controls. The palette path,
// speed and wide diffusion are passed on whatever the modes are, so the paletteMode and ditherKind
// fields tell which of them apply.
std::unique_ptr<CReduceColor> CReduceColorDlg::CreateReduceColor(ReducePaletteReader reader) const {
    CReduceColor::Params p;
    // checkedId() is -1 when no button is checked; max makes that 0 before the cast, which would
    // otherwise turn it into 255.
    p.paletteMode = uint8_t(std::max(0, m_paletteMode->checkedId()));
    p.sortByLuminance = p.paletteMode == 1;
    p.count = m_colorCount;
    // The box may be checked but disabled, so the rule is applied again here.
    p.protectBackground = CanProtectBGColor() && m_protect->isChecked();
    p.palettePerPage = p.paletteMode == 1 && m_perPage->isChecked();
    const int index = m_paletteList->currentIndex();
    if (m_palettes && index >= 0) p.palettePath = m_palettes->GetPath(index);
    p.ditherKind = uint8_t(std::max(0, m_ditherKind->checkedId()));
    p.speed = m_speed->isChecked();
    p.wideDiffusion = m_wide->isChecked();
    p.level = std::clamp(m_level->m_value, 1, 100);
    return std::make_unique<CReduceColor>(p, std::move(reader));
}
