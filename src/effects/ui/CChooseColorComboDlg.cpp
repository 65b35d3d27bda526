/*
 * Embeds a colour setting in a host dialog and keeps one record, m_record, that the combo choice,
 * the buttons and the saved settings share. Create must run first, since it builds the child
 * widgets the rest works on. A user's combo choice passes through UpdateFromChoice into the
 * record, while a button puts its colour into the record and ends in Specified. Both ways redraw
 * the swatch and values before the sink is told, so the sink can read the finished record. Nothing
 * reaches the settings until the host calls SaveSettings.
 */
#include "effects/ui/CChooseColorComboDlg.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

#include "controls/CButtonFlat.h"
#include "controls/CChooseColorByScrollBarDlg.h"
#include "controls/CColorWnd.h"
#include "controls/ColorPickers.h"
#include "core/CColorPrecision.h"
#include "core/CIniFile.h"
#include "core/ui/DialogFunctions.h"

namespace {

const char kSection[] = "General";

struct ButtonRow {
    int id;
    int image;
    const char* tip;
};
// A row's position is also its slot in m_buttons: Create connects slots 0, 1 and 2 by number and
// Button looks ids up here, so the order cannot change alone.
constexpr ButtonRow kButtons[3] = {
    {CChooseColorComboDlg::kFromPalette, 9, "パレットから色を選ぶ"},
    {CChooseColorComboDlg::kFromImage, 36, "画像から色を選ぶ"},
    {CChooseColorComboDlg::kByValues, 37, "RGB値などから色を選ぶ"},
};

}  // namespace

bool CChooseColorComboDlg::Create(QWidget* host, CChooseColorComboEvent* sink, QWidget* placeholder,
                                  const CIniFile* settings, std::string choiceKey, std::string colorKey,
                                  int defaultChoice) {
    // setParent leaves a widget hidden, so Create has to end with show().
    setParent(host);
    setObjectName(QString::number(286));
    // The settings and the sink are kept as plain pointers and used long after Create, so the host
    // must keep both alive as long as this widget. Either may be null.
    m_settings = settings;
    m_choiceKey = std::move(choiceKey);
    m_colorKey = std::move(colorKey);
    m_sink = sink;
    m_document = ActiveComboColorDocument();
    // Without settings the record is unpacked from 0. The loaded colour is fitted to the document
    // at once, since the document now active may differ from the one it was saved under.
    m_record = UnpackComboColor(m_settings ? m_settings->GetColorRgba(kSection, m_colorKey, 0) : 0);
    const CColorPrecision full;
    FitColorToDocument(m_record, m_document.bitsPerPixel, m_document.precision ? *m_document.precision : full,
                       m_document.palette, m_document.colorCount);

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QString::number(kCombo));
    for (const char* text : {"黒", "白", "描画色", "背景色", "指定"}) m_combo->addItem(text);
    m_swatch = new CColorWnd(this);
    m_swatch->setObjectName(QString::number(kSwatch));
    for (int i = 0; i < 3; ++i) {
        auto* button = new CButtonFlat(this);
        button->setObjectName(QString::number(kButtons[i].id));
        if (!button->Init(nullptr, kButtons[i].image)) button->InitText();
        button->setToolTip(kButtons[i].tip);
        m_buttons[i] = button;
    }
    m_text = new QLabel(this);
    m_text->setObjectName(QString::number(kText));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Layout();
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { PickFrom(kFromPalette); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { PickFrom(kFromImage); });
    connect(m_buttons[2], &QPushButton::clicked, this, &CChooseColorComboDlg::PickByValues);
    m_buttons[0]->setVisible(ColorPickersAvailable());
    m_buttons[1]->setVisible(ColorPickersAvailable());

    const int choice = m_settings ? m_settings->GetInt(kSection, m_choiceKey, defaultChoice) : defaultChoice;
    // A stored choice outside the list, such as -1, falls back to defaultChoice, which must
    // therefore be a valid index itself.
    m_combo->setCurrentIndex(choice >= 0 && choice < kComboChoiceCount ? choice : defaultChoice);
    UpdateFromChoice();
    // activated comes only from the user, so neither the setCurrentIndex above nor the one in
    // Specified runs this handler and replaces a picked colour.
    connect(m_combo, &QComboBox::activated, this, [this] {
        UpdateFromChoice();
        if (m_sink) m_sink->OnComboColorChanged(*this);
    });
    if (m_document.IsIndexed()) m_buttons[2]->hide();

    if (placeholder) {
        placeholder->hide();
        move(placeholder->pos());
        // stackUnder works between siblings, so the placeholder must be a child of the same host.
        stackUnder(placeholder);
    }
    show();
    return true;
}

