#pragma once
// One edit box laid over a cell. Exactly one end is reported to the owner:
// accepted (Enter, focus leaving the box, EndEdit) or cancelled (Escape).
// The owner destroys the editor in that event (deleteLater).
#include <QString>
#include <QWidget>

class QLineEdit;

class CChildEditDlgEvent {
public:
    virtual ~CChildEditDlgEvent() = default;
    virtual void OnEditAccepted() = 0;
    virtual void OnEditCancelled() = 0;
    // A key pressed in the box; true consumes it.
    virtual bool OnEditKey(int key) = 0;
};

class CChildEditDlg : public QWidget {
public:
    CChildEditDlg(QWidget* parent, CChildEditDlgEvent* sink, const QFont* font = nullptr);
    ~CChildEditDlg() override;

    // The rectangle is in the parent's coordinates. Without selectAll the
    // typed text goes in after the given text.
    void Show(const QRect& rect, bool selectAll, const QString& text, int limit, const QString& typed = {});
    void EndEdit();
    void Cancel();
    QString GetText() const { return m_text; }
    QLineEdit* Edit() const { return m_edit; }
    bool IsEnded() const { return m_ended; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Hidden with its owner, the box ends its edit there, accepted.
    void hideEvent(QHideEvent* event) override;
    // A key the box does not use (Ctrl+S, Alt+letter) stops here.
    void keyPressEvent(QKeyEvent* event) override;
    // The box is the only field: Tab and Shift+Tab keep the focus in it.
    bool focusNextPrevChild(bool) override { return true; }

private:
    CChildEditDlgEvent* m_sink;
    bool m_ended = true;
    QString m_text;
    QLineEdit* m_edit;
};
