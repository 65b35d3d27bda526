#pragma once
// A flat button drawn as a link: blue underlined text with the hand cursor,
// grey when disabled.
#include <QAbstractButton>

class CLinkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CLinkButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
