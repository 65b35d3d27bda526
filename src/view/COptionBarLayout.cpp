/*
 * Turns an ordered list of control ids into rectangles for the option bar. AddIds groups the ids
 * by kind and passes each group to an Add method, which asks the lookup given to the constructor
 * for sizes and records placements. The methods share m_x, the left edge of the next group, so the
 * order of calls is the order on screen. With two rows, labels stand above their fields and checks
 * are stacked in pairs. The template table at the top is a separate source of kinds and sizes in
 * dialog units.
 */
#include "view/COptionBarLayout.h"

#include <algorithm>
#include <map>

namespace {

struct TemplateEntry {
    OptionBarKind kind;
    int width, height;
};

// Built on the first call and shared afterwards. Entries are found by id, so the order of the rows
// has no meaning.
const std::map<int, TemplateEntry>& TemplateTable() {
    using K = OptionBarKind;
    static const std::map<int, TemplateEntry> table = {
        {137, {K::Label, 20, 8}},     {138, {K::List, 40, 253}},   {139, {K::Label, 20, 8}},
        {141, {K::Edit, 30, 13}},     {140, {K::UpDown, 9, 13}},   {142, {K::Label, 29, 8}},
        {143, {K::Edit, 30, 13}},     {144, {K::UpDown, 9, 14}},   {145, {K::Label, 16, 8}},
        {146, {K::List, 45, 120}},    {147, {K::Label, 16, 8}},    {148, {K::Edit, 30, 13}},
        {149, {K::UpDown, 9, 14}},    {150, {K::Label, 27, 8}},    {151, {K::List, 63, 165}},
        {33084, {K::Label, 29, 8}},   {152, {K::Check, 56, 10}},   {153, {K::Label, 17, 8}},
        {154, {K::List, 47, 112}},    {156, {K::Check, 65, 10}},   {157, {K::Label, 28, 8}},
        {158, {K::Edit, 30, 13}},     {159, {K::UpDown, 9, 14}},   {160, {K::Check, 71, 10}},
        {161, {K::Label, 22, 8}},     {162, {K::List, 47, 105}},   {163, {K::Label, 26, 8}},
        {164, {K::List, 70, 172}},    {165, {K::Check, 37, 10}},   {166, {K::Check, 90, 10}},
        {167, {K::Check, 77, 10}},    {168, {K::Check, 32, 10}},   {169, {K::Label, 37, 8}},
        {170, {K::List, 46, 115}},    {174, {K::Label, 23, 8}},    {175, {K::Edit, 30, 13}},
        {176, {K::UpDown, 9, 13}},    {177, {K::Label, 17, 8}},    {178, {K::Edit, 30, 13}},
        {179, {K::UpDown, 9, 13}},    {180, {K::Check, 56, 10}},   {188, {K::Label, 16, 8}},
        {181, {K::Edit, 30, 13}},     {189, {K::UpDown, 9, 13}},   {182, {K::Label, 17, 8}},
        {183, {K::Edit, 30, 13}},     {190, {K::UpDown, 9, 13}},   {184, {K::Label, 15, 8}},
        {185, {K::Edit, 30, 13}},     {191, {K::UpDown, 9, 13}},   {193, {K::Button, 53, 16}},
        {194, {K::Check, 38, 10}},    {195, {K::Check, 50, 10}},   {196, {K::Check, 71, 10}},
        {200, {K::Label, 27, 8}},     {199, {K::List, 95, 193}},   {202, {K::Label, 23, 8}},
        {201, {K::Text, 65, 13}},     {204, {K::Label, 32, 8}},    {203, {K::Edit, 40, 13}},
        {205, {K::UpDown, 9, 14}},    {206, {K::Button, 53, 16}},  {207, {K::Check, 128, 10}},
        {212, {K::Label, 16, 8}},     {213, {K::List, 33, 150}},   {214, {K::Label, 9, 8}},
        {215, {K::List, 33, 150}},    {216, {K::Check, 52, 10}},   {217, {K::Check, 50, 10}},
        {218, {K::Button, 53, 16}},   {219, {K::Check, 60, 10}},   {220, {K::Check, 56, 10}},
        {221, {K::Label, 34, 8}},     {222, {K::List, 68, 112}},   {224, {K::Check, 40, 10}},
        {225, {K::Check, 40, 10}},    {226, {K::Check, 71, 10}},   {227, {K::Check, 76, 10}},
        {228, {K::Check, 41, 10}},    {33085, {K::Label, 49, 8}},  {33086, {K::List, 81, 112}},
        {33089, {K::Check, 55, 10}},  {33154, {K::Check, 46, 10}}, {33172, {K::Label, 35, 8}},
        {33173, {K::List, 45, 75}},   {33188, {K::Label, 16, 8}},  {33187, {K::Edit, 30, 13}},
        {33189, {K::UpDown, 9, 13}},  {33190, {K::Label, 29, 8}},  {33191, {K::List, 56, 115}},
        {33192, {K::Button, 30, 16}}, {186, {K::Button, 30, 16}},  {187, {K::Button, 40, 16}},
    };
    return table;
}

constexpr int kStringLabel = 202;
constexpr int kStringField = 201;

}  // namespace

