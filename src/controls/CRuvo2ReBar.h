#pragma once
// Bands of a panel, one a row from top to bottom, each with an id and a
// gripper at its left the user drags up or down to move the band to another
// row. The bands stay children of the panel: the rebar keeps their order,
// places them through the panel's callback and lies behind them, drawing the
// grippers. Hidden grippers lock the bands in place.
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

class CReBarWindow;

class CRuvo2ReBar {
public:
    static constexpr int kControlId = 59396;
    // Places a band's child with its top-left at (left, top); its height, 0
    // when the band is not shown.
    using PlaceBand = std::function<int(int bandId, int left, int top)>;

    CRuvo2ReBar();
    virtual ~CRuvo2ReBar();

    bool Create(QWidget* parent);
    QWidget* GetWindow() const;
    // Appends a band on a row of its own; a child that is no tool bar counts
    // as 50 x 30 pixels until the band is sized.
    void AddBar(QWidget* bar, int bandId);
    void SetBandSize(int bandId, const QSize& size);
    QSize GetBandSize(int bandId) const;
    // The height of the shown bands plus 2.
    int GetHeight() const;
    void ShowBand(int bandId, bool show);
    bool IsBandShown(int bandId) const;
    void ShowGrippers(bool show);
    bool AreGrippersShown() const { return m_grippers; }
    // The width the grippers take at the left of every row (0 while hidden).
    int GetGripperWidth() const;
    int FindBand(const QWidget* bar) const;
    // The band takes the bar's present size (after its buttons changed).
    void FitBand(QWidget* bar);
    int GetBandId(int index) const;
    int GetBandCount() const { return int(m_bands.size()); }
    // Moves the band with the id to the index (nothing for an unknown id).
    void MoveBand(int bandId, int index);
    std::vector<int> GetBandOrder() const;

    // Lays the shown bands out in order from top, the rebar as wide as
    // width behind them; returns the height they take.
    int Layout(int top, int width, const PlaceBand& place);
    // Called after the user dragged a band to another row.
    void SetOnOrderChanged(std::function<void()> changed) { m_orderChanged = std::move(changed); }

private:
    friend class CReBarWindow;
    struct Band {
        QPointer<QWidget> child;
        int id;
        QSize size;
        bool shown = true;
    };
    struct Row {
        int id;
        int top;
        int height;
    };
    int IndexOf(int bandId) const;
    // Drag steps of the window: the row under a point, a band moved over it.
    int RowAt(int y) const;
    void DragTo(int bandId, int y);

    QPointer<CReBarWindow> m_window;
    std::vector<Band> m_bands;
    std::vector<Row> m_rows;
    bool m_grippers = true;
    std::function<void()> m_orderChanged;
};
