/*
 * Holds the rows of both lists by value and rearranges them on each command. The moves act on the
 * rows' selected flags, and a moved row takes its flags along, so it can be moved again at once.
 * Only the pointer to a document's data is copied, so the documents must outlive the lists. At the
 * end WriteExportIconFile turns the right list's rows into the icon file.
 */
#include "files/CExportIconList.h"

#include <algorithm>
#include <memory>

#include "files/CIconFile.h"
#include "files/CSerializerImageIcon.h"

void CExportIconList::Reset(const std::vector<CItemInfo>& images) {
    m_rows[kLeft].clear();
    m_rows[kRight].clear();
    // A copy, so that clearing the flag leaves the caller's item alone.
    for (CItemInfo item : images) {
        item.transparent = false;
        m_rows[kLeft].push_back({item, false});
    }
}

void CExportIconList::Select(Side side, size_t index, bool selected) {
    if (index < m_rows[side].size()) m_rows[side][index].selected = selected;
}

void CExportIconList::ClearSelection(Side side) {
    for (Row& row : m_rows[side]) row.selected = false;
}

int CExportIconList::GetFirstSelected(Side side) const {
    const auto& rows = m_rows[side];
    const auto it = std::find_if(rows.begin(), rows.end(), [](const Row& row) { return row.selected; });
    return it == rows.end() ? -1 : int(it - rows.begin());
}

void CExportIconList::MoveAcross(Side from, Side to, size_t at) {
    std::vector<Row> moved, kept;
    for (Row& row : m_rows[from]) (row.selected ? moved : kept).push_back(row);
    m_rows[from] = std::move(kept);
    // Must come before the insertion, so that only the arriving rows are selected.
    ClearSelection(to);
    at = std::min(at, m_rows[to].size());
    m_rows[to].insert(m_rows[to].begin() + std::ptrdiff_t(at), moved.begin(), moved.end());
}

void CExportIconList::MoveUp() {
    std::vector<Row>& rows = m_rows[kRight];
    // Whether the row above is selected and could not move. In A, B, C with B and C selected, B
    // passes A and then C passes A, giving B, C, A. With A and B selected nothing moves: A is at
    // the top and B must not jump over it.
    bool previousStayed = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].selected) {
            previousStayed = false;
        } else if (i == 0 || previousStayed) {
            previousStayed = true;
        } else {
            std::swap(rows[i], rows[i - 1]);
            previousStayed = false;
        }
    }
}

void CExportIconList::MoveDown() {
    std::vector<Row>& rows = m_rows[kRight];
    bool nextStayed = false;
    // The mirror of MoveUp, from the bottom, so that a row moved down is not met again.
    for (size_t i = rows.size(); i-- > 0;) {
        if (!rows[i].selected) {
            nextStayed = false;
        } else if (i + 1 == rows.size() || nextStayed) {
            nextStayed = true;
        } else {
            std::swap(rows[i], rows[i + 1]);
            nextStayed = false;
        }
    }
}

void CExportIconList::Drop(Side from, int index) {
    if (from == kLeft) {
        if (index >= 0) MoveAcross(kLeft, kRight, size_t(index));
        return;
    }
    if (index < 0) {
        MoveLeft();
        return;
    }
    std::vector<Row>& rows = m_rows[kRight];
    std::vector<Row> moved, kept;
    size_t at = std::min(size_t(index), rows.size());
    // The index counts the rows before any is taken out, so the place moves up by one for each
    // selected row above it. With A and C selected in A, B, C, D and a drop at 3, two are above,
    // the place becomes 1 and the result is B, A, C, D.
    const size_t target = at;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].selected) {
            moved.push_back(rows[i]);
            if (i < target) --at;
        } else {
            kept.push_back(rows[i]);
        }
    }
    kept.insert(kept.begin() + std::ptrdiff_t(at), moved.begin(), moved.end());
    rows = std::move(kept);
}

// The flag belongs to the row and survives a move to the left list and back.
void CExportIconList::ToggleTransparent(size_t index) {
    if (index < m_rows[kRight].size()) m_rows[kRight][index].item.transparent ^= true;
}

bool WriteExportIconFile(const std::string& path, const std::vector<CExportIconList::Row>& rows,
                         std::string& errorText) {
    // All images are collected in memory before the path is touched, so one that cannot be
    // converted stops the export with any existing file unchanged.
    CIconFile file;
    for (const CExportIconList::Row& row : rows) {
        auto image = std::make_unique<CIconFile::CIconImage>();
        if (!row.item.data || !DataToIconImage(*row.item.data, *image, row.item.transparent)) {
            errorText = "アイコン画像を作成できない画像があるため、保存しませんでした。\n\n" + row.item.title;
            return false;
        }
        file.AddImage(std::move(image));
    }
    if (file.Write(path)) return true;
    errorText = file.GetErrorText();
    return false;
}
