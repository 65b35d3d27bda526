#pragma once
// What the gradation editors' preset choosers share: an editable box whose
// items are the presets' names in name order (any letter case), each item's
// data the preset's index in its owner's list, and a dropped list that paints
// each preset's strip whenever its item is drawn.
#include <QComboBox>
#include <QImage>

class CGradationPresetComboBox : public QComboBox {
public:
    explicit CGradationPresetComboBox(QWidget* parent);

protected:
    // The strip of the preset at index, size pixels large.
    virtual QImage StripImage(int index, QSize size) const = 0;

    // Lists the preset at index under name, in name order.
    void InsertByName(const QString& name, int index);
    // The row of name (any letter case), or -1.
    int FindName(const QString& name) const;
    // The preset index of the current row, or -1.
    int SelectedIndex() const;
    // The typed name's item taken out, the later presets' indices closed up
    // and the edit text cleared: the index of the preset to erase, or -1
    // (with a message for a name that is not listed).
    int RemoveNamed();
    // The typed name, or empty after a message asking for one.
    QString NameToSave() const;
    void RedrawStrips();
};
