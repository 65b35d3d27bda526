/*
 * Offers the workgroup entry to file dialogs and makes a group's thumbnail from the picture kept
 * in the group file, which CFileGroup reads in full first.
 */
#include "files/CSerializerFileGroup.h"

#include "core/NumericFunctions.h"
#include "files/CFileGroup.h"

bool CSerializerFileGroup::GetFilter(int index, std::string& description, std::string& extensions) const {
    if (index != 0) return false;
    description = "GRP - RUVO2 Workgroup File";
    extensions = "grp";
    return true;
}

bool CSerializerFileGroup::MakeThumbnail(const std::string& path, CDibSection& bitmap, CSize box) {
    CFileGroup group;
    std::string error;
    if (!CFileGroup::Read(group, path, &error) || !group.GetThumbnail()) return false;
    const CDibSection& picture = *group.GetThumbnail();
    const SIZE size{picture.GetWidth(), picture.GetHeight()};
    RECT fitted{0, 0, size.cx, size.cy};
    // A box with a zero or negative side sets no limit, so the picture then keeps its own size.
    if (box.cx > 0 && box.cy > 0) FitSizeInRect(&fitted, RECT{0, 0, box.cx, box.cy}, size, false);
    CDibSection thumbnail;
    if (!CreateThumbnailBitmap(thumbnail, CSize(fitted.right - fitted.left, fitted.bottom - fitted.top))) return false;
    StretchToThumbnail(thumbnail, picture, true);
    return bitmap.Attach(thumbnail);
}
