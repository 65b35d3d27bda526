#pragma once
// Pickers of the capture-group window's elements: the frames of its current
// sequence document, the groups of its current group document and the parts
// of that document's current group. Items show the element's thumbnail and
// its index (from 0); the pickers read the elements through the capture-group
// host when they draw, and the owner calls RefreshItems when the count may
// have changed.
#include <QComboBox>

#include "capture/ui/CCaptureElementComboBox.h"

class CCaptureGroupThumbnail;

class CCaptureGroupElementComboBox : public QComboBox {
public:
    static constexpr int kItemHeight = CCaptureElementComboBox::kItemHeight;
    static constexpr int kThumbnailWidth = CCaptureElementComboBox::kThumbnailWidth;
    // Centred in inside, scaled down with its shape kept when it does not fit;
    // the missing-image mark for no thumbnail or a malformed one.
    static void DrawThumbnail(QPainter& dc, const CCaptureGroupThumbnail* thumbnail, const QRect& inside);

    explicit CCaptureGroupElementComboBox(QWidget* parent = nullptr);
    void RefreshItems();
    void DrawItem(QPainter& dc, int index, const QRect& rect, bool selected) const;

    virtual int GetElementCount() const = 0;
    virtual QString GetItemText(int index) const { return QString::number(index); }
    // Draws the element's thumbnail inside the frame; false draws the missing mark.
    virtual bool DrawElementThumbnail(QPainter& dc, int index, const QRect& inside) const = 0;
};

class CCaptureGroupFrameComboBox : public CCaptureGroupElementComboBox {
public:
    using CCaptureGroupElementComboBox::CCaptureGroupElementComboBox;
    int GetElementCount() const override;
    bool DrawElementThumbnail(QPainter& dc, int index, const QRect& inside) const override;
};

class CCaptureGroupGroupComboBox : public CCaptureGroupElementComboBox {
public:
    using CCaptureGroupElementComboBox::CCaptureGroupElementComboBox;
    int GetElementCount() const override;
    QString GetItemText(int index) const override;
    bool DrawElementThumbnail(QPainter& dc, int index, const QRect& inside) const override;
};

class CCaptureGroupPartComboBox : public CCaptureGroupElementComboBox {
public:
    using CCaptureGroupElementComboBox::CCaptureGroupElementComboBox;
    int GetElementCount() const override;
    bool DrawElementThumbnail(QPainter& dc, int index, const QRect& inside) const override;
};
