#pragma once
// CColorWnd: a swatch filled with one colour, an optional caption drawn over
// it in the inverse colour. CComboBoxIL: a drop-down list whose items carry a
// command icon and a data value; a right click toggles between the first
// item and the last other choice.
#include <QComboBox>
#include <QWidget>

class CColorWnd : public QWidget {
    Q_OBJECT
public:
    explicit CColorWnd(QWidget* parent = nullptr);
    void SetColor(const QColor& color, bool repaintNow = false);
    QColor GetColor() const { return m_color; }
    void Enable(bool enable);
    // Runs the colour chooser on the swatch's colour; true when the user chose one.
    bool PickColor();
    // The thin sunken border of a static control around the colour.
    void SetSunkenBorder(bool on);
    QString caption;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color{255, 255, 255};
    bool m_sunkenBorder = false;
};

class CComboBoxIL : public QComboBox {
    Q_OBJECT
public:
    explicit CComboBoxIL(QWidget* parent = nullptr);
    // The icon is that image of the command image list (none when below 0).
    int AddItem(const QString& text, int imageIndex, int data);
    int FindItemData(int value) const;
    void SelectItemData(int value);
    int GetSelectedItemData() const;
    // Item 0 and the last other choice, reported as a user's choice.
    void ToggleFirstItem();
    void SetRemembered(int index) { m_remembered = index; }
    // Takes each item's picture again from the command image list.
    void RefreshIcons();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_remembered = 0;
};