// The template's places in dialog units of the host's font; the values take
// the room their widest text needs (every channel and the index at 255).
void CChooseColorComboDlg::Layout() {
    const auto du = [this](int x, int y) { return DialogUnitsToPixels(this, x, y); };
    const int comboWidth = std::max(du(44, 0).width(), m_combo->sizeHint().width());
    const int comboHeight = m_combo->sizeHint().height();
    m_combo->setGeometry(0, 0, comboWidth, comboHeight);
    // Keeps a gap of at least 2 pixels: if 16 units come to 24 pixels and the combo is 26 high,
    // the swatch starts at 28.
    const int swatchTop = std::max(du(0, 16).height(), comboHeight + 2);
    m_swatch->setGeometry(0, swatchTop, comboWidth, du(0, 33).height());
    const int left = comboWidth + du(6, 0).width();
    const QSize button = du(15, 17);
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->setGeometry(left + button.width() * i, 0, button.width(), button.height());
    const QString widest =
        QString::fromStdString(FormatComboColorText(EffectColorRecord{255, 255, 255, 255}, m_document));
    const QSize need = m_text->fontMetrics().size(0, widest);
    const QSize text(std::max(du(60, 0).width(), need.width()), std::max(du(0, 18).height(), need.height()));
    const int textTop = std::max(du(0, 21).height(), button.height() + 2);
    m_text->setGeometry(left, textTop, text.width(), text.height());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a swatch at 28 with
    // height 50 has bottom 77 and needs 78 pixels.
    setFixedSize(std::max(du(110, 0).width(), left + text.width()),
                 std::max({du(0, 49).height(), m_swatch->geometry().bottom() + 1, textTop + text.height()}));
}

int CChooseColorComboDlg::GetChoice() const { return m_combo ? m_combo->currentIndex() : 0; }

CButtonFlat* CChooseColorComboDlg::Button(int id) const {
    for (int i = 0; i < 3; ++i)
        if (kButtons[i].id == id) return m_buttons[i];
    return nullptr;
}

void CChooseColorComboDlg::UpdateFromChoice() {
    ApplyComboColorChoice(GetChoice(), m_record, m_document);
    ShowRecord();
}

void CChooseColorComboDlg::ShowRecord() {
    m_swatch->SetColor(QColor(m_record.red, m_record.green, m_record.blue), true);
    m_text->setText(QString::fromStdString(FormatComboColorText(m_record, m_document)));
}

void CChooseColorComboDlg::Specified() {
    ShowRecord();
    m_combo->setCurrentIndex(kComboSpecified);
    if (m_sink) m_sink->OnComboColorChanged(*this);
}

void CChooseColorComboDlg::PickByValues() {
    CChooseColorByScrollBarDlg chooser(false, m_document.precision, false, window());
    chooser.SetColor(CRgb{m_record.blue, m_record.green, m_record.red});
    if (chooser.DoModal() == QDialog::Accepted) {
        const CRgb chosen = chooser.GetColor();
        // The index part becomes 0, as this path yields only a colour. After Cancel the old record
        // stays and is still made the specified one.
        m_record = {chosen.blue, chosen.green, chosen.red, 0};
    }
    Specified();
}

// Indexed documents pick only among their own pages and palettes. A
// cancelled pick still makes the shown colour the specified one.
void CChooseColorComboDlg::PickFrom(int id) {
    // With no pickers installed nothing changes, not even the combo choice.
    if (!GetColorPickers()) return;
    ColorPickRequest request;
    request.showViewChoice = !m_document.IsIndexed();
    PickedColor picked;
    if (id == kFromImage && m_sink) m_sink->OnBeforePickFromImage(*this);
    if (PickColor(window(), id == kFromImage, request, picked)) TakePicked(picked);
    Specified();
}

void CChooseColorComboDlg::TakePicked(const PickedColor& picked) {
    if (m_document.IsIndexed()) {
        // A negative index carries no palette entry, so the record stays as it was, though
        // PickFrom still calls Specified. Other indexes must lie in 0 to 255 to survive the byte
        // cast.
        if (picked.index < 0) return;
        m_record.index = uint8_t(picked.index);
        m_record.blue = picked.color.blue;
        m_record.green = picked.color.green;
        m_record.red = picked.color.red;
    } else {
        m_record = {picked.color.blue, picked.color.green, picked.color.red, 0};
    }
    const CColorPrecision full;
    FitColorToDocument(m_record, m_document.bitsPerPixel, m_document.precision ? *m_document.precision : full,
                       m_document.palette, m_document.colorCount);
}

void CChooseColorComboDlg::SaveSettings() const {
    if (!m_settings) return;
    m_settings->WriteColorRgba(kSection, m_colorKey, PackComboColor(m_record));
    m_settings->WriteInt(kSection, m_choiceKey, GetChoice());
}

void CChooseColorComboDlg::EnableControls(bool enable) {
    // Direct children are enough, because a disabled widget disables what lies inside it.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setEnabled(enable);
    m_swatch->update();
}