// An id outside the table yields a default control, kind Missing and size 0 by 0; the layout
// methods test for that kind.
OptionBarControl OptionBarTemplateControl(int id) {
    const auto& table = TemplateTable();
    const auto found = table.find(id);
    if (found == table.end()) return {};
    return {found->second.kind, found->second.width, found->second.height};
}

OptionBarSize OptionBarDefaultSize(const OptionBarMetrics& metrics, int dpi) {
    if (metrics.singleRow) {
        // Up to 96 dpi the single row has a fixed pixel size and the font metrics are not used;
        // above that it scales with them.
        if (dpi <= 96) return {1282, 26};
        return {metrics.DuX(733), metrics.DuY(17)};
    }
    // With the default base units 6 and 12, 458 by 25 dialog units become (2748 + 2) / 4 = 687 by
    // (300 + 4) / 8 = 38 pixels.
    return {metrics.DuX(dpi > 96 ? 463 : 458), metrics.DuY(25)};
}

COptionBarLayout::COptionBarLayout(const OptionBarMetrics& metrics, Lookup controls)
    : m_metrics(metrics), m_controls(std::move(controls)), m_x(metrics.DuX(6)) {}

void COptionBarLayout::Place(int id, OptionBarRect rect, bool leftAligned) {
    m_placed.push_back({id, rect, leftAligned});
}

// Places a field with its optional label and moves m_x past the field plus a gap of 5 dialog
// units. A Missing label is not placed; its default height of 0 then lets the field of the two-row
// bar move up to the label's line.
void COptionBarLayout::PlaceLabeled(int label, int control, int width, int height) {
    const OptionBarControl labelSize = m_controls(label);
    const int h = m_metrics.barHeight;
    if (m_metrics.singleRow) {
        if (labelSize.kind != OptionBarKind::Missing) {
            Place(label, {m_x, (h - labelSize.height) / 2, labelSize.width, labelSize.height}, true);
            m_x += labelSize.width;
        }
        Place(control, {m_x, (h - height) / 2, width, height});
    } else {
        // Stays close to 2 pixels and grows slowly with the font: baseY 12 gives 150 / 150 + 2 =
        // 3, baseY 24 gives 300 / 150 + 2 = 4.
        const int top = m_metrics.DuY(100) / 150 + 2;
        if (labelSize.kind != OptionBarKind::Missing)
            Place(label, {m_x + (width - labelSize.width) / 2, top, labelSize.width, labelSize.height});
        Place(control, {m_x, top + labelSize.height, width, height});
    }
    m_x += width + m_metrics.DuX(5);
}

void COptionBarLayout::AddLabeledControl(int label, int control) {
    const OptionBarControl size = m_controls(control);
    // Without its control the label is dropped too, and m_x stays put so that no gap is left.
    if (size.kind == OptionBarKind::Missing) return;
    PlaceLabeled(label, control, size.width, size.height);
}

// Only the edit gets a placement, with the width of both controls: an edit of 30 by 13 and an
// up-down of 9 by 14 become one field of 39 by 14.
void COptionBarLayout::AddLabeledSpinEdit(int label, int edit, int upDown) {
    const OptionBarControl editSize = m_controls(edit);
    if (editSize.kind == OptionBarKind::Missing) return;
    const OptionBarControl spinSize = m_controls(upDown);
    // The edit and its up-down stand side by side; together they are one field.
    PlaceLabeled(label, edit, editSize.width + spinSize.width, std::max(editSize.height, spinSize.height));
}

