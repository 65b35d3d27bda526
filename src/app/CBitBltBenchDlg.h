#pragma once
// "BitBlt性能チェック": times copies of an image to a window at 8, 16, 24 and
// 32 bits per pixel and advises whether 32-bit display ("View32Bit") would
// help. It changes no setting. CBitBltBenchExecuteDlg is the window that
// measures one depth.
#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>

class CEditInt;
class QPlainTextEdit;

// The advice line for the average copy times of 24 and 32 bits (below 0: failed).
QString DiagnoseBitBltTimes(float t24, float t32);

class CBitBltBenchExecuteDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kStartTimer = 103;

    CBitBltBenchExecuteDlg(int width, int height, int depth, int trials, QWidget* parent = nullptr);
    // Milliseconds of one copy, after the dialog ended with OK.
    float GetAverage() const { return m_average; }
    // The image of a depth filled with one colour.
    static QImage MakeImage(int width, int height, int depth, QRgb color);

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Measure();

    int m_width;
    int m_height;
    int m_depth;
    int m_trials;
    int m_timer = 0;
    float m_average = 0;
    const QImage* m_shown = nullptr;
};

class CBitBltBenchDlg : public QDialog {
    Q_OBJECT
public:
    // Width, height, depth and trials; the average milliseconds of one copy,
    // or none when the measurement was abandoned.
    using Runner = std::function<std::optional<float>(int, int, int, int)>;

    explicit CBitBltBenchDlg(QWidget* parent = nullptr);
    void SetRunner(Runner runner) { m_runner = std::move(runner); }
    // The text limit of the log; older lines go first when it is reached.
    void SetLogLimit(int limit) { m_logLimit = limit; }
    // The log as kept, with "\r\n" line ends.
    const QString& GetLogText() const { return m_log; }
    void Log(const QString& text);
    void OnStart();

private:
    void AppendLog(const QString& text);
    float RunTest(int width, int height, int depth, int trials);

    CEditInt* m_width;
    CEditInt* m_height;
    CEditInt* m_trials;
    QPlainTextEdit* m_logEdit;
    QString m_log;
    int m_logLimit = 30000;
    Runner m_runner;
};
