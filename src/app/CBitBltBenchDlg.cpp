/*
 * Times how long a window takes to draw an image at four colour depths and turns the 24-bit and
 * 32-bit averages into advice. The settings dialog calls its runner once per depth; the default
 * runner opens a modal window that waits a second, measures and closes itself. Results and
 * failures are written to a log of limited length, with a negative time marking a failed depth on
 * its way to the diagnosis.
 */
#include "app/CBitBltBenchDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <chrono>

#include "app/SystemInfo.h"
#include "controls/CNumericEdit.h"
#include "core/ui/DialogFunctions.h"

namespace {

// One depth must be more than 30% slower before advice is given. With 10 ms at 32 bits, 13.5 ms at
// 24 bits counts as slower, while 12 ms does not.
constexpr float kAdviceFactor = 1.3f;

QImage::Format FormatOfDepth(int depth) {
    switch (depth) {
    case 8: return QImage::Format_Indexed8;
    case 16: return QImage::Format_RGB16;
    case 24: return QImage::Format_RGB888;
    default: return QImage::Format_RGB32;
    }
}

// Text still being typed is taken over first; otherwise the field's previous value would be used.
int ReadValue(CEditInt* edit) {
    edit->UpdateFromText();
    return edit->m_value;
}

}  // namespace

QString DiagnoseBitBltTimes(float t24, float t32) {
    // This test must come first: a failed 24-bit run of -1 against 10 ms would otherwise pass as
    // 24 bits being faster.
    if (t32 < 0 || t24 < 0) return "診断結果 : ？？\n";
    if (t24 > t32 * kAdviceFactor) return "診断結果 : 32bit表示にチェックを入れた方が早くなる可能性があります。\n";
    if (t32 > t24 * kAdviceFactor) return "診断結果 : 32bit表示にチェックを入れると遅くなる可能性があります。\n";
    return "診断結果 : 32bit表示にチェックを入れる必要性はなさそうです。\n";
}

CBitBltBenchExecuteDlg::CBitBltBenchExecuteDlg(int width, int height, int depth, int trials, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint),
      m_width(width),
      m_height(height),
      m_depth(depth),
      m_trials(std::max(1, trials)) {
    setWindowTitle("計測ウィンドウ");
    // Qt then doesn't erase the background before each paint, which would add to the measured
    // time.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(width, height);
    move(0, 0);
}

QImage CBitBltBenchExecuteDlg::MakeImage(int width, int height, int depth, QRgb color) {
    QImage image(width, height, FormatOfDepth(depth));
    if (depth == 8) {
        // All 256 palette entries get the same colour, so index 0 shows it like any other index.
        image.setColorTable(QList<QRgb>(256, color));
        image.fill(0);
    } else {
        // Passing a QColor lets Qt convert it to the image's format; a plain integer would be
        // taken as a raw pixel value.
        image.fill(QColor(color));
    }
    return image;
}

void CBitBltBenchExecuteDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A repeated show event while the timer is running doesn't start a second one.
    if (!m_timer) m_timer = startTimer(1000);
}

void CBitBltBenchExecuteDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer) return QDialog::timerEvent(event);
    // While the window is hidden the timer keeps running, so the measurement is tried again a
    // second later.
    if (!isVisible()) return;
    // The timer is stopped before measuring, which makes it fire once per measurement.
    killTimer(m_timer);
    m_timer = 0;
    Measure();
}

void CBitBltBenchExecuteDlg::paintEvent(QPaintEvent*) {
    // Paints outside a measurement draw nothing, since there is no image to show.
    if (!m_shown) return;
    QPainter painter(this);
    painter.drawImage(0, 0, *m_shown);
}

// Both images are made before the clock starts, so creating them isn't counted. The time covers
// the whole repaint, not just the copy.
void CBitBltBenchExecuteDlg::Measure() {
    const QImage first = MakeImage(m_width, m_height, m_depth, qRgb(255, 255, 255));
    const QImage second = MakeImage(m_width, m_height, m_depth, qRgb(255, 240, 240));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < m_trials; ++i) {
        // The two colours alternate, so each repaint changes the picture: three trials show
        // second, first, second.
        m_shown = i % 2 == 0 ? &second : &first;
        // repaint calls paintEvent before it returns. With update, Qt could merge the requests and
        // the loop would time almost nothing.
        repaint();
    }
    const std::chrono::duration<float, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    // The pointer refers to local images, so it is cleared before they go out of scope.
    m_shown = nullptr;
    m_average = elapsed.count() / float(m_trials);
    accept();
}

