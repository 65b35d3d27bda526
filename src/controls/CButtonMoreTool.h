#pragma once
// The tiny "more" button a tool bar shows at its right end while its buttons
// do not fit: a double chevron on the button face, lit under the mouse. It
// fires on the press (no release step, no capture).
#include <QWidget>
#include <functional>

class CButtonMoreTool : public QWidget {
    Q_OBJECT
public:
    explicit CButtonMoreTool(QWidget* parent, std::function<void()> pressed);

    bool IsHot() const { return m_hot; }
    bool IsPressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::function<void()> m_onPress;
    bool m_hot = false;
    bool m_pressed = false;
};
