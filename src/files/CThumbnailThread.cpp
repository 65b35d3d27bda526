/*
 * Hands a path and a format list to a worker thread, which tries the matching formats and posts
 * one message unless it is cancelled. The fields carry no lock: Request writes them only while no
 * worker runs, Run owns them until it ends, and the bitmap accessors check IsRunning first.
 */
#include "files/CThumbnailThread.h"

#include "core/CSerializerList.h"
#include "files/SerializerFunctions.h"

bool CThumbnailThread::Request(const std::string& path, const CSerializerList* formats, CSize box, IUiPoster* poster,
                               UiTarget target, unsigned message) {
    Stop();
    if (IsRunning()) return false;  // an abandoned request still owns the fields
    m_path = path;
    m_formats = formats;
    m_box = box;
    m_bitmap.reset();
    SetPostTarget(poster, target, message);
    return Start();
}

const CDibSection* CThumbnailThread::GetBitmap() const { return IsRunning() ? nullptr : m_bitmap.get(); }

void CThumbnailThread::DeleteBitmap() {
    if (!IsRunning()) m_bitmap.reset();
}

void CThumbnailThread::Run() {
    try {
        const std::string extension = GetExtensionOfPath(m_path);
        // A null list skips the loop, so the message is still posted, with no bitmap behind it.
        for (int i = 0; m_formats && i < m_formats->GetCount() && !IsStopRequested(); ++i) {
            CSerializer& format = *m_formats->GetAt(i);
            if (!format.MatchesExtension(extension)) continue;
            // A new bitmap for each try keeps a failed format's partial pixels out of the next
            // one.
            auto bitmap = std::make_unique<CDibSection>();
            if (MakeThumbnail(format, m_path, *bitmap, m_box)) {
                m_bitmap = std::move(bitmap);
                break;
            }
        }
    } catch (...) {
        // A format that throws makes no thumbnail; the receiver still hears back.
        m_bitmap.reset();
    }
    PostResult({});
}
