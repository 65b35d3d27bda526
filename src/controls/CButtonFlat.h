#pragma once
// A flat push button that shows one icon of an image list (or its own text)
// and lights up under the mouse: drawn as the style's tool button when visual
// styles are available, else in a classic flat 3-D look. `checked` shows a
// pressed toggle that the owner switches. A quick second click counts as
// another click.
#include <QPushButton>

#include "controls/CThemeManager.h"

class CCommandImageList;

class CButtonFlat : public QPushButton {
    Q_OBJECT
public:
    explicit CButtonFlat(QWidget* parent = nullptr);
    ~CButtonFlat() override;

    // A button with that shared command icon, or showing its text when the
    // icons are not loaded or image is -1.
    static CButtonFlat* Make(QWidget* parent, const QString& text, int image, const QString& tip);

    // Image mode with the list (null: the shared command icons); false when
    // the list has no image 0, and the button is left as it was.
    bool Init(const CCommandImageList* list, int imageIndex);
    void InitText();

    // The icon shown, -1 in text mode.
    int GetImageIndex() const { return m_textMode ? -1 : m_imageIndex; }
    bool IsHot() const { return m_hot; }
    bool IsThemed() const { return m_theme != nullptr; }
    void SetChecked(bool on);

    bool checked = false;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OpenTheme();
    void DrawThemed(QPainter& painter);
    void DrawClassic(QPainter& painter);
    QImage CurrentImage() const;

    bool m_textMode = true;
    const CCommandImageList* m_list = nullptr;
    int m_imageIndex = 0;
    bool m_hot = false;
    QSize m_imageSize;
    HTHEME m_theme = nullptr;
};
