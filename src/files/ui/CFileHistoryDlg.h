#pragma once
// "最近使ったファイル - カタログ表示": the recent files as 128 x 128 pictures,
// thumbnails made one after the other while it is open. A file that no
// longer exists gets no row. A double click or Enter opens the chosen file.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ui/CQtUiPoster.h"

class CSerializerList;
class CThumbnailThread;
class QListWidget;

class CFileHistoryDlg : public QDialog {
    Q_OBJECT
public:
    using OpenFile = std::function<void(const std::string& path)>;
    static constexpr int kPictureSize = 128;

    CFileHistoryDlg(const std::vector<std::string>& paths, const CSerializerList& formats, OpenFile open,
                    QWidget* parent = nullptr);
    ~CFileHistoryDlg() override;

    QListWidget* GetList() const { return m_list; }
    // The row whose thumbnail is being made; -1 when all are done.
    int GetThumbnailRow() const { return m_thumbnailRow; }
    CQtUiPoster& GetPoster() { return m_poster; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RequestThumbnail(int row);
    void OnThumbnail(UiEvent& event);
    void OpenSelected();

    const CSerializerList& m_formats;
    OpenFile m_open;
    QListWidget* m_list;
    std::shared_ptr<CThumbnailThread> m_thread;
    CQtUiPoster m_poster;
    int m_thumbnailRow = -1;
};
