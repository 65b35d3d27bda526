#pragma once
// The favourite folders of the file dialogs: rows of a title and a folder,
// reordered by dragging, kept in section "Favorite" of
// "Dialog\File\General.ini" and written back only when they changed.
#include <QListWidget>
#include <string>

#include "controls/MouseCapture.h"
#include "core/CItemIDList.h"

class CIniFile;

class CFavoriteListBoxEvent {
public:
    virtual ~CFavoriteListBoxEvent() = default;
    virtual void OnFavoriteChosen(const CItemIDList& folder) { (void)folder; }
    virtual void OnFavoriteContextMenu() {}
};

class CFavoriteListBox : public QListWidget, public ICaptureHolder {
public:
    static constexpr const char* kSection = "Favorite";
    // Entries read from the settings beyond this are left there.
    static constexpr int kMaxEntries = 1000;

    explicit CFavoriteListBox(QWidget* parent = nullptr);

    void SetEventSink(CFavoriteListBoxEvent* sink) { m_sink = sink; }
    void Load(const CIniFile& file);
    void Save(const CIniFile& file);
    void Add(const std::string& title, const CItemIDList& folder);
    void Delete(int row);
    void Rename(int row, const std::string& title);
    std::string GetTitle(int row) const;
    CItemIDList GetFolder(int row) const;
    void MoveRow(int from, int to);
    bool IsChanged() const { return m_changed; }
    // A row drag held now ends as its release would, choosing nothing.
    void EndCapture() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_changed = false;
    bool m_captured = false;
    int m_pressedRow = -1;
    CFavoriteListBoxEvent* m_sink = nullptr;
};
