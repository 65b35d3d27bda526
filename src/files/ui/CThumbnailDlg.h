#pragma once
// "サムネイル": the file dialog's floating pop-up with a larger view of the
// focused file. The picture is made at the image's own size on a worker and
// shown centred, scaled down only when it does not fit. Escape or the close
// box tells the owner (SetNotify) and hides the pop-up.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "core/ui/CQtUiPoster.h"

class CSerializerList;
class CThumbnailThread;

class CThumbnailDlg : public QDialog {
public:
    explicit CThumbnailDlg(QWidget* parent = nullptr);
    ~CThumbnailDlg() override;

    void SetNotify(std::function<void()> closed) { m_closed = std::move(closed); }
    // An empty path shows nothing.
    void ShowFile(const std::string& path, const CSerializerList* formats);
    bool IsReady() const { return m_ready; }
    // Where the picture goes in the client area; empty when there is none.
    QRect GetPictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void OnPosted(UiEvent& event);

    std::shared_ptr<CThumbnailThread> m_thread;
    CQtUiPoster m_poster;
    std::function<void()> m_closed;
    QImage m_picture;
    bool m_ready = false;
};
