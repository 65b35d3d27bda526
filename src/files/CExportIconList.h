#pragma once
// The two lists of the icon export: the open images not chosen (left) and
// the images of the icon file in file order (right), with each row's
// selection and the transparent flag of its image. Every move keeps each
// image in exactly one of the two lists. The dialog draws the rows and turns
// clicks, buttons and drags into these calls.
#include <cstddef>
#include <string>
#include <vector>

class CRuvo2Data;

class CExportIconList {
public:
    // One open image: its document's data and title (not owned).
    struct CItemInfo {
        const CRuvo2Data* data = nullptr;
        std::string title;
        bool transparent = false;
    };
    struct Row {
        CItemInfo item;
        bool selected = false;
    };
    enum Side { kLeft = 0, kRight = 1 };

    // Every image goes to the left list, not transparent, unselected.
    void Reset(const std::vector<CItemInfo>& images);
    const std::vector<Row>& GetRows(Side side) const { return m_rows[side]; }
    void Select(Side side, size_t index, bool selected);
    void ClearSelection(Side side);

    // "→": the left list's selected rows, in order, to the end of the right
    // list, which then has exactly them selected. "←" the other way.
    void MoveRight() { MoveAcross(kLeft, kRight, m_rows[kRight].size()); }
    void MoveLeft() { MoveAcross(kRight, kLeft, m_rows[kLeft].size()); }
    // The right list's selected rows one place up (down); a row at the end,
    // or next to a selected row that stayed, stays.
    void MoveUp();
    void MoveDown();
    // The end of a drag from the side, dropped before the right list's row at
    // index (its size: the end; -1: outside the list).
    void Drop(Side from, int index);
    // Flips the transparent flag of the right list's row.
    void ToggleTransparent(size_t index);
    // The first selected row of the side; -1 for none.
    int GetFirstSelected(Side side) const;

private:
    void MoveAcross(Side from, Side to, size_t at);
    std::vector<Row> m_rows[2];
};

// Writes the images of the right list, in order, as one icon file. Nothing
// is written when an image cannot become an icon image; the message names
// its document. False with the reason in errorText.
bool WriteExportIconFile(const std::string& path, const std::vector<CExportIconList::Row>& rows,
                         std::string& errorText);
