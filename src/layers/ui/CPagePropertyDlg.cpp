#include "layers/ui/CPagePropertyDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/CNumericEdit.h"
#include "core/CPage.h"
#include "core/CRuvo2Data.h"
#include "core/DelayUnit.h"
#include "layers/CUndoRedoPageProperty.h"
#include "layers/ui/CPageComboBox.h"
#include "layers/ui/PropertyDialogParts.h"
#include "palette/PalettePropertyEdits.h"
#include "palette/ui/CPaletteComboBox.h"
#include "undo/CUndoRedoList.h"
#include "view/CRuvo2View.h"
#include "view/ViewImageCommands.h"

using namespace PropertyDialogParts;

namespace {
constexpr const char* kSettings = "Dialog\\PageProperty.ini";
constexpr int kNameLimit = 256;
constexpr int kDestLimit = 8000;

QCheckBox* Check(const char* text, const char* name, QWidget* parent) {
    auto* box = new QCheckBox(U(text), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

CEditInt* IntField(const char* name, int minimum, int maximum, QWidget* parent, QHBoxLayout*& row) {
    auto* edit = new CEditInt(parent);
    edit->setObjectName(QString::fromLatin1(name));
    auto* upDown = new CUpDown(parent);
    edit->Init({}, {}, nullptr, std::clamp(64, minimum, maximum), minimum, maximum, upDown);
    row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(upDown);
    return edit;
}
}  // namespace

void RunPagePropertyDialog(CRuvo2View& view, QWidget* parent) {
    if (view.GetData().GetPageCount() == 0) return;
    CPagePropertySingleDlg dialog(view, parent);
    dialog.exec();
}

CPagePropertySingleDlg::CPagePropertySingleDlg(CRuvo2View& view, QWidget* parent) : QDialog(parent), m_view(view) {
    setWindowTitle(U("ページプロパティ"));
    m_scratches.resize(size_t(view.GetData().GetPageCount()));
    m_tabs = MakeTabs(BuildGeneral(), BuildAnimation(), kSettings, this);

    m_pages = new QComboBox(this);
    m_pages->setObjectName(QStringLiteral("combo33424"));
    m_pages->setToolTip(U("プロパティ表示をしたいページを選んでください。"));
    CPageComboBox::FillPages(*m_pages, &view);
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("button1345"));
    m_previous->setArrowType(Qt::UpArrow);
    m_previous->setToolTip(U("一つ前のページのプロパティを表示します。"));
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("button1346"));
    m_next->setArrowType(Qt::DownArrow);
    m_next->setToolTip(U("一つ次のページのプロパティを表示します。"));
    connect(m_pages, &QComboBox::activated, this, [this](int row) { ShowPage(row); });
    connect(m_previous, &QToolButton::clicked, this, [this] { ShowPage(m_shown - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { ShowPage(m_shown + 1); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(U("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(m_pages, 1);
    chooser->addWidget(m_previous);
    chooser->addWidget(m_next);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(chooser);
    layout->addWidget(buttons);
    ShowPage(std::max(0, view.GetData().GetCurrentPageIndex()));
}

QWidget* CPagePropertySingleDlg::BuildGeneral() {
    const CRuvo2Data& data = m_view.GetData();
    const CSize limits = GetImageCommandCanvasLimits();
    auto* general = new QWidget;
    m_name = new QLineEdit(general);
    m_name->setObjectName(QStringLiteral("edit1094"));
    m_name->setMaxLength(kNameLimit);
    m_perPage = Check("ページ毎にパレットを指定する", "check1382", general);
    m_perPage->setChecked(data.GetPerPagePalettes());
    m_palette = new QComboBox(general);
    m_palette->setObjectName(QStringLiteral("combo1062"));
    CPaletteComboBox::FillPalettes(*m_palette, &data, false);
    m_palette->setEnabled(m_perPage->isChecked());
    connect(m_perPage, &QCheckBox::toggled, m_palette, &QWidget::setEnabled);
    QHBoxLayout* widthRow = nullptr;
    QHBoxLayout* heightRow = nullptr;
    m_width = IntField("edit1002", 1, limits.cx, general, widthRow);
    m_height = IntField("edit1004", 1, limits.cy, general, heightRow);
    m_group = Check("上のページとグループ化する", "check1095", general);
    auto* grid = new QGridLayout(general);
    grid->addWidget(Label("ページ名(&N) : ", m_name, general), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_perPage, 1, 1);
    grid->addWidget(Label("パレット(&P) : ", m_palette, general), 2, 0);
    grid->addWidget(m_palette, 2, 1);
    grid->addWidget(Label("幅(&W) : ", m_width, general), 3, 0);
    grid->addLayout(widthRow, 3, 1);
    grid->addWidget(Label("高さ(&H) : ", m_height, general), 4, 0);
    grid->addLayout(heightRow, 4, 1);
    grid->addWidget(Label("グループ化(&G) : ", m_group, general), 5, 0);
    grid->addWidget(m_group, 5, 1);
    return general;
}

QWidget* CPagePropertySingleDlg::BuildAnimation() {
    const CRuvo2Data& data = m_view.GetData();
    auto* animation = new QWidget;
    m_use = Check("アニメーションに使用する", "check1212", animation);
    QHBoxLayout* xRow = nullptr;
    QHBoxLayout* yRow = nullptr;
    QHBoxLayout* delayRow = nullptr;
    m_x = IntField("edit1135", -kDestLimit, kDestLimit, animation, xRow);
    m_y = IntField("edit1136", -kDestLimit, kDestLimit, animation, yRow);
    m_relativeX = Check("相対", "check1060", animation);
    m_relativeY = Check("相対", "check1061", animation);
    xRow->addWidget(m_relativeX);
    yRow->addWidget(m_relativeY);
    m_topLeft = new QRadioButton(U("左上"), animation);
    m_topLeft->setObjectName(QStringLiteral("radio1383"));
    m_centre = new QRadioButton(U("中央"), animation);
    m_centre->setObjectName(QStringLiteral("radio1062"));
    (data.GetFrameCoordinateSystem().GetMode() == 1 ? m_centre : m_topLeft)->setChecked(true);
    m_delay = IntField("edit1108", 0, GetMaxDelay(data.GetDelayUnit()), animation, delayRow);
    m_unit = new QComboBox(animation);
    m_unit->setObjectName(QStringLiteral("combo1109"));
    FillDelayUnitCombo(*m_unit, data.GetDelayUnit());
    delayRow->addWidget(m_unit);
    m_transparent = Check("背景色を透過させる", "check1110", animation);
    m_after = new QComboBox(animation);
    m_after->setObjectName(QStringLiteral("combo1111"));
    FillAfterModeCombo(*m_after);
    connect(m_delay, &CEditInt::valueEdited, this, [this](int value) { m_pendingFrame.SetDelay(value, Unit()); });
    connect(m_unit, &QComboBox::currentIndexChanged, this, [this] { ShowDelay(); });
    auto* base = new QHBoxLayout;
    base->addWidget(m_topLeft);
    base->addWidget(m_centre);
    auto* grid = new QGridLayout(animation);
    grid->addWidget(Label("使用(&U) : ", m_use, animation), 0, 0);
    grid->addWidget(m_use, 0, 1);
    grid->addWidget(Label("X(&X) : ", m_x, animation), 1, 0);
    grid->addLayout(xRow, 1, 1);
    grid->addWidget(Label("Y(&Y) : ", m_y, animation), 2, 0);
    grid->addLayout(yRow, 2, 1);
    grid->addWidget(Label("基準(&B) : ", m_topLeft, animation), 3, 0);
    grid->addLayout(base, 3, 1);
    grid->addWidget(Label("ディレイ(&D) :", m_delay, animation), 4, 0);
    grid->addLayout(delayRow, 4, 1);
    grid->addWidget(Label("透過(&T) :", m_transparent, animation), 5, 0);
    grid->addWidget(m_transparent, 5, 1);
    grid->addWidget(Label("表示後(&A) :", m_after, animation), 6, 0);
    grid->addWidget(m_after, 6, 1);
    return animation;
}

int CPagePropertySingleDlg::Unit() const { return m_unit->currentData().toInt(); }

void CPagePropertySingleDlg::ShowDelay() {
    m_delay->SetRange(0, GetMaxDelay(Unit()));
    m_delay->SetValue(m_pendingFrame.GetDelay(Unit()));
}

void CPagePropertySingleDlg::ShowPage(int index) {
    if (index < 0 || index >= int(m_scratches.size())) return;
    m_pages->setCurrentIndex(index);
    if (m_shown >= 0) StorePage();
    m_shown = index;
    std::optional<CPageScratch>& slot = m_scratches[size_t(index)];
    if (!slot) slot = CopyPageProperties(m_view.GetData(), index);
    const CPageScratch& scratch = *slot;
    const CPage& page = *m_view.GetData().GetPage(index);
    m_name->setText(QString::fromStdString(scratch.name));
    m_palette->setCurrentIndex(scratch.palette);
    m_width->m_default = page.GetWidth();
    m_height->m_default = page.GetHeight();
    m_width->SetValue(scratch.width);
    m_height->SetValue(scratch.height);
    m_group->setEnabled(index > 0);
    m_group->setChecked(scratch.grouped);
    const CPageFrame& frame = scratch.frame;
    m_use->setChecked(frame.GetUse() != 0);
    m_x->SetValue(frame.GetDestX().GetValue());
    m_relativeX->setChecked(frame.GetDestX().IsRelative());
    m_y->SetValue(frame.GetDestY().GetValue());
    m_relativeY->setChecked(frame.GetDestY().IsRelative());
    m_pendingFrame = frame;
    ShowDelay();
    m_transparent->setChecked(frame.GetTransparent() != 0);
    m_after->setCurrentIndex(frame.GetAfterMode());
    m_previous->setEnabled(index > 0);
    m_next->setEnabled(index + 1 < m_pages->count());
}

void CPagePropertySingleDlg::StorePage() {
    CPageScratch& scratch = *m_scratches[size_t(m_shown)];
    scratch.name = m_name->text().left(kNameLimit).toStdString();
    scratch.palette = m_palette->currentIndex();
    scratch.width = m_width->m_value;
    scratch.height = m_height->m_value;
    scratch.grouped = m_group->isChecked();
    CPageFrame& frame = scratch.frame;
    frame.SetUse(m_use->isChecked() ? 1 : 0);
    // An unedited coordinate keeps its resolved cache, so it compares equal.
    if (frame.GetDestX().GetValue() != m_x->m_value || frame.GetDestX().IsRelative() != m_relativeX->isChecked()) {
        frame.GetDestX().SetValue(m_x->m_value);
        frame.GetDestX().SetRelative(m_relativeX->isChecked());
    }
    if (frame.GetDestY().GetValue() != m_y->m_value || frame.GetDestY().IsRelative() != m_relativeY->isChecked()) {
        frame.GetDestY().SetValue(m_y->m_value);
        frame.GetDestY().SetRelative(m_relativeY->isChecked());
    }
    frame.SetDelayRaw(m_pendingFrame.GetDelayRaw(), true);
    frame.SetTransparent(m_transparent->isChecked() ? 1 : 0, true);
    frame.SetAfterMode(std::max(0, m_after->currentIndex()), true);
}

void CPagePropertySingleDlg::accept() {
    StorePage();
    CRuvo2Data& data = m_view.GetData();
    std::vector<std::pair<int, CPageScratch>> scratches;
    for (size_t i = 0; i < m_scratches.size(); ++i)
        if (m_scratches[i]) scratches.emplace_back(int(i), *m_scratches[i]);
    CPagePropertyChoice choice;
    choice.perPagePalettes = m_perPage->isChecked();
    choice.originMode = m_centre->isChecked() ? 1 : 0;
    m_view.GetUndoRedoList().Execute(
        BuildPagePropertyCommand(data, scratches, choice, GetImageCommandCanvasLimits(), &m_view), false);
    SetDocumentDelayUnit(data, Unit());
    SaveTab(*m_tabs, kSettings);
    QDialog::accept();
}