CBitBltBenchDlg::CBitBltBenchDlg(QWidget* parent)
    : QDialog(parent),
      m_width(new CEditInt(this)),
      m_height(new CEditInt(this)),
      m_trials(new CEditInt(this)),
      m_logEdit(new QPlainTextEdit(this)) {
    setWindowTitle("BitBlt性能チェック");
    auto* intro = new QLabel(
        "RUVO2では編集画面の表示を24ビットで処理していますが、環境によっては24ビット画像を画面に転送する機能が低速な場"
        "合"
        "があります。\nそこで、24ビット・32ビット画像の転送速度を計測し、どちらが速いかを判定します。\n（転送速度が速く"
        "なる"
        "と、スクロール速度などが向上します。）\n\n計測には数分掛かることがあります。",
        this);
    intro->setWordWrap(true);
    // Control ids, limits and starting values of the three number fields. The up-down controls are
    // stored in the same order, so indices 0, 1 and 2 below mean width, height and trials.
    const struct {
        CEditInt* edit;
        int id, upDownId, minimum, maximum, value;
    } fields[] = {{m_width, 1002, 1003, 320, 1600, 800},
                  {m_height, 1004, 1005, 240, 1200, 600},
                  {m_trials, 1154, 1211, 10, 1000, 100}};
    CUpDown* upDowns[3];
    int index = 0;
    for (const auto& field : fields) {
        auto* upDown = new CUpDown(this);
        SetDlgItemId(field.edit, field.id);
        SetDlgItemId(upDown, field.upDownId);
        field.edit->Init({}, {}, nullptr, field.value, field.minimum, field.maximum, upDown);
        field.edit->SetValue(field.value);
        upDowns[index++] = upDown;
    }
    auto* settings = new QGroupBox("設定(&S)", this);
    auto* grid = new QGridLayout(settings);
    auto* sizeLabel = new QLabel("画像サイズ(&D) :", settings);
    sizeLabel->setBuddy(m_width);
    grid->addWidget(sizeLabel, 0, 0);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_width);
    sizeRow->addWidget(upDowns[0]);
    sizeRow->addWidget(new QLabel("×", settings));
    sizeRow->addWidget(m_height);
    sizeRow->addWidget(upDowns[1]);
    sizeRow->addStretch();
    grid->addLayout(sizeRow, 0, 1);
    auto* trialsLabel = new QLabel("試行回数(&C) :", settings);
    trialsLabel->setBuddy(m_trials);
    grid->addWidget(trialsLabel, 1, 0);
    auto* trialsRow = new QHBoxLayout;
    trialsRow->addWidget(m_trials);
    trialsRow->addWidget(upDowns[2]);
    trialsRow->addStretch();
    grid->addLayout(trialsRow, 1, 1);

    auto* start = new QPushButton("診断開始(&E)", this);
    SetDlgItemId(start, 1084);
    connect(start, &QPushButton::clicked, this, &CBitBltBenchDlg::OnStart);
    auto* close = new QPushButton("閉じる", this);
    SetDlgItemId(close, 2);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start);
    buttons->addWidget(close);

    SetDlgItemId(m_logEdit, 1135);
    m_logEdit->setReadOnly(true);
    m_logEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_logEdit->setMinimumSize(440, 240);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(settings);
    layout->addLayout(buttons);
    layout->addWidget(m_logEdit, 1);

    // The default runner; SetRunner replaces it. Closing the measuring window early gives no
    // value, which RunTest reports as a failure.
    m_runner = [this](int width, int height, int depth, int trials) -> std::optional<float> {
        CBitBltBenchExecuteDlg measure(width, height, depth, trials, this);
        if (measure.exec() != QDialog::Accepted) return std::nullopt;
        return measure.GetAverage();
    };
    Log(QString("OS : %1\n").arg(QString::fromStdString(GetOsDisplayName())));
    Log(QString("メモリ : %1\n").arg(QString::fromStdString(GetMemoryText())));
    Log(QString("モニタ : %1\n").arg(GetMonitorText()));
    Log(QString("ディスプレイドライバ : %1\n").arg(GetDisplayDriverName()));
}

// Callers pass plain "\n" line ends. Text that already has "\r\n" would end up with a doubled
// "\r".
void CBitBltBenchDlg::Log(const QString& text) {
    QString crlf = text;
    crlf.replace("\n", "\r\n");
    AppendLog(crlf);
}

void CBitBltBenchDlg::AppendLog(const QString& text) {
    // Whole lines are dropped from the front until the new text fits below the limit. With a limit
    // of 20, lines of 6 and 8 characters and 8 new ones make 22, so the first line goes and 16
    // remain. Text longer than the limit empties the log but is itself kept whole.
    while (!m_log.isEmpty() && m_log.size() + text.size() >= m_logLimit) {
        const qsizetype end = m_log.indexOf("\r\n");
        m_log.remove(0, end < 0 ? m_log.size() : end + 2);
    }
    m_log += text;
    // The edit control gets plain "\n", while the stored log keeps "\r\n".
    QString shown = m_log;
    shown.replace("\r\n", "\n");
    m_logEdit->setPlainText(shown);
    // setPlainText puts the cursor back at the start, so it is moved to the end to keep the newest
    // line in view.
    m_logEdit->moveCursor(QTextCursor::End);
    m_logEdit->ensureCursorVisible();
}

float CBitBltBenchDlg::RunTest(int width, int height, int depth, int trials) {
    // This text has no line end; the time or the failure note logged after the run completes the
    // line.
    Log(QString::asprintf("%d x %d %dbit -> 画面 BitBlt 平均速度 : ", width, height, depth));
    const std::optional<float> average = m_runner(width, height, depth, trials);
    if (!average) {
        Log("失敗\n");
        return -1;
    }
    Log(QString::asprintf("%.3f ミリ秒\n", double(*average)));
    return *average;
}

void CBitBltBenchDlg::OnStart() {
    const int width = ReadValue(m_width), height = ReadValue(m_height), trials = ReadValue(m_trials);
    Log("------------------------------------\n");
    Log(QString::asprintf("試行回数 : %d回\n", trials));
    // Both start as failed and are replaced by their own runs. The 8-bit and 16-bit times are only
    // logged, and a failed depth doesn't stop the ones after it.
    float t24 = -1, t32 = -1;
    for (int depth : {8, 16, 24, 32}) {
        const float average = RunTest(width, height, depth, trials);
        if (depth == 24) t24 = average;
        if (depth == 32) t32 = average;
    }
    Log(DiagnoseBitBltTimes(t24, t32));
}
