#pragma once
// A drop-down list laid over a cell, a child of the list. Exactly one end is
// reported: accepted when an entry is chosen, cancelled when the list closes
// without a choice. Both come after the box finished its own handling, so
// the owner may destroy the popup in the event (deleteLater).
#include <QWidget>

class QComboBox;

class CChildComboDlgEvent {
public:
    virtual ~CChildComboDlgEvent() = default;
    virtual void OnComboAccepted() = 0;
    virtual void OnComboCancelled() = 0;
};

class CChildComboDlg : public QWidget {
public:
    // Takes ownership of the box; without one a plain box is made.
    CChildComboDlg(QWidget* parent, CChildComboDlgEvent* sink, QComboBox* box = nullptr);

    QComboBox* GetComboBox() const { return m_box; }
    // The rectangle is in the parent's coordinates.
    void ShowAt(const QRect& rect);
    bool IsClosed() const { return m_closed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnPopupClosed();

    CChildComboDlgEvent* m_sink;
    QComboBox* m_box;
    bool m_closed = true;
    bool m_chosen = false;
};