// In the two-row bar a first check leaves m_x unchanged, because a second one may go below it.
// This gives up that place and moves past the check. The single row never sets the flag, so there
// it does nothing.
void COptionBarLayout::CloseWaitingCheck() {
    if (!m_checkWaiting) return;
    m_x += m_waitingWidth + m_metrics.DuX(5);
    m_checkWaiting = false;
}

void COptionBarLayout::AddStringField() {
    // The field must start to the right of a check still waiting for its partner, not on top of
    // it.
    CloseWaitingCheck();
    AddLabeledControl(kStringLabel, kStringField);
}

void COptionBarLayout::AddControl(int control) {
    const OptionBarControl size = m_controls(control);
    if (size.kind == OptionBarKind::Missing) return;
    if (m_metrics.singleRow) {
        Place(control, {m_x, (m_metrics.barHeight - size.height) / 2, size.width, size.height});
        m_x += size.width + m_metrics.DuX(5);
    } else if (!m_checkWaiting) {
        // m_x is left alone here so that the next check lands in the same column.
        Place(control, {m_x, m_metrics.DuY(1) + 2, size.width, size.height});
        m_waitingWidth = size.width;
        m_checkWaiting = true;
    } else {
        Place(control, {m_x, m_metrics.DuY(12) + 2, size.width, size.height});
        // The column is as wide as its wider check: widths 60 and 90 with baseX 6 advance m_x by
        // 90 + 8 = 98.
        m_x += std::max(m_waitingWidth, size.width) + m_metrics.DuX(5);
        m_checkWaiting = false;
    }
}

// Takes only the width from the lookup; the height comes from the bar's metrics. With baseY 12
// that is 22 pixels from y 2 in the single row, and 24 pixels from y 11 with two rows.
void COptionBarLayout::AddTallControl(int control) {
    const OptionBarControl size = m_controls(control);
    if (size.kind == OptionBarKind::Missing) return;
    if (m_metrics.singleRow) {
        Place(control, {m_x, m_metrics.DuY(1), size.width, m_metrics.DuY(15) - 1});
    } else {
        CloseWaitingCheck();
        Place(control, {m_x, m_metrics.DuY(7), size.width, m_metrics.DuY(16)});
    }
    m_x += size.width + m_metrics.DuX(5);
    m_checkWaiting = false;
}

void COptionBarLayout::AddIds(const std::vector<int>& ids) {
    // Reports Missing past the end of the list, so the look-ahead by one or two ids below needs no
    // bounds check of its own.
    const auto kindOf = [&](size_t i) { return i < ids.size() ? m_controls(ids[i]).kind : OptionBarKind::Missing; };
    for (size_t i = 0; i < ids.size(); ++i) {
        switch (kindOf(i)) {
        case OptionBarKind::Label:
            if (ids[i] == kStringLabel) {
                AddStringField();
                // AddStringField names both ids itself, so a Text id that follows is skipped
                // rather than handled again.
                if (kindOf(i + 1) == OptionBarKind::Text) ++i;
            } else if (kindOf(i + 1) == OptionBarKind::Edit && kindOf(i + 2) == OptionBarKind::UpDown) {
                // The ids 188, 181, 189 are label, edit and up-down in the template: they become
                // one field, and i skips the two ids used.
                AddLabeledSpinEdit(ids[i], ids[i + 1], ids[i + 2]);
                i += 2;
            } else if (kindOf(i + 1) == OptionBarKind::UpDown && kindOf(i + 2) == OptionBarKind::Edit) {
                // The up-down may also be listed before its edit; the arguments are swapped so
                // that the edit still carries the placement.
                AddLabeledSpinEdit(ids[i], ids[i + 2], ids[i + 1]);
                i += 2;
            } else if (i + 1 < ids.size() && kindOf(i + 1) != OptionBarKind::Label) {
                // Any other kind after a label is taken as its field, and both ids are used up
                // even if that control turns out to be Missing. A label followed by another label,
                // or by nothing, places nothing.
                AddLabeledControl(ids[i], ids[i + 1]);
                ++i;
            }
            break;
        case OptionBarKind::Check: AddControl(ids[i]); break;
        case OptionBarKind::Button: AddTallControl(ids[i]); break;
        default: break;  // unknown ids, or a field without its label
        }
    }
}
