#pragma once
// Combo boxes that draw their own closed field: the frame and arrow come from
// the style, the field's contents from the box itself.
#include <QRect>
#include <QStyleOptionComboBox>

class QComboBox;
class QStylePainter;

// Draws the box described by `option` (the box's own initStyleOption) without
// its current text and icon; returns the edit field's rectangle.
QRect PaintComboFrameWithoutContents(const QComboBox& box, QStylePainter& painter, QStyleOptionComboBox option);

// The height of a closed box whose field holds one command icon and one line
// of text, whatever icon size its dropped list uses for its items.
int ComboFieldHeight(const QComboBox& box, const QStyleOptionComboBox& option);

// The closed field holds the current item's text only, single line, from
// 2 pixels in and ending with an ellipsis; a disabled box shows no text.
void PaintComboTextOnly(const QComboBox& box, QStylePainter& painter, const QStyleOptionComboBox& option);

// The closed field of a chooser whose dropped list shows thumbnails: the
// command image `image` and the current item's name, one icon cell high.
void PaintComboIconAndText(const QComboBox& box, QStylePainter& painter, const QStyleOptionComboBox& option, int image);

// `hint` with the height of `ComboFieldHeight`.
QSize WithComboFieldHeight(const QComboBox& box, QSize hint);

// The size of a box whose field is drawn by `PaintComboIconAndText`: wide
// enough for the icon cell and its longest item text.
QSize IconAndTextFieldHint(const QComboBox& box);

// Lets the dropped list of `box` be at most `pixels` high, counting its rows
// at the height its items are drawn (a row with a picture is taller than a
// line of text). The list drops below the field.
void FitDroppedListHeight(QComboBox& box, int pixels);
