#pragma once
// The main frame's client area that holds the document windows. Two left
// presses on its empty part less than 300 ms apart (the second may come as
// Qt's double click) open a file. A move over its empty part is a move over the working
// area for the floating panels, and takes the keyboard from the option bar.
// Its keys are the frame's: Qt's own switching on Ctrl+Tab, which would come
// ahead of the program's key table and of a held drag, is left out.
#include <QMdiArea>
#include <functional>
#include <optional>

class CMDIClientWnd : public QMdiArea {
    Q_OBJECT
public:
    static constexpr int ID_FILE_OPEN = 57601;
    static constexpr unsigned kOpenInterval = 300;

    // command: how the frame is sent a command; it is posted, not run inside
    // the press.
    explicit CMDIClientWnd(std::function<void(int)> command, QWidget* parent = nullptr);
    // Called on every mouse move over the empty client area.
    void SetMouseMoveHandler(std::function<void()> handler);

protected:
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(int)> m_command;
    std::function<void()> m_mouseMove;
    std::optional<unsigned long> m_lastPress;
};
