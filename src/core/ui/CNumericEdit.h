#pragma once
// The edit fields of dialogs and bars: CEditInt (a clamped integer, full-width
// digits accepted, optional hexadecimal, blank and settings value), CEditDouble
// (two decimals) and CEditText (text the program also writes). The program's
// own writes go through SetEditTextQuietly so that they are not taken for
// user input. Both numeric fields change by a right drag (up adds) and return
// to their initial value on a right double-click.
#include <QLineEdit>
#include <QPoint>
#include <QWidget>
#include <string>

class CIniFile;
class QSlider;
class QToolButton;

// A line edit that knows whether a text change came from the user.
class CQuietEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CQuietEdit(QWidget* parent = nullptr, bool userChange = true);
    bool IsUserChange() const { return m_userChange; }

private:
    friend void SetEditTextQuietly(CQuietEdit& edit, const QString& text);
    bool m_userChange;
};

void SetEditTextQuietly(CQuietEdit& edit, const QString& text);

// The up-down arrows beside a numeric field. With an integer buddy it writes
// the stepped position into the buddy's text itself; the Up and Down keys in
// the buddy step it too.
class CUpDown : public QWidget {
    Q_OBJECT
public:
    explicit CUpDown(QWidget* parent = nullptr);
    void SetBuddy(QLineEdit* buddy, bool writesInteger);
    QLineEdit* GetBuddy() const { return m_buddy; }
    void SetRange(int minimum, int maximum);
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    void SetPos(int position);
    int GetPos() const { return m_position; }
    void Step(int delta);
    // As tall as its buddy's field and 9 dialog units wide, so that a layout
    // gives the arrows room.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void positionChanged(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_buddy = nullptr;
    bool m_writesInteger = true;
    int m_minimum = 0, m_maximum = 100, m_position = 0;
    QToolButton* m_up;
    QToolButton* m_down;
};

class CEditInt : public CQuietEdit {
    Q_OBJECT
public:
    explicit CEditInt(QWidget* parent = nullptr);

    // A value read from the settings file is kept within minimum..maximum.
    void Setup(const std::string& section, const std::string& key, const CIniFile* file, int defaultValue, int minimum,
               int maximum, bool hexadecimal);
    void Init(const std::string& section, const std::string& key, const CIniFile* file, int defaultValue, int minimum,
              int maximum, CUpDown* upDown);
    void InitWithSlider(int defaultValue, int minimum, int maximum, CUpDown* upDown, QSlider* slider);
    // Reads the user's text; true when the value changed. Runs on every user
    // change of the text, which then emits valueEdited.
    bool UpdateFromText();
    void SetValue(int value, bool onlyIfChanged = false);
    // The up-down and slider given at Init follow the new range.
    void SetRange(int minimum, int maximum);
    void SaveSetting() const;
    bool IsBlank() const;
    void SetBlank();
    QString FormatValue(int value) const;

    int m_value = 0;
    int m_default = 0;
    bool m_allowBlank = false;
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }

signals:
    void valueEdited(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void MoveSlider(int value);

    int m_minimum = 0, m_maximum = 0;
    std::string m_section, m_key;
    const CIniFile* m_file = nullptr;
    QPoint m_dragStart;
    int m_dragValue = 0;
    bool m_dragging = false;
    bool m_hexadecimal = false;
    bool m_blank = false;
    QSlider* m_slider = nullptr;
    CUpDown* m_upDown = nullptr;
};

class CEditDouble : public CQuietEdit {
    Q_OBJECT
public:
    explicit CEditDouble(QWidget* parent = nullptr);

    void Init(const std::string& key, const CIniFile* file, double defaultValue, double minimum, double maximum,
              CUpDown* upDown);
    void Setup(const std::string& key, const CIniFile* file, double defaultValue, double minimum, double maximum);
    void SetValue(double value);
    void SetMinimum(double minimum);
    // fixLow: the user leaves the field, so a value below the minimum is shown.
    bool UpdateFromText(bool fixLow);
    void SaveSetting() const;
    // An up-down step, as the position moved to position.
    void HandleSpinScroll(int position);

    double m_value = 0;
    bool m_fineStep = false;

signals:
    void valueEdited(double value);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Update(bool fixLow);

    double m_minimum = 0, m_maximum = 0, m_reset = 0;
    std::string m_key;
    const CIniFile* m_file = nullptr;
    QPoint m_dragStart;
    double m_dragValue = 0;
    bool m_dragging = false;
    CUpDown* m_upDown = nullptr;
};

class CEditText : public CQuietEdit {
    Q_OBJECT
public:
    explicit CEditText(QWidget* parent = nullptr) : CQuietEdit(parent, true) {}
    QString GetText() const { return text(); }
};
