#pragma once
// A work group (".grp"): every open image document with its view's state,
// the documents of the capture and capture-group windows and a small picture
// of the main window. The file is the magic "RUVO2 GROUP     " and chunks:
// 1000 per document, 1001-1003 the three document lists, 1004 the optional
// thumbnail (width, height, then the rows top down as blue-green-red bytes
// without padding in one compressed block).
#include <memory>
#include <string>
#include <vector>

#include "engine/CDibSection.h"
#include "files/CFileGroupAnimation.h"
#include "files/CFileGroupData.h"

class CFileGroup {
public:
    enum : int { kCaptureList = 0, kGroupList, kSequenceList, kListCount };

    CFileGroup() = default;
    virtual ~CFileGroup() = default;
    CFileGroup(CFileGroup&&) = default;
    CFileGroup& operator=(CFileGroup&&) = default;

    // Writes beside the path and renames over it, so a failure leaves an
    // existing group as it was. Without errorText the failure is shown in a
    // message box.
    bool Write(const std::string& path, std::string* errorText = nullptr) const;
    // Fills the empty group; on failure it stays empty. Without errorText the
    // failure is shown in a message box (an interactive open); with it the
    // read is silent, as on the file dialog's thumbnail worker. A thumbnail
    // whose size disagrees with its block is dropped and the rest read.
    static bool Read(CFileGroup& group, const std::string& path, std::string* errorText = nullptr);

    // Takes a 24-bit section (another depth is converted); none clears it.
    void SetThumbnail(std::unique_ptr<CDibSection> thumbnail);
    const CDibSection* GetThumbnail() const { return m_thumbnail.get(); }

    std::vector<std::unique_ptr<CFileGroupData>> m_entries;
    CFileGroupAnimation m_lists[kListCount];

private:
    void Clear();
    void WriteThumbnail(CFileOperatorChunk& writer) const;
    void ReadThumbnail(CFileOperator& reader, uint32_t size);

    std::unique_ptr<CDibSection> m_thumbnail;
};
