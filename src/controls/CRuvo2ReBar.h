#pragma once
// A band container for tool bars (the palette panel arranges its bars in
// one): a nested QMainWindow's top tool-bar area, one band a row, each
// band with an id and a gripper the user drags to reorder the bands.
#include <QPointer>
#include <QSize>
#include <vector>

class QMainWindow;
class QToolBar;
class QWidget;

class CRuvo2ReBar {
public:
    static constexpr int kControlId = 59396;

    virtual ~CRuvo2ReBar();

    bool Create(QWidget* parent);
    QMainWindow* GetWindow() const { return m_window; }
    // Appends a band on a row of its own; a child that is no tool bar sits in
    // a band of its own at 50 x 30 pixels.
    void AddBar(QWidget* bar, int bandId);
    void SetBandSize(int bandId, const QSize& size);
    // The height of the shown bands plus 2.
    int GetHeight() const;
    void ShowBand(int bandId, bool show);
    void ShowGrippers(bool show);
    int FindBand(const QWidget* bar) const;
    // The band takes the bar's present size (after its buttons changed).
    void FitBand(QWidget* bar);
    int GetBandId(int index) const;
    int GetBandCount() const { return int(m_bands.size()); }

private:
    struct Band {
        QPointer<QToolBar> holder;
        QPointer<QWidget> child;
        int id;
    };
    const Band* FindById(int bandId) const;

    QPointer<QMainWindow> m_window;
    std::vector<Band> m_bands;
};
