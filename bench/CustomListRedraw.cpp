// Full redraw of a 1,000-row, 8-column list into its 1920 x 1080 display
// image, beside a plain copy of an image of the same size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <cstring>

#include "controls/CCustomListWnd.h"
#include "core/CBaseDataPtrArray.h"

namespace {

// Carries no data of its own; DrawCell makes its text from the row and column.
struct Element : CBaseData {};

class BenchList : public CCustomListWnd {
public:
    BenchList() {
        for (int i = 0; i < 1000; ++i) m_items.InsertElement(i, new Element, false, false);
        // Visits rows 1, 5, 9, 13 and so on. The flag is false where i % 8 is 1 and true where it
        // is 5, so rows 5, 13, 21 and on are grouped.
        for (int i = 1; i < 1000; i += 4) m_items.GetAt(i)->SetGrouped(i % 8 != 1);
        // Called in the body of BenchList's own constructor, so virtual calls made from here reach
        // the overrides below, and m_items is already filled.
        Create(nullptr);
        resize(1920, 1080);
        Refresh();
    }
    const CBaseDataPtrArray* GetItemArray() const override { return &m_items; }
    bool HasGroups() const override { return m_items.HasGroups(); }

protected:
    void InitColumns() override {
        // Eight columns of 200 pixels take 1600 of the 1920 pixels.
        for (int j = 0; j < 8; ++j) AddColumn(j, 200, "column", 0, 0);
        RebuildHeader();
    }
    void DrawCell(QPainter& dc, int item, int column, const QRect& rect, int state) override {
        dc.fillRect(rect, state ? Qt::darkBlue : Qt::white);
        // Gives each cell its own number: row 2, column 3 shows 19.
        DrawCellText(dc, QString::number(item * 8 + column), rect, state != 0, 0);
    }

private:
    CBaseDataPtrArray m_items;
};

void FullRedraw(benchmark::State& state) {
    BenchList list;
    for (auto _ : state) list.Redraw(false, -1, true);
}
BENCHMARK(FullRedraw);

void CopyOfTheSameImage(benchmark::State& state) {
    QImage from(1920, 1080, QImage::Format_RGB32), to(1920, 1080, QImage::Format_RGB32);
    from.fill(Qt::white);
    for (auto _ : state) {
        // 1920 * 1080 * 4 = 8,294,400 bytes.
        std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
        benchmark::DoNotOptimize(to.bits());
    }
}
BENCHMARK(CopyOfTheSameImage);

}  // namespace

int main(int argc, char** argv) {
    // Must be set before the QApplication is built, as Qt picks its platform plugin there;
    // offscreen needs no display. The application object must in turn exist before a benchmark
    // creates a widget, hence this main function.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
