#pragma once
// A plain host for the contents of a rebar band: a visible child window in
// the button face colour that keeps its children clipped.
#include <QWidget>

class CReBarBandWnd : public QWidget {
    Q_OBJECT
public:
    explicit CReBarBandWnd(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
