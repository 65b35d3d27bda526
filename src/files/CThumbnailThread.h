#pragma once
// Makes one thumbnail of one file on a worker thread: the formats of the
// list that name the file's extension are asked in order, and the first
// picture made wins. Posts its message (payload empty) once done, also when
// no format could make one or a format threw; a cancelled request never
// reports. The bitmap is read only after the message arrived.
// Make it with std::make_shared (CWorkThread).
#include <memory>
#include <string>

#include "core/CWorkThread.h"
#include "engine/CDibSection.h"
#include "platform/Geometry.h"

class CSerializerList;

class CThumbnailThread : public CWorkThread {
public:
    CThumbnailThread() = default;

    // Stops a running request and starts one for the path. The formats must
    // outlive the request; a box of 0 x 0 keeps the image's own size.
    bool Request(const std::string& path, const CSerializerList* formats, CSize box, IUiPoster* poster, UiTarget target,
                 unsigned message);
    using CWorkThread::Start;

    const std::string& GetPath() const { return m_path; }
    // The thumbnail of the last finished request; null while a worker runs
    // or when none could be made.
    const CDibSection* GetBitmap() const;
    void DeleteBitmap();

protected:
    void Run() override;

private:
    std::string m_path;
    const CSerializerList* m_formats = nullptr;
    CSize m_box;
    std::unique_ptr<CDibSection> m_bitmap;
};
